#pragma once

#include "core/model/NoteItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CancelToken;
class NoteCipher;

// The first part of the linked-pages export, on a worker thread: the notes of
// the given stored paths read from their files, the encrypted ones opened
// while the notes are unlocked, then sorted for the pages. Works on copies:
// no index, window or dialog is touched.
class PageCollection
{
public:
    struct Input
    {
        QString docsPath;
        QStringList paths; // stored paths, as the index lists them
        bool openOnly = false;
        const NoteCipher* cipher = nullptr; // none: every encrypted note is left out
        const CancelToken* token = nullptr;
        // How many of the paths have been read so far.
        std::function<void(int done)> progress;
    };

    struct Result
    {
        QList<NoteItem> notes; // sorted, their fields plain
        int encryptedLeftOut = 0; // locked (also when locked meanwhile) or not opened
        int unreadable = 0; // there, but no note could be read from it
        int missing = 0; // listed, but the file has gone
        bool canceled = false;
    };

    static Result collect(const Input& input);

    // Files read at once between progress reports and cancel checks.
    static constexpr int kChunk = 512;
};
