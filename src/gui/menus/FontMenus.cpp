#include "gui/menus/FontMenus.h"

#include "gui/menus/MenuBar1.h"

#include <QFontDatabase>
#include <QMenu>

#include <algorithm>

namespace {

void appendEntries(QMenu* menu, const QStringList& texts, const FontMenuItem::FrontWindow& frontWindow)
{
    for (const QString& text : texts) {
        auto* item = new FontMenuItem(text, frontWindow, menu);
        item->setEnabled(item->canApply());
        menu->addAction(item);
    }
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        for (QAction* action : menu->actions()) {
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
    QStringList names = QFontDatabase::families();
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    if (QMenu* menu = bar.findMenu(QStringLiteral("TextStylesFont"))) {
        appendEntries(menu, names, frontWindow);
    }
    return names;
}

void FontMenus::BuildSizeMenu(MenuBar1& bar, const FontMenuItem::FrontWindow& frontWindow)
{
    if (QMenu* menu = bar.findMenu(QStringLiteral("TextStylesSize"))) {
        appendEntries(menu, sizes(), frontWindow);
    }
}
