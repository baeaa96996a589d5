/*
 * Pure functions turn the texts in a to-do row's cells into what the pane shows, and turn typed or
 * dragged input back into cell text or a row order. The link functions share one marker word,
 * which a link can carry, followed by a calendar name, where it would otherwise start with a uid.
 * They therefore test for the marker before taking the first word as a uid. Input that cannot be
 * read yields an invalid date, an empty text or no value, so callers must test the result.
 */
#include "core/notewin/ToDoPaneRules.h"

#include "core/app/DateParsing.h"
#include "core/text/LeadingNumber.h"
#include "core/todos/ToDoDue.h"
#include "core/ui/controls/DateFieldText.h"

#include <algorithm>

namespace {

const QString s_marker = QStringLiteral("NEW2DO");

// The whole first word is compared, so "new2do Work" matches and "NEW2DOX" does not; a link
// without a blank is its own first word.
bool startsWithMarker(const QString& link)
{
    return link.section(QLatin1Char(' '), 0, 0).compare(s_marker, Qt::CaseInsensitive) == 0;
}

} // namespace

namespace ToDoPaneRules {

QString addedText(const QString& text)
{
    QString line = text;
    for (QChar& c : line) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            c = QLatin1Char(' ');
        }
    }
    return line;
}

bool isNewMarker(const QString& text)
{
    return text.compare(s_marker, Qt::CaseInsensitive) == 0;
}

int rowByText(const QStringList& texts, const QString& text)
{
    return int(texts.lastIndexOf(text));
}

QString priorityLabel(const QString& bullets)
{
    const QChar bullet(0x2022);
    if (bullets == QString(3, bullet)) {
        return QStringLiteral("High");
    }
    if (bullets == QString(2, bullet)) {
        return QStringLiteral("Medium");
    }
    if (bullets == QString(bullet)) {
        return QStringLiteral("Low");
    }
    return QStringLiteral("None");
}

QDate cellDate(const QString& text)
{
    const QStringList fields = text.split(QLatin1Char('/'));
    if (fields.size() < 3) {
        return {};
    }
    // QDate takes year, month, day while the cell holds month/day/year, hence the order 2, 0, 1;
    // fields after the third are ignored.
    return QDate(leadingNumber(fields.at(2)), leadingNumber(fields.at(0)), leadingNumber(fields.at(1)));
}

QString completionText(const QDate& day)
{
    if (!day.isValid()) {
        return QString();
    }
    return QStringLiteral("%1/%2/%3").arg(day.month()).arg(day.day()).arg(day.year());
}

QString completionCaption(const QDate& day, const QLocale& locale)
{
    if (!day.isValid()) {
        return QString();
    }
    return QStringLiteral("%1 %2, %3")
        .arg(locale.monthName(day.month(), QLocale::LongFormat).left(3))
        .arg(day.day())
        .arg(day.year());
}

QString uidToDelete(const QString& link, bool exchangeOn)
{
    // Without the marker test the marker word itself would be returned as a uid.
    if (!exchangeOn || link.isEmpty() || startsWithMarker(link)) {
        return QString();
    }
    return link.section(QLatin1Char(' '), 0, 0);
}

QString calendarLabel(const QString& link, const QString& uidCalendar, const QStringList& names)
{
    QString calendar;
    if (startsWithMarker(link)) {
        // Skips the marker and one blank: "NEW2DO Work" is read from position 7 and gives "Work";
        // a bare marker gives an empty name.
        calendar = link.mid(s_marker.size() + 1);
    } else if (!link.isEmpty()) {
        calendar = uidCalendar;
    }
    QString label = calendar;
    // When the list itself holds an empty name, that entry is the match for an unlinked row, so
    // the label stays empty.
    if (calendar.isEmpty() && !names.isEmpty() && !names.contains(QString())) {
        label = QStringLiteral("None");
    }
    for (const QString& name : names) {
        if (name.compare(calendar, Qt::CaseInsensitive) == 0) {
            label = name;
        }
    }
    return label;
}

QColor rowFill(int row, const QColor& tableColor, bool whiteAlternate)
{
    return row % 2 == 1 && whiteAlternate ? QColor(Qt::white) : tableColor;
}

std::optional<QString> typedDueText(const QString& text, const QDate& date)
{
    if (text == DateFieldText::placeholder()) {
        return QString();
    }
    // Only the first character can go: "03/07/2009" continues as "3/07/2009", and the day's zero
    // is left to the number parsing.
    const QString written = text.startsWith(QLatin1Char('0')) ? text.mid(1) : text;
    const QStringList fields = written.split(QLatin1Char('/'));
    if (fields.size() != 3 || !date.isValid()) {
        return std::nullopt;
    }
    const auto number
        = [&fields](int i) { return int(LeadingNumber::whole(fields.at(i), LeadingNumber::NoOption, 9999)); };
    // The date must agree with the text: "02/30/2009" arriving with a date of March 2 gives no
    // value, not a day the user never typed.
    if (date.year() != number(2) || date.month() != number(0) || date.day() != number(1)) {
        return std::nullopt;
    }
    if (!ConvertStringToDate(written).isValid()) {
        return std::nullopt;
    }
    // The field shows two digits a segment; the file keeps its usual form.
    return ToDoDue::textOf(date);
}

QString defaultText(const QStringList& texts)
{
    const QString name = QStringLiteral("New To-Do");
    int count = 0;
    for (const QString& text : texts) {
        if (text.startsWith(name, Qt::CaseInsensitive)) {
            // One matching text leads to "New To-Do 2", two lead to "New To-Do 4".
            count += 2;
        }
    }
    return count == 0 ? name : name + QLatin1Char(' ') + QString::number(count);
}

QList<int> orderAfterDrag(int rowCount, const QList<int>& dragged, int before)
{
    QList<int> moving;
    for (const int row : dragged) {
        // Dropping rows outside the list and repeats keeps the result a permutation: each row
        // appears exactly once.
        if (row >= 0 && row < rowCount && !moving.contains(row)) {
            moving.append(row);
        }
    }
    std::sort(moving.begin(), moving.end());
    QList<int> order;
    order.reserve(rowCount);
    bool placed = false;
    // Runs one past the last row so that before == rowCount is met too. With 5 rows, dragged {3,
    // 1} and before 4, the order becomes 0, 2, 1, 3, 4. The place is tested ahead of the row
    // itself, so it is also found when row `before` is being dragged.
    for (int row = 0; row <= rowCount; ++row) {
        if (row == before) {
            order.append(moving);
            placed = true;
        }
        if (row < rowCount && !moving.contains(row)) {
            order.append(row);
        }
    }
    if (!placed) {
        order.append(moving);
    }
    return order;
}

} // namespace ToDoPaneRules
