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
    : QWidget(parent)
    , m_rules(std::make_unique<Rules>())
{
    m_field = new SegmentedLineEdit(*m_rules, this);
    m_field->setObjectName(QStringLiteral("DateField"));
    m_field->setMaxLength(10);
    SetFontSize(10);
    m_field->setText(TimeFieldText::fromTime(QTime::currentTime()));
    m_field->setSelection(0, 2);
    setFixedHeight(28);
    setFocusProxy(m_field);
    connect(m_field, &SegmentedLineEdit::typed, this, &TimeEditField::onTyped);
}

TimeEditField::~TimeEditField() = default;

void TimeEditField::SetFieldFromTime(const QTime& time)
{
    m_field->setFieldText(TimeFieldText::fromTime(time));
}

void TimeEditField::SetFieldFromString(const QString& text)
{
    if (const auto shown = TimeFieldText::fromString(text)) {
        m_field->setFieldText(*shown);
    }
}

QTime TimeEditField::GetFieldTime() const
{
    return TimeFieldText::toTime(m_field->text());
}

QString TimeEditField::text() const
{
    return m_field->text();
}

void TimeEditField::SetFontSize(int size)
{
    // Sizes are pixels, as the field's fixed width is: ten characters fit.
    QFont font = m_field->font();
    font.setPixelSize(size < 5 ? 9 : size);
    m_field->setFont(font);
}

void TimeEditField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_field->setGeometry(4, 4, std::max(0, width() - 8), std::max(0, height() - 8));
}

void TimeEditField::onTyped(const QString& text)
{
    Q_EMIT TextChanged(text, TimeFieldText::toTime(text));
}
