/*
 * Looks a command name up in the same eight tables that MenuBar1 builds its menus from, and makes
 * a caption from the text of the first match.
 */
#include "gui/menus/CommandCaption.h"

#include "gui/menus/MenuItemDef.h"

namespace CommandCaption {

QString of(const QString& itemName)
{
    for (const auto& items : { fileMenuItems(),
                               editMenuItems(),
                               textMenuItems(),
                               historyMenuItems(),
                               bookmarksMenuItems(),
                               viewMenuItems(),
                               debugMenuItems(),
                               helpMenuItems() }) {
        for (const MenuItemDef& item : items) {
            if (itemName != QLatin1String(item.name)) {
                continue;
            }
            // "&Find..." ends as "Find…". Each ampersand is removed, so a doubled one leaves none
            // in the caption.
            QString caption = QString::fromUtf8(item.text).remove(QLatin1Char('&'));
            if (caption.endsWith(QLatin1String("..."))) {
                caption.chop(3);
                caption += QChar(0x2026);
            }
            return caption;
        }
    }
    return QString();
}

} // namespace CommandCaption
