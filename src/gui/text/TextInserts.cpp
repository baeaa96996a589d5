/*
 * Types a bullet or a date-time stamp at the start of a field's selection, in formats worked out
 * from the caret's font and the installed fonts. The edits go through a copy of the field's
 * cursor, which ignores the read-only state, so each insert checks that first and gives the caret
 * back to the field at the end. InsertReturnThen() opens a new line and leaves the rest to one of
 * the other two.
 */
#include "gui/text/TextInserts.h"

#include "gui/app/App.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

QString familyAt(const QTextEdit& field, const QTextCharFormat& format)
{
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty()) {
        return families.first();
    }
    return field.document()->defaultFont().family();
}

int pointSizeAt(const QTextEdit& field, const QTextCharFormat& format)
{
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0) {
        return qRound(format.fontPointSize());
    }
    const QFont base = field.document()->defaultFont();
    // A font sized in pixels reports -1 for both, and the stamp then sets no size.
    return base.pointSize() > 0 ? base.pointSize() : qRound(base.pointSizeF());
}

void placeCaret(QTextEdit& field, int position)
{
    QTextCursor cursor = field.textCursor();
    cursor.setPosition(position);
    field.setTextCursor(cursor);
}

} // namespace

TextInsertSettings TextInsertSettings::from(const App& app)
{
    TextInsertSettings settings;
    settings.installedFonts = QSet<QString>(app.FontList.cbegin(), app.FontList.cend());
    settings.defaultNoteFont = app.DefaultNoteFont;
    settings.defaultStampAction = app.DefaultStampAction;
    return settings;
}

bool InsertBullet(QTextEdit& field, const TextInsertSettings& settings)
{
    if (field.isReadOnly()) {
        return false;
    }
    QTextCursor cursor = field.textCursor();
    const QTextCharFormat selected = cursor.charFormat();
    const int position = cursor.selectionStart();
    // Moving without an anchor drops the selection from this copy, so the insert doesn't replace
    // it. selected was read before that, at the selection's moving end: for a drag from 5 to 9
    // within a line, bold, italic and underline come from the character before 9, font and size
    // from position 5.
    cursor.setPosition(position);

    QTextCharFormat bullet = cursor.charFormat();
    bullet.setFontWeight(selected.fontWeight());
    bullet.setFontItalic(selected.fontItalic());
    bullet.setFontUnderline(selected.fontUnderline());
    const QString family = familyAt(field, bullet);
    const bool installed = settings.installedFonts.contains(family);
    if (!installed && !settings.defaultNoteFont.isEmpty()) {
        bullet.setFontFamilies({ settings.defaultNoteFont });
        QFont base = field.document()->defaultFont();
        base.setFamily(settings.defaultNoteFont);
        // This reaches past the bullet: text in the field without a family of its own now takes
        // the default note font too.
        field.document()->setDefaultFont(base);
    }
    cursor.insertText(QStringLiteral("\u2022\t"), bullet);
    // Bullet and tab are two UTF-16 units: inserted at 7, they leave the caret at 9.
    placeCaret(field, position + 2);
    return true;
}

bool InsertTimeDateStamp(QTextEdit& field, bool afterReturn, const TextInsertSettings& settings)
{
    if (field.isReadOnly()) {
        return false;
    }
    QTextCursor cursor = field.textCursor();
    const int start = cursor.selectionStart();
    cursor.setPosition(start);

    const QDateTime now = settings.now();
    QString stamp = settings.locale.toString(now.date(), QLocale::LongFormat) + QLatin1Char(' ')
        + settings.locale.toString(now.time(), QLocale::LongFormat) + QLatin1Char('\r');
    if (afterReturn && settings.defaultStampAction == QLatin1String("2")) {
        stamp.prepend(QLatin1Char('\r'));
    }
    if (!afterReturn) {
        stamp.append(QLatin1Char('\r'));
    }

    const QTextCharFormat atCaret = cursor.charFormat();
    QString family = familyAt(field, atCaret);
    if (!settings.installedFonts.contains(family) && !settings.defaultNoteFont.isEmpty()) {
        family = settings.defaultNoteFont;
    }
    const int size = pointSizeAt(field, atCaret);

    QTextCharFormat plain;
    plain.setFontItalic(false);
    plain.setFontWeight(QFont::Normal);
    plain.setFontUnderline(false);
    plain.setFontFamilies({ family });
    if (size > 0) {
        plain.setFontPointSize(size);
    }
    QTextCharFormat coloured = plain;
    coloured.setForeground(QColor(65, 105, 225));
    plain.setForeground(QColor(0, 0, 0));

    cursor.beginEditBlock();
    // Everything but the stamp's own closing Return is coloured; the Return
    // that opens the caret's line (without afterReturn) is plain.
    const qsizetype colouredLength = stamp.size() - (afterReturn ? 1 : 2);
    // For a date and time of 30 characters without afterReturn, stamp holds 32: 30 go in coloured,
    // two Returns plain, and the caret ends at start + 31, between them. With afterReturn and
    // setting "2" it also holds 32, but the opening Return goes in with the coloured part, so 31
    // and 1, and the caret ends at start + 32.
    cursor.insertText(stamp.left(colouredLength), coloured);
    cursor.insertText(stamp.mid(colouredLength), plain);
    cursor.endEditBlock();

    // The caret waits after the stamp's Return, typing black and plain.
    const int end = start + int(stamp.size()) - (afterReturn ? 0 : 1);
    cursor.setPosition(end);
    field.setTextCursor(cursor);
    // Comes after the caret has moved: with a selection still in the field, this would restyle the
    // selected text instead.
    field.setCurrentCharFormat(plain);
    return true;
}

bool InsertReturnThen(QTextEdit& field, bool stamp, const TextInsertSettings& settings)
{
    if (field.isReadOnly()) {
        return false;
    }
    QTextCursor cursor = field.textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.insertBlock();
    cursor.endEditBlock();
    // The inserts read the field's own cursor, so it has to stand on the new line first.
    field.setTextCursor(cursor);
    return stamp ? InsertTimeDateStamp(field, true, settings) : InsertBullet(field, settings);
}
