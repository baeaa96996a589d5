/*
 * Finds the text control an edit command is meant for and runs the command there. current() takes
 * the user's control from userFocus(), which looks past menus to the field focused before them,
 * and the constructor sorts it into one of three pointers. run() asks allows() first, so the same
 * rule enables an item and carries it out. An object holds plain pointers and is meant for use at
 * once, not for keeping.
 */
#include "gui/menus/FocusedTextField.h"

#include "gui/menus/StandardEditSlot.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace {

// A menu bar driven by keys (Alt+F) takes the keyboard focus until its menu
// closes; the field the user was in is still the one its Edit items act on.
QWidget* fieldBeforeTheMenus()
{
    // Becomes null when the field is destroyed, so a closed window leaves no dangling pointer
    // here.
    static QPointer<QWidget> before;
    static bool following = false;
    // Connects once per run. A call made before the application exists leaves the flag false, and
    // a later call tries again.
    if (!following && qApp) {
        following = true;
        // The signal reports only later moves, so the present focus is recorded by hand.
        if (QWidget* now = QApplication::focusWidget(); now && !FocusedTextField::isMenu(now)) {
            before = now;
        }
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
            // A null focus is passed over as well, so the last real control stays remembered.
            if (now && !FocusedTextField::isMenu(now)) {
                before = now;
            }
        });
    }
    return before;
}

} // namespace

FocusedTextField::FocusedTextField(QWidget* focus)
{
    // A box that is not editable falls through to the casts below, which all fail, and exists() is
    // then false.
    if (auto* box = qobject_cast<QComboBox*>(focus); box && box->isEditable()) {
        m_line = box->lineEdit();
        return;
    }
    m_line = qobject_cast<QLineEdit*>(focus);
    m_text = qobject_cast<QTextEdit*>(focus);
    m_plain = qobject_cast<QPlainTextEdit*>(focus);
}

FocusedTextField FocusedTextField::current()
{
    return FocusedTextField(userFocus());
}

QWidget* FocusedTextField::userFocus()
{
    QWidget* focus = QApplication::focusWidget();
    // Called even when no menu has the focus: the first call starts the tracking, which must run
    // before a menu takes the focus.
    QWidget* before = fieldBeforeTheMenus();
    // The remembered field counts only while it is visible in the active window; otherwise an edit
    // could land in another window.
    if (isMenu(focus) && before && before->isVisible() && before->window() == QApplication::activeWindow()) {
        return before;
    }
    return focus;
}

bool FocusedTextField::isMenu(const QWidget* widget)
{
    return qobject_cast<const QMenuBar*>(widget) || qobject_cast<const QMenu*>(widget);
}

bool FocusedTextField::isToTheMenus(const QFocusEvent& event)
{
    return event.reason() == Qt::PopupFocusReason || event.reason() == Qt::MenuBarFocusReason;
}

bool FocusedTextField::isStandardEdit(MenuCommand command)
{
    // Undo is left out although allows() and run() know it, so MenuBar1 does not fall back to the
    // field for it.
    switch (command) {
    case MenuCommand::EditCut:
    case MenuCommand::EditCopy:
    case MenuCommand::EditPaste:
    case MenuCommand::EditClear:
    case MenuCommand::EditSelectAll:
        return true;
    default:
        return false;
    }
}

bool FocusedTextField::isReadOnly() const
{
    return (m_line && m_line->isReadOnly()) || (m_text && m_text->isReadOnly()) || (m_plain && m_plain->isReadOnly());
}

bool FocusedTextField::undoAvailable() const
{
    if (m_line) {
        return m_line->isUndoAvailable();
    }
    if (m_text) {
        return m_text->isUndoRedoEnabled() && m_text->document()->isUndoAvailable();
    }
    return m_plain && m_plain->isUndoRedoEnabled() && m_plain->document()->isUndoAvailable();
}

bool FocusedTextField::allows(MenuCommand command) const
{
    if (!exists()) {
        return false;
    }
    switch (command) {
    case MenuCommand::EditCopy:
    case MenuCommand::EditSelectAll:
        return true;
    case MenuCommand::EditCut:
    case MenuCommand::EditPaste:
    case MenuCommand::EditClear:
        return !isReadOnly();
    case MenuCommand::EditUndo:
        return !isReadOnly() && undoAvailable();
    default:
        return false;
    }
}

bool FocusedTextField::run(MenuCommand command) const
{
    if (!allows(command)) {
        return false;
    }
    if (command == MenuCommand::EditClear) {
        if (m_line) {
            // With nothing selected, del() removes the character after the cursor; the two text
            // editors below remove a selection only.
            m_line->del();
        } else if (m_text) {
            // textCursor() returns a copy, but its edits go to the shared document, so it need not
            // be set back.
            m_text->textCursor().removeSelectedText();
        } else {
            m_plain->textCursor().removeSelectedText();
        }
        return true;
    }
    // allows() has already established that a field exists, so m_plain is not null when the other
    // two are.
    QWidget* field = m_line ? static_cast<QWidget*>(m_line)
        : m_text            ? static_cast<QWidget*>(m_text)
                            : static_cast<QWidget*>(m_plain);
    const char* slot = standardEditSlot(command);
    return slot && QMetaObject::invokeMethod(field, slot);
}
