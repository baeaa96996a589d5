#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// Every rewrite of a user's file goes through here: a crash leaves either the
// old file or the new one, never half of one.
bool writeAtomically(const QString& path, const QByteArray& bytes, QString* error);

// Writes bytes to an already opened device, checking that all of them went.
bool writeAllTo(QIODevice& device, const QByteArray& bytes, QString* error);
