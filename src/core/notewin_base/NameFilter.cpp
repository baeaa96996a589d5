/*
 * Builds folder and file names and window titles out of note fields. FilterForWindows reduces text
 * to a small ASCII set, while the title functions only flatten and trim the parts and join them
 * with "/". CalculateWindowTitle passes the joined title through uniqueWindowTitle unless a plain
 * one is wanted.
 */
#include "core/notewin_base/NameFilter.h"

#include "core/model/NoteItem.h"
#include "core/text/DisplayNameText.h"

#include <QStringList>

namespace NameFilter {

namespace {

    constexpr int s_maxNameLength = 31;

    bool passes(char32_t c)
    {
        return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U'-';
    }

    // Category and title go on the one title line by the display name's rule.
    QString cleanPart(const QString& text)
    {
        return DisplayNameText::flattened(text).trimmed();
    }

} // namespace

QString FilterForWindows(const QString& name)
{
    QString result;
    QString previous;
    // Whole code points, so a character outside the basic plane is dropped
    // as one and never leaves half a pair behind.
    for (const char32_t c : name.toUcs4()) {
        // Stays empty for a dropped character. "R&D/é1" comes out as "R-D-1".
        QString outcome;
        if (c == U' ') {
            if (previous != QLatin1String(" ")) {
                outcome = QStringLiteral(" ");
            }
            previous = QStringLiteral(" ");
        } else {
            if (passes(c)) {
                // passes admits ASCII alone, so the narrowing cast loses nothing.
                outcome = QChar(static_cast<char16_t>(c));
            } else if (c == U'&' || c == U'/' || c == U'\\') {
                outcome = QStringLiteral("-");
            }
            previous = outcome;
        }
        result += outcome;
    }
    // Trimming comes last because the cut can leave a blank at the end: 30 letters, a blank and
    // more text give 30 characters.
    return result.left(s_maxNameLength).trimmed();
}

QString bareWindowTitle(const NoteItem& note)
{
    // Empty parts keep their "/": no category, "T" and "N" give "/T/N".
    return QStringList { cleanPart(note.Category), cleanPart(note.Title), cleanPart(note.DisplayName) }.join(
        QLatin1Char('/'));
}

QString windowNoteName(const QString& category, const QString& title, const QString& displayName)
{
    QStringList parts { cleanPart(category), cleanPart(title), cleanPart(displayName) };
    // Qt treats null and empty strings as equal, so parts that trimming emptied go too.
    parts.removeAll(QString());
    return parts.join(QLatin1Char('/'));
}

QString CalculateWindowTitle(const NoteItem& note, bool plainTitle, const std::function<bool(const QString&)>& isTaken)
{
    const QString bare = bareWindowTitle(note);
    return plainTitle ? bare : uniqueWindowTitle(bare, isTaken);
}

QString uniqueWindowTitle(const QString& bare, const std::function<bool(const QString&)>& isTaken)
{
    if (!isTaken) {
        return bare;
    }
    // Ends only when isTaken returns false. With "A" and "A 1" taken, the result is "A 2".
    for (qint64 counter = 0;; ++counter) {
        const QString candidate = counter == 0 ? bare : bare + QLatin1Char(' ') + QString::number(counter);
        if (!isTaken(candidate)) {
            return candidate;
        }
    }
}

} // namespace NameFilter
