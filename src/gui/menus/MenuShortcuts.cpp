/*
 * Works out the keys of a menu item in three layers: shortcutsFor starts from shortcutFor, which
 * lets a per-item override replace the designed text, and toKeySequence turns the chosen text into
 * portable Qt key names.
 */
#include "gui/menus/MenuShortcuts.h"

#include <QHash>
#include <QStringList>

QKeySequence toKeySequence(const QString& designed)
{
    if (designed.isEmpty()) {
        return {};
    }
    const QStringList parts = designed.split(QLatin1Char('+'));
    QStringList keys;
    // A trailing "+" key ("Cmd++") splits into an empty last part.
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (part == QLatin1String("Cmd")) {
            keys << QStringLiteral("Ctrl");
        } else if (part == QLatin1String("Option")) {
            keys << QStringLiteral("Alt");
        } else if (part == QLatin1String("Shift")) {
            keys << QStringLiteral("Shift");
        } else if (part.isEmpty() && i == parts.size() - 1) {
            // For "Cmd++" the parts are "Cmd", "" and "": the middle one is skipped, the last
            // becomes "+", and the join gives "Ctrl++".
            keys << QStringLiteral("+");
        } else if (!part.isEmpty()) {
            keys << (part.size() == 1 ? part.toUpper() : part);
        }
    }
    return QKeySequence::fromString(keys.join(QLatin1Char('+')), QKeySequence::PortableText);
}

QKeySequence shortcutFor(const QString& itemName, const QString& designed)
{
    // Items that lose a shared key to its owner, and items that get another one.
    static const QHash<QString, QString> overrides = {
        { QStringLiteral("EditPreferences"), QStringLiteral("Cmd+,") },
        { QStringLiteral("FileAttachDel"), QStringLiteral("Cmd+Option+A") },
        { QStringLiteral("FileGetInfo"), QString() },
        { QStringLiteral("ViewSelectDetailsTable"), QString() },
    };
    const auto it = overrides.constFind(itemName);
    // An empty override is a real answer, so the test is for the entry, not its text: FileGetInfo
    // ends up with no shortcut instead of falling back to Cmd+I.
    return toKeySequence(it != overrides.constEnd() ? *it : designed);
}

QList<QKeySequence> shortcutsFor(const QString& itemName, const QString& designed)
{
    QList<QKeySequence> keys;
    // An item without a key adds nothing, so the list can be empty.
    if (const QKeySequence key = shortcutFor(itemName, designed); !key.isEmpty()) {
        keys.append(key);
    }
    if (itemName == QLatin1String("HelpQuillmarHelp")) {
        keys.append(QKeySequence(Qt::Key_F1));
    }
    return keys;
}
