/*
 * Builds a note window's toolbar from one table and turns each click into a lower-case key.
 * NoteWindow calls NoteWinToolBar1_Open once in its constructor and receives the keys through
 * keyClicked. An action's object name ties the parts together: button finds the action by it, and
 * the click handler derives the key from it.
 */
#include "gui/notewin/NoteWinToolBar.h"

#include "gui/menus/CommandCaption.h"
#include "gui/ui/resources/InterfacePictures.h"

#include <QAction>
#include <QToolButton>

namespace {

struct Item
{
    const char* name; // caption and name; nullptr for a separator
    const char* picture;
    const char* command; // the menu item of the same command, whose caption names the button
};

// clang-format off
const Item s_items[] = {
    {"New", "new_mac", "FileNew"},
    {"Save", "save_mac", "FileSave"},
    {"Attach", "attach_mac", "FileAttMenuItem"},
    {"Print", "print_mac", "FilePrint"},
    {nullptr, nullptr, nullptr},
    {"Stamp", "stamp_mac", "TextDateTimeStamp"},
    {"Bullet", "bullets_mac", "TextStylesInsertBullet"},
    {"To-Do", "todo_open_mac", "ViewToggleToDos"},
    {nullptr, nullptr, nullptr},
    {"Font", "font_mac", "TextStylesFont"},
    {"Style", "style_mac", nullptr},
    {"Color", "color_mac", "TextColor"},
    {"Spelling", "spelling_mac", "EditCheckSpelling"},
};
// clang-format on

} // namespace

NoteWinToolBar::NoteWinToolBar(QWidget* parent)
    : QToolBar(parent)
{
    setMovable(false);
    // Pictures only, so the window keeps its design width.
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // One connection to the toolbar's own signal serves all buttons, including those added later
    // by NoteWinToolBar1_Open.
    connect(this, &QToolBar::actionTriggered, this, &NoteWinToolBar::NoteWinToolBar1_Action);
}

QStringList NoteWinToolBar::textButtonNames()
{
    // These must match the names in s_items letter for letter, since they are compared as strings
    // when the buttons are built.
    return { QStringLiteral("Stamp"), QStringLiteral("Bullet"), QStringLiteral("Font"),
             QStringLiteral("Style"), QStringLiteral("Color"),  QStringLiteral("Spelling") };
}

void NoteWinToolBar::NoteWinToolBar1_Open()
{
    // The New button stands for the whole set: once it exists, a second call adds nothing.
    if (button(QStringLiteral("New"))) {
        return;
    }
    int separators = 0;
    for (const Item& item : s_items) {
        if (!item.name) {
            QAction* separator = addSeparator();
            // Counted up before use, so the names are Btn_Separator1 and Btn_Separator2.
            separator->setObjectName(QStringLiteral("Btn_Separator%1").arg(++separators));
            continue;
        }
        const QString name = QString::fromUtf8(item.name);
        auto* action = new QAction(QIcon(InterfacePictures::picture(QString::fromUtf8(item.picture))), name, this);
        action->setObjectName(name);
        // The text buttons wait for the text's focus.
        action->setEnabled(name != QLatin1String("Save") && !textButtonNames().contains(name));
        // Shown as pictures only: the command's caption names each one.
        const QString caption
            = item.command ? CommandCaption::of(QString::fromLatin1(item.command)) : tr("Text Style and Size");
        action->setToolTip(caption);
        addAction(action);
        // The widget exists only after addAction has put the action on the toolbar.
        if (QWidget* widget = widgetForAction(action)) {
            // The hyphen is dropped from a copy, as remove changes the string in place: "To-Do"
            // gives Btn_ToDo while the action keeps its name.
            widget->setObjectName(QStringLiteral("Btn_") + QString(name).remove(QLatin1Char('-')));
            widget->setAccessibleName(caption);
        }
    }
}

QAction* NoteWinToolBar::button(const QString& name) const
{
    // Relies on the actions having been created with this toolbar as their parent.
    return findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

void NoteWinToolBar::NoteWinToolBar1_Action(QAction* item)
{
    if (!item || item->isSeparator()) {
        return;
    }
    QString key = item->objectName().toLower();
    if (key.compare(QLatin1String("To-Do"), Qt::CaseInsensitive) == 0) {
        key = QStringLiteral("todo");
    }
    Q_EMIT keyClicked(key);
}
