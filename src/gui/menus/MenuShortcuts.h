#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

// Turns a designed shortcut ("Cmd+Shift+N", "Option+Return", "Option+d") into
// the key sequence of this desktop. Letter case does not tell keys apart here,
// so "Option+D" and "Option+d" are one key.
QKeySequence toKeySequence(const QString& designed);

// Qt fires neither of two actions that share a key in one window, so every key
// that the menus give twice has one owner; the other item shows no shortcut,
// or a key of its own that no other item takes.
//   Cmd+;     Check Spelling (Preferences gets Ctrl+, the desktop's usual key)
//   Cmd+T     Toggle To-Dos, in both windows; Attach a File... gets
//             Ctrl+Alt+A (Ctrl+Alt+T opens a terminal on many desktops), beside
//             Ctrl+Shift+T for the alias form
//   Cmd+I     Italic, the key every text editor gives it
//   Option+D  Insert Date/Time Stamp ("Select Details Table" has Option+d)
// Returns the sequence the named item really gets.
QKeySequence shortcutFor(const QString& itemName, const QString& designed);
// The item's shortcut followed by the keys this desktop adds for it (F1 for help).
QList<QKeySequence> shortcutsFor(const QString& itemName, const QString& designed);
