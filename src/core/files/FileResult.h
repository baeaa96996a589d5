#pragma once

#include <QString>

// What became of a file that was moved, copied or stored: the name it bears
// where it went, or the message that says what failed. Success is read from
// ok alone, never from the text, so any file name (even "Error log.txt")
// is a name.
struct FileResult
{
    bool ok = false;
    QString name; // on success: the item's name in the destination folder
    QString error; // on failure: the message for the user

    static FileResult stored(const QString& name) { return { true, name, QString() }; }
    static FileResult failed(const QString& error) { return { false, QString(), error }; }
};
