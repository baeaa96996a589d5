/*
 * Fills a menu with checkable style and size items and later turns a picked item back into a call
 * on the text's actions. Each item carries its pick as data, a TextStyle or an int, and apply
 * tells the two apart by that type alone. The data types set while building must therefore stay
 * those tested in apply.
 */
#include "gui/notewin/NoteStyleMenu.h"

#include "gui/text/StyledTextActions.h"
#include "gui/text/TextStyleCommands.h"

#include <QApplication>
#include <QMenu>
#include <QTextCharFormat>
#include <QTextEdit>

namespace {

struct StyleItem
{
    TextStyle style;
    const char* caption;
};

// Plain must stay first: the builder checks the first item when no other style is set.
constexpr StyleItem s_styleItems[] = {
    { TextStyle::Plain, QT_TRANSLATE_NOOP("NoteStyleMenu", "Plain") },
    { TextStyle::Bold, QT_TRANSLATE_NOOP("NoteStyleMenu", "Bold") },
    { TextStyle::Italic, QT_TRANSLATE_NOOP("NoteStyleMenu", "Italic") },
    { TextStyle::Underline, QT_TRANSLATE_NOOP("NoteStyleMenu", "Underline") },
};

bool hasStyle(const TextStyleCommands::Styles& styles, TextStyle style)
{
    switch (style) {
    case TextStyle::Bold:
        return styles.bold;
    case TextStyle::Italic:
        return styles.italic;
    case TextStyle::Underline:
        return styles.underline;
    case TextStyle::Plain:
        break;
    }
    return false;
}

} // namespace

QList<int> NoteStyleMenu::sizes()
{
    return { 9, 10, 11, 12, 13, 14, 16, 18, 20, 24, 26, 30, 36 };
}

QMenu* NoteStyleMenu::BuildCMForStyles(const QTextEdit& notes, QMenu* base)
{
    // A new menu gets no parent here, so whoever asked for it has to delete it.
    QMenu* menu = base ? base : new QMenu();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TextStyleCommands::Styles styles = TextStyleCommands::selectionStyles(notes);
    bool marked = false;
    QList<QAction*> items;
    for (const StyleItem& entry : s_styleItems) {
        QAction* item = menu->addAction(tr(entry.caption));
        item->setData(QVariant::fromValue(entry.style));
        item->setCheckable(true);
        const bool on = hasStyle(styles, entry.style);
        item->setChecked(on);
        marked = marked || on;
        items.append(item);
    }
    // hasStyle answers false for Plain, so Plain gets its check mark only here, when bold, italic
    // and underline are all off.
    if (!marked) {
        items.first()->setChecked(true);
    }
    menu->addSeparator();
    const QTextCharFormat format = notes.currentCharFormat();
    // A format without a size of its own reports 0, and its font's size is used instead. A size
    // between the offered ones, such as 12.5, checks no item.
    const double points = format.fontPointSize() > 0 ? format.fontPointSize() : format.font().pointSizeF();
    for (int size : sizes()) {
        QAction* item = menu->addAction(QString::number(size));
        item->setData(size);
        item->setCheckable(true);
        item->setChecked(qFuzzyCompare(points, double(size)));
    }
    QApplication::restoreOverrideCursor();
    return menu;
}

void NoteStyleMenu::apply(const QAction& chosen, StyledTextActions& styles)
{
    const QVariant pick = chosen.data();
    if (pick.metaType() == QMetaType::fromType<TextStyle>()) {
        styles.HandleCMForStyles(pick.value<TextStyle>());
    } else if (pick.metaType() == QMetaType::fromType<int>()) {
        styles.HandleCMForSize(pick.toInt());
    }
}
