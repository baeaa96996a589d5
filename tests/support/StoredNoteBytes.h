#pragma once

#include "core/app/PathResolver.h"
#include "gui/app/App.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// The bytes of a note's file as the disk holds them; none when its stored
// path does not resolve inside the documents folder or the file is gone.
inline QByteArray storedNoteBytes(const App& app, const QString& storedPath)
{
    QString native;
    if (!resolveStoredPath(app.QuillmarDocsPath, storedPath, &native, nullptr)) {
        return {};
    }
    QFile file(native);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
