#pragma once

#include <QByteArray>
#include <QString>

class FileOps;

// Publishing a file that must not replace anything: the bytes go to a
// temporary beside the target, are synced and checked, and only then take the
// target's name through a rename that fails when the name is taken. So a
// file that appeared under that name since it was chosen is never lost, and
// a failed write leaves nothing behind.
enum class NewFileOutcome
{
    Written,
    NameTaken, // an item of that name is there; nothing was written
    Failed, // *error names the file and the system's reason
};

NewFileOutcome writeNewFile(FileOps& ops, const QString& path, const QByteArray& bytes, QString* error);
