/*
 * Turns a note into a styled document with a bold header above its text. The note's text and
 * styles go in first, then the header is composed as plain lines and inserted at the top in a
 * format derived from the note's first character. That order matters: once the header is in, the
 * document's first character is no longer the note's.
 */
#include "core/output/NotePrintField.h"

#include "core/text/StyleRunString.h"

#include <QStringList>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QString statusLine(int status)
{
    static const char* const words[] = { "Status: Open", "Status: Closed", "Status: Other", "Status: None" };
    // A status outside 0 to 3 gives an empty string, which headerText still appends, so the header
    // then shows a blank line in that place.
    return status >= 0 && status <= 3 ? QString::fromLatin1(words[status]) : QString();
}

} // namespace

QString NotePrintField::headerText(const NoteItem& note, const QLocale& locale, const QDateTime& now)
{
    QStringList lines;
    lines.append(QStringLiteral("Category: ") + note.Category);
    lines.append(QStringLiteral("Title: ") + note.Title);
    lines.append(statusLine(note.Status));
    if (!note.AttachmentPaths.isEmpty()) {
        QString names = note.AttachmentNames;
        names.replace(QStringLiteral(" : "), QStringLiteral(", "));
        lines.append(
            (note.AttachmentPaths.size() == 1 ? QStringLiteral("Attachment: ") : QStringLiteral("Attachments: "))
            + names);
    }
    QDateTime created;
    if (note.CreationDateNum.compare(QLatin1String("theCreationDate"), Qt::CaseInsensitive) == 0) {
        created = now;
    } else {
        // Only the first 19 characters are parsed, the length of "2024-03-05 14:07:09", so
        // anything after the seconds is ignored.
        created = QDateTime::fromString(note.CreationDateNum.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    QString createdLine = QStringLiteral("Created ");
    if (created.isValid()) {
        createdLine += locale.toString(created.date(), QLocale::ShortFormat) + QStringLiteral(" at ")
            + locale.toString(created.time(), QLocale::ShortFormat);
    }
    lines.append(createdLine);
    // The first CR ends the Created line and the second makes the empty line before the note's
    // text.
    return lines.join(QLatin1Char('\r')) + QStringLiteral("\r\r");
}

void NotePrintField::BuildPrintField(QTextDocument& field,
                                     const NoteItem& note,
                                     const QLocale& locale,
                                     const QDateTime& now)
{
    StyleRunString::SetStyleString(field, note.Note, note.StyleString);
    QTextCursor cursor(&field);
    cursor.movePosition(QTextCursor::Start);
    // The header takes the style of the note text's start, made bold, plain
    // and black; its font and size stay.
    QTextCharFormat format = note.Note.isEmpty() ? QTextCharFormat() : [&] {
        QTextCursor first(&field);
        first.movePosition(QTextCursor::Start);
        // With the first character selected, charFormat reports the format of that very character.
        first.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        return first.charFormat();
    }();
    format.setFontWeight(QFont::Bold);
    format.setFontItalic(false);
    format.setFontUnderline(false);
    format.setFontStrikeOut(false);
    format.setForeground(Qt::black);
    cursor.insertText(StyleRunString::withLineFeeds(headerText(note, locale, now)), format);
}
