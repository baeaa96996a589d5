#include "core/ui/controls/DateFieldInput.h"

#include "core/ui/controls/DateFieldText.h"

#include <QStringList>

namespace {

constexpr int YearLength = 4;
// SegmentedText::typed of a segment that a full one before it moved on to.
constexpr int JustMovedOn = -1;

struct Fields
{
    QStringList parts;

    QString joined() const { return parts.join(QLatin1Char('/')); }
    int startOf(int index) const
    {
        int start = 0;
        for (int i = 0; i < index; ++i) {
            start += int(parts.at(i).size()) + 1;
        }
        return start;
    }
};

// A text not of the form (three "/"-separated fields) is typed into as the placeholder.
Fields fieldsOf(const QString& text)
{
    QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3) {
        parts = DateFieldText::placeholder().split(QLatin1Char('/'));
    }
    return { parts };
}

int indexOf(int segmentStart)
{
    return segmentStart == Segments::First ? 0 : segmentStart == Segments::Second ? 1 : 2;
}

bool isLetter(QChar c, QLatin1Char letter)
{
    return c.toLower() == letter;
}

// One character typed over the placeholder letters: "m5" is "05", "yyy7" the
// year ending in 7 within today's decade; two digits of a year, "yy27", that
// year of today's century.
QString completed(const QString& segment, int index, const QDate& today)
{
    if (segment.isEmpty()) {
        return segment;
    }
    const QChar last = segment.back();
    if (index < 2) {
        const QLatin1Char letter(index == 0 ? 'm' : 'd');
        if (segment.size() == 2 && isLetter(segment.front(), letter) && !isLetter(last, letter)) {
            return QLatin1Char('0') + QString(last);
        }
        return segment;
    }
    const QLatin1Char y('y');
    if (segment.size() != YearLength || !isLetter(segment.at(0), y) || !isLetter(segment.at(1), y)
        || isLetter(last, y)) {
        return segment;
    }
    if (isLetter(segment.at(2), y)) {
        return QString::number(today.year() / 10) + last;
    }
    if (segment.at(2).isDigit() && last.isDigit()) {
        return QString::number(today.year() / 100) + segment.right(2);
    }
    return segment;
}

int lengthOf(int index)
{
    return index == 2 ? YearLength : 2;
}

SegmentedText selectIndex(const Fields& fields, int index)
{
    return { fields.joined(), fields.startOf(index), int(fields.parts.at(index).size()) };
}

} // namespace

SegmentedText DateFieldInput::selectAt(const QString& text, int position)
{
    const int start = Segments::startAt(position);
    if (start < 0) {
        return { text, position, 0 };
    }
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3) {
        return Segments::selected(text, start, YearLength);
    }
    return selectIndex({ parts }, indexOf(start));
}

SegmentKeyOutcome DateFieldInput::key(const SegmentedText& field, const SegmentKey& key, const QDate& today)
{
    const int start = Segments::startAt(field.selectionStart);
    if (key.kind == SegmentKey::Other || start < 0) {
        return { false, false, field };
    }
    Fields fields = fieldsOf(field.text);
    const int index = indexOf(start);
    QString& segment = fields.parts[index];
    const QString placeholderSegment = DateFieldText::placeholder().split(QLatin1Char('/')).at(index);
    // The separator typed as it is shown moves on, as Tab does.
    const bool separator = key.kind == SegmentKey::Character && key.character == QLatin1Char('/');
    if (separator && field.typed == JustMovedOn) {
        // Typed after a full segment that moved on already: "03/" stays on the day.
        SegmentedText same = field;
        same.typed = 0;
        return { true, false, same };
    }
    switch (separator ? SegmentKey::Next : key.kind) {
    case SegmentKey::Next:
    case SegmentKey::Previous: {
        const QString before = segment;
        segment = completed(segment, index, today);
        const int step = key.kind == SegmentKey::Previous ? 2 : 1;
        // A completed segment is the user's edit as much as a typed digit.
        return { true, segment != before, selectIndex(fields, (index + step) % 3) };
    }
    case SegmentKey::Leave: {
        const QString before = segment;
        segment = completed(segment, index, today);
        return { true, segment != before, selectIndex(fields, index) };
    }
    case SegmentKey::Erase:
        segment = placeholderSegment;
        return { true, true, selectIndex(fields, index) };
    case SegmentKey::Character: {
        // A segment just selected is typed afresh; within what is typed the
        // characters move one place left, the first dropping out.
        const int length = lengthOf(index);
        if (field.typed <= 0) {
            segment = placeholderSegment;
        }
        segment = (segment + key.character).right(std::max<qsizetype>(segment.size(), length));
        const int typed = std::max(0, field.typed) + 1;
        // A full month or day moves on to the next segment; the year, the
        // last, stays selected.
        if (typed >= length && index < 2) {
            SegmentedText next = selectIndex(fields, index + 1);
            next.typed = JustMovedOn;
            return { true, true, next };
        }
        SegmentedText after = selectIndex(fields, index);
        after.typed = typed;
        return { true, true, after };
    }
    case SegmentKey::Other:
        break;
    }
    return { false, false, field };
}
