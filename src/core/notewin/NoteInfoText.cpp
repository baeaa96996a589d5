/*
 * Builds the info window's text from a note record, with the stored version number spread out as a
 * dotted version.
 */
#include "core/notewin/NoteInfoText.h"

#include "core/model/NoteItem.h"

#include <QStringList>

QString NoteInfoText::versionText(qint32 version)
{
    // A negative version is treated as 0 and so reads "0.0.0"; this also keeps a minus sign out of
    // the digits split below.
    QString digits = QString::number(qMax(version, 0));
    if (digits.size() < 3) {
        digits = digits.rightJustified(3, QLatin1Char('0'));
    }
    const qsizetype n = digits.size();
    // Only the last two digits stand alone, so a longer number grows at the front: 1234 gives
    // "12.3.4". The padding above guarantees that n - 2 is at least 1.
    return digits.left(n - 2) + QLatin1Char('.') + digits.at(n - 2) + QLatin1Char('.') + digits.at(n - 1);
}

QString NoteInfoText::build(const NoteItem& note)
{
    const auto onOff = [](bool on) { return on ? QStringLiteral("ON") : QStringLiteral("OFF"); };
    const QStringList lines = {
        QStringLiteral("Category: ") + note.Category,
        QStringLiteral("Title: ") + note.Title,
        QStringLiteral("Date Created: ") + note.CreationDateNum,
        QStringLiteral("Last Modified: ") + note.ModDateNum,
        QStringLiteral("Keyword: ") + note.Keyword,
        QStringLiteral("Flag is: ") + onOff(note.Flag),
        QStringLiteral("Encryption is: ") + onOff(note.Encryption),
        QStringLiteral("Path: ") + note.Path,
        QStringLiteral("Save Number: ") + QString::number(note.SaveCtr),
        QStringLiteral("App Save Version: ") + versionText(note.Version),
    };
    return lines.join(QLatin1Char('\r'));
}
