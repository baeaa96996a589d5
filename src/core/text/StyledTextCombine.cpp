/*
 * Joins two styled documents by rebuilding the target from plain text and a style-run string. Both
 * are read into strings first, the target's run starts are moved past the source's text, and
 * SetStyleString then replaces the target's content with the joined result.
 */
#include "core/text/StyledTextCombine.h"

#include "core/text/CodePoints.h"
#include "core/text/LeadingNumber.h"
#include "core/text/StyleRunString.h"

#include <QStringList>
#include <QTextDocument>

namespace {

QString plainText(const QTextDocument& document)
{
    // One unit per line break, as the style-run string counts them.
    return document.toRawText()
        .left(document.characterCount() - 1)
        .replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

// The runs of styleString with every start moved by shift.
QString shifted(const QString& styleString, qsizetype shift)
{
    QStringList entries = styleString.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& entry : entries) {
        QStringList fields = entry.split(QLatin1Char(','));
        if (fields.size() >= 7) {
            // Field 6 is the start, a fixed place because GetStyleString strips commas from font
            // names; with a shift of 5, start 0 becomes 5 and the length stays.
            fields[6] = QString::number(leadingSignedNumber(fields[6]) + shift);
        }
        entry = fields.join(QLatin1Char(','));
    }
    return entries.join(QLatin1Char(';'));
}

} // namespace

void CombineStyledText(const QTextDocument& source, QTextDocument& target)
{
    const QString sourceText = plainText(source);
    const QString targetText = plainText(target);
    const QString sourceRuns = StyleRunString::GetStyleString(source);
    QString runs = sourceRuns;
    if (!targetText.isEmpty()) {
        const QString targetRuns = shifted(StyleRunString::GetStyleString(target), CodePoints::length(sourceText));
        if (!targetRuns.isEmpty()) {
            runs += (runs.isEmpty() ? QString() : QStringLiteral(";")) + targetRuns;
        }
    }
    // Nothing goes between the two texts, which keeps the shift right.
    StyleRunString::SetStyleString(target, sourceText + targetText, runs);
}
