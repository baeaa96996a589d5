/*
 * Applies one key at a time to a time text whose hour, minute or marker is selected. Each call
 * works out the segment from the selection start, cuts the text into Parts, changes or moves
 * between them, and joins them again with a fresh selection. Nothing is stored here: the caller
 * passes in the current field and takes the next one from the outcome.
 */
#include "core/ui/controls/TimeFieldInput.h"

#include "core/ui/controls/TimeFieldText.h"

namespace {

constexpr int MarkerLength = 2;

// The three segments of "hh:mm AM"; a text not of that form is typed into as
// midnight.
struct Parts
{
    QString hour;
    QString minute;
    QString marker;

    QString joined() const { return hour + QLatin1Char(':') + minute + QLatin1Char(' ') + marker; }
};

Parts partsOf(const QString& text)
{
    const int colon = int(text.indexOf(QLatin1Char(':')));
    const int blank = int(text.indexOf(QLatin1Char(' '), colon + 1));
    if (colon < 0 || blank < 0) {
        // The midnight text has both separators, so this recursion goes one level deep.
        return partsOf(TimeFieldText::fromTime(QTime(0, 0)));
    }
    return { text.left(colon), text.mid(colon + 1, blank - colon - 1), text.mid(blank + 1) };
}

// Measures the selection from the actual segment lengths, so a one-digit hour or minute is still
// selected whole: in "9:5 PM" the minute is at 2 with length 1.
SegmentedText selectStart(const Parts& parts, int start)
{
    const QString text = parts.joined();
    if (start == Segments::First) {
        return { text, 0, int(parts.hour.size()) };
    }
    const int minuteStart = int(parts.hour.size()) + 1;
    if (start == Segments::Second) {
        return { text, minuteStart, int(parts.minute.size()) };
    }
    return { text, minuteStart + int(parts.minute.size()) + 1, int(parts.marker.size()) };
}

QString shifted(const QString& segment, QChar typed)
{
    // Keeps the segment's width, but at least two characters: "12" and 3 give "23", "9" and 5 give
    // "95". The range is not checked here; toTime() wraps the value.
    return (segment + typed).right(std::max<qsizetype>(segment.size(), 2));
}

} // namespace

SegmentedText TimeFieldInput::selectAt(const QString& text, int position)
{
    const int start = Segments::startAt(position);
    if (start < 0) {
        return { text, position, 0 };
    }
    // A text without a colon is kept as it is and gets the fixed segment positions, rather than
    // being replaced by midnight.
    if (text.indexOf(QLatin1Char(':')) < 0) {
        return Segments::selected(text, start, MarkerLength);
    }
    return selectStart(partsOf(text), start);
}

SegmentKeyOutcome TimeFieldInput::key(const SegmentedText& field, const SegmentKey& key)
{
    const int start = Segments::startAt(field.selectionStart);
    if (key.kind == SegmentKey::Other || start < 0) {
        return { false, false, field };
    }
    Parts parts = partsOf(field.text);
    switch (key.kind) {
    case SegmentKey::Next:
        // Starts are 0, 3 and 6, so adding 3 modulo 9 wraps from the marker to the hour; adding 6
        // steps back, from 0 to 6.
        return { true, false, selectStart(parts, (start + 3) % 9) };
    case SegmentKey::Previous:
        return { true, false, selectStart(parts, (start + 6) % 9) };
    case SegmentKey::Erase:
        // The time has no empty form: deleting keeps the segment.
        return { true, false, selectStart(parts, start) };
    case SegmentKey::Character:
        if (start == Segments::First) {
            parts.hour = shifted(parts.hour, key.character);
        } else if (start == Segments::Second) {
            parts.minute = shifted(parts.minute, key.character);
        } else {
            // Whatever the typed character is, it flips the marker; a marker other than PM becomes
            // PM.
            const bool pm = parts.marker.compare(QLatin1String("PM"), Qt::CaseInsensitive) == 0;
            parts.marker = pm ? QStringLiteral("AM") : QStringLiteral("PM");
        }
        return { true, true, selectStart(parts, start) };
    case SegmentKey::Leave: // every segment of a time is whole
    case SegmentKey::Other:
        break;
    }
    return { false, false, field };
}
