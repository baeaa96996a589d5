/*
 * Draws a to-do row in two steps, background and then content, from a look worked out anew from
 * the theme, the row number, the selection and the list's focus. Tips are decided by measuring:
 * helpEvent asks tipFor, which has the style lay out the cell and compares widths. Editing uses
 * the base class's editor, whose typed changes go out as textTyped. Escape is caught in
 * eventFilter before the base class sees it, and ends the edit by a commit.
 */
#include "gui/notewin/ToDoRowDelegate.h"

#include "core/app/AppSettings.h"
#include "core/app/WindowThemeObject.h"
#include "core/browser/BrowserCellLook.h"
#include "core/notewin/ToDoPaneRules.h"
#include "gui/ui/controls/ListFocus.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QToolTip>

ToDoRowDelegate::ToDoRowDelegate(const AppSettings* settings, QObject* parent)
    : ThemedRowDelegate(parent)
    , m_settings(settings)
{
}

void ToDoRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const WindowThemeObject& theme = currentTheme(m_settings);
    BrowserCellLook::Row row;
    row.row = index.row();
    row.selected = option.state.testFlag(QStyle::State_Selected);
    row.listHasFocus = listHasFocus(option.widget);
    BrowserCellLook look = BrowserCellLook::forCell(BrowserList::DetailsTable, theme, row);
    // A selected row keeps the fill that the browser look gave it; the to-do colours replace only
    // the fill of the others.
    if (!row.selected) {
        look.fill = ToDoPaneRules::rowFill(row.row, theme.ToDoTableBackColor, theme.ToDoAltBackColor);
    }
    paintFill(painter, option.rect, look.fill, look.gradient, look.focusedGradient);
    paintContent(painter, option, index, look.text, look.bold);
}

QString ToDoRowDelegate::tipFor(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QString text = index.data(Qt::ToolTipRole).toString();
    if (text.isEmpty()) {
        return {};
    }
    QStyleOptionViewItem cell = option;
    // Takes the font and text from the index, so the bold setting has to come after it, or a font
    // held by the index could undo it.
    initStyleOption(&cell, index);
    // Measured as painted: a selected row is bold while the list has the focus.
    cell.font.setBold(option.state.testFlag(QStyle::State_Selected) && listHasFocus(option.widget));
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget);
    // The style keeps a small margin inside the text's room.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &cell, widget) + 1;
    // The margin counts on both sides: with a margin of 3 and a room of 100 pixels, a text 95 wide
    // gets a tip and one 94 wide does not.
    return QFontMetrics(cell.font).horizontalAdvance(text) > room.width() - 2 * margin ? text : QString();
}

bool ToDoRowDelegate::helpEvent(QHelpEvent* event,
                                QAbstractItemView* view,
                                const QStyleOptionViewItem& option,
                                const QModelIndex& index)
{
    if (!event || !view || event->type() != QEvent::ToolTip) {
        return ThemedRowDelegate::helpEvent(event, view, option, index);
    }
    const QString tip = tipFor(option, index);
    if (tip.isEmpty()) {
        // Takes away a tip still showing from another cell. True is returned in this case too, so
        // the base class is not asked for a tip of its own.
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(event->globalPos(), tip, view, option.rect);
    }
    return true;
}

QWidget*
ToDoRowDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QWidget* editor = ThemedRowDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // textEdited is raised by the user's changes and not by setText, so loading the cell's
        // value into the editor reports nothing.
        connect(line, &QLineEdit::textEdited, this, &ToDoRowDelegate::textTyped);
    }
    return editor;
}

bool ToDoRowDelegate::eventFilter(QObject* watched, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(watched);
    if (editor && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Unlike the usual Escape, the typed text is kept: the window's close
        // check then asks about it with the rest of the note.
        Q_EMIT commitData(editor);
        // Comes after the commit, which needs the editor still open with its text; escapePressed
        // goes last, when the edit is over.
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
        Q_EMIT escapePressed();
        return true;
    }
    return ThemedRowDelegate::eventFilter(watched, event);
}
