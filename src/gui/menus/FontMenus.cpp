/*
 * Fills the Font and Size submenus with FontMenuItem entries and keeps their ticks and enabling
 * current. Both builders go through appendEntries, which hooks each submenu's opening. At that
 * moment markText turns the note's character format into the text an entry would bear, and
 * refreshMarks compares it with the entries.
 */
#include "gui/menus/FontMenus.h"

#include "core/text/FontFamilyNames.h"
#include "gui/menus/MenuBar1.h"
#include "gui/windows/ListedWindow.h"

#include <QFontDatabase>
#include <QMenu>
#include <QTextEdit>

namespace {

// The note text of the front note window; none for any other window in front.
const QTextEdit* frontNoteText(const FontMenuItem::FrontWindow& frontWindow)
{
    QWidget* window = frontWindow ? frontWindow() : nullptr;
    const auto* listed = dynamic_cast<const ListedWindow*>(window);
    if (!listed || listed->listedKind() != ListedWindow::Kind::Note) {
        return nullptr;
    }
    // The editor is found by its object name; a note window that names it otherwise would get no
    // ticks.
    return window->findChild<const QTextEdit*>(QStringLiteral("theNotes"));
}

void appendEntries(QMenu* menu,
                   const QStringList& texts,
                   const FontMenuItem::FrontWindow& frontWindow,
                   FontMenus::Mark mark)
{
    for (const QString& text : texts) {
        auto* item = new FontMenuItem(text, frontWindow, menu);
        item->setEnabled(item->canApply());
        // setChecked() has no effect on an action that is not checkable, so the ticks depend on
        // this.
        item->setCheckable(true);
        menu->addAction(item);
    }
    // The callback is captured by value because the reference would not outlive the build. With
    // the menu as context, the connection ends with it.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, frontWindow, mark] {
        FontMenus::refreshMarks(*menu, frontNoteText(frontWindow), mark);
        for (QAction* action : menu->actions()) {
            // Entries of other types in the submenu are passed over and keep their state.
            if (auto* item = qobject_cast<FontMenuItem*>(action)) {
                item->setEnabled(item->canApply());
            }
        }
    });
}

} // namespace

const QStringList& FontMenus::sizes()
{
    static const QStringList list = QStringLiteral("9,10,11,12,13,14,16,18,20,24,26,30,36").split(QLatin1Char(','));
    return list;
}

QStringList FontMenus::BuildFontMenu(MenuBar1& bar, const FontMenuItem::FrontWindow& frontWindow)
{
    const QStringList names = FontFamilyNames::menuNames(QFontDatabase::families());
    if (QMenu* menu = bar.findMenu(QStringLiteral("TextStylesFont"))) {
        appendEntries(menu, names, frontWindow, Mark::Font);
    }
    // The names are returned even when the bar has no Font submenu.
    return names;
}

void FontMenus::BuildSizeMenu(MenuBar1& bar, const FontMenuItem::FrontWindow& frontWindow)
{
    if (QMenu* menu = bar.findMenu(QStringLiteral("TextStylesSize"))) {
        appendEntries(menu, sizes(), frontWindow, Mark::Size);
    }
}

QString FontMenus::markText(const QTextCharFormat& format, Mark mark)
{
    if (mark == Mark::Font) {
        const QStringList families = format.fontFamilies().toStringList();
        // A format that names no family falls back to the family of its resolved font.
        return families.isEmpty() || families.first().isEmpty() ? format.font().family() : families.first();
    }
    // fontPointSize() is 0 when the format sets no size. A size of 12.0 gives "12" and ticks that
    // entry; 10.5 gives "10.5", which is not in sizes(), so no entry is ticked.
    const double points = format.fontPointSize() > 0 ? format.fontPointSize() : format.font().pointSizeF();
    return QString::number(points);
}

void FontMenus::refreshMarks(QMenu& menu, const QTextEdit* noteText, Mark mark)
{
    // Only a note window in front changes the marks.
    if (!noteText) {
        return;
    }
    const QString current = markText(noteText->currentCharFormat(), mark);
    // Runs over all entries, so the tick of the former font or size goes as the new one is set.
    for (QAction* action : menu.actions()) {
        if (qobject_cast<FontMenuItem*>(action)) {
            action->setChecked(action->text().compare(current, Qt::CaseInsensitive) == 0);
        }
    }
}
