#pragma once

#include "gui/menus/MenuCommand.h"

class QFocusEvent;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

// The text control that Cut, Copy, Paste, Clear, Select All and Undo act on:
// the focused line edit or text editor, or the line edit of a focused
// editable box (the Category, Title and Keyword boxes take the focus for
// their line edit). One rule for every menu bar: a read-only text allows only
// what leaves it as it is, Copy and Select All.
class FocusedTextField
{
public:
    explicit FocusedTextField(QWidget* focus);
    // The application's focused control.
    static FocusedTextField current();
    // The control the user is in: the focused one, or while a menu bar driven
    // by keys or an open menu has the focus, the one they left for it.
    static QWidget* userFocus();

    bool exists() const { return m_line || m_text || m_plain; }
    bool isReadOnly() const;
    // Whether the command is one of the standard edits and this field allows it.
    bool allows(MenuCommand command) const;
    // Carries the command out in the field; false when it does not allow it.
    bool run(MenuCommand command) const;

    static bool isStandardEdit(MenuCommand command);
    // A menu bar or an open menu.
    static bool isMenu(const QWidget* widget);
    // The focus goes to a menu (a menu bar driven by keys, an open menu or a
    // list that pops up): the user is still in the field the menu acts on.
    static bool isToTheMenus(const QFocusEvent& event);

private:
    bool undoAvailable() const;

    QLineEdit* m_line = nullptr;
    QTextEdit* m_text = nullptr;
    QPlainTextEdit* m_plain = nullptr;
};
