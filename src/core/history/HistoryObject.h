#pragma once

#include <QString>

struct BrowserState;
struct BrowserTableState;

// One visited browser state of the navigation history. The history's lists
// share one object between them (HistoryManager::Entry) and never copy it.
struct HistoryObject
{
    QString Category;
    QString Title;
    QString DisplayName; // "category - title - note text" of the visited row; the menu item's text
    QString Path; // the visited note's stored path; empty when no row was selected
    int Status = 0;
    QString SearchString;
    bool isFlagged = false;
    bool isToDo = false;
    bool isUnlocked = false;
    int cScroll = 0;
    int tScroll = 0;
    int dScroll = 0;
    QString FocusName;
    double Created = 0; // seconds; only the order counts

    // The entry a recording makes of the browser; unlocked: the window's
    // encrypted notes are readable.
    static HistoryObject fromBrowser(const BrowserState& state, bool unlocked);

    // What a restore asks of the browser: everything but the note row, which
    // the restore selects itself after the scroll positions. Encrypted notes
    // are shown only when they were readable then and are readable now, so
    // going back never shows a note that has been locked since.
    BrowserTableState tableState(bool unlockedNow) const;

    // The text a details row's display name is made of.
    static QString displayNameOf(const QString& category, const QString& title, const QString& noteText);
};
