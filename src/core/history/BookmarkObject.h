#pragma once

#include <QString>

#include <optional>

struct BrowserState;
struct BrowserTableState;

// One bookmark: a name and the browser state it brings back. order and index
// are not stored in the file: order is the bookmark's place when it was
// added or read, index its key (UpdateIndex), which need not be unique.
struct BookmarkObject
{
    QString name;
    QString category;
    QString title;
    QString searchstring;
    int status = 0;
    bool flagstate = false;
    bool todostate = false;
    bool lockstate = false;
    int order = 0;
    QString index;
    QString path;
    QString focusName;

    // The key: name, category, title, search text, status, then the flag,
    // lock and to-do toggles as "true" or "false", with no separators.
    void UpdateIndex();

    // What the selected note tells a new bookmark.
    struct NoteFacts
    {
        bool encrypted = false;
        bool flagged = false;
    };
    // A bookmark of the browser state. enteredName: as typed; empty names it
    // "category: title". note: the note at the selected row's path, or none
    // when no note could be read there; the lock and flag toggles are kept
    // only for a note that is encrypted (flagged), so none clears both.
    static BookmarkObject capture(const BrowserState& state, const QString& enteredName, std::optional<NoteFacts> note);
    // The name prompt's starting text: "category : title".
    static QString promptText(const BrowserState& state);

    // What opening the bookmark asks of the browser, its note row included.
    BrowserTableState tableState() const;
};
