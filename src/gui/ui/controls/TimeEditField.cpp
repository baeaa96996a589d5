/*
 * Turns a QTime into segmented text and back. Keys and clicks go through a small adapter to
 * TimeFieldInput, and each typed change is raised as TextChanged with the text and the time parsed
 * from it. Times set from code go through setFieldText and raise no TextChanged.
 */
#include "gui/ui/controls/TimeEditField.h"

#include "core/ui/controls/TimeFieldInput.h"
#include "core/ui/controls/TimeFieldText.h"

#include <QFont>

class TimeEditField::Rules : public SegmentedLineEdit::Rules
{
public:
    SegmentedText selectAt(const QString& text, int position) const override
    {
        return TimeFieldInput::selectAt(text, position);
    }
    SegmentKeyOutcome key(const SegmentedText& field, const SegmentKey& key) const override
    {
        return TimeFieldInput::key(field, key);
    }
};

TimeEditField::TimeEditField(QWidget* parent)
    : SegmentedFieldBox(std::make_unique<Rules>(), parent)
{
    SetFontSize(10);
    field()->setText(TimeFieldText::fromTime(QTime::currentTime()));
    // This raises selectionChanged, upon which the field selects the whole segment at position 0
    // by its rules.
    field()->setSelection(0, 2);
    connect(field(), &SegmentedLineEdit::typed, this, &TimeEditField::onTyped);
}

TimeEditField::~TimeEditField() = default;

void TimeEditField::SetFieldFromTime(const QTime& time)
{
    field()->setFieldText(TimeFieldText::fromTime(time));
}

void TimeEditField::SetFieldFromString(const QString& text)
{
    if (const auto shown = TimeFieldText::fromString(text)) {
        field()->setFieldText(*shown);
    }
}

QTime TimeEditField::GetFieldTime() const
{
    return TimeFieldText::toTime(field()->text());
}

void TimeEditField::onTyped(const QString& text)
{
    Q_EMIT TextChanged(text, TimeFieldText::toTime(text));
}
