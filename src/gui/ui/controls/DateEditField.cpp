#include "gui/ui/controls/DateEditField.h"

#include "core/ui/controls/DateFieldInput.h"
#include "core/ui/controls/DateFieldText.h"

#include <QFont>

class DateEditField::Rules : public SegmentedLineEdit::Rules
{
public:
    SegmentedText selectAt(const QString& text, int position) const override
    {
        return DateFieldInput::selectAt(text, position);
    }
    SegmentKeyOutcome key(const SegmentedText& field, const SegmentKey& key) const override
    {
        return DateFieldInput::key(field, key, QDate::currentDate());
    }
};

DateEditField::DateEditField(QWidget* parent)
    : QWidget(parent)
    , m_rules(std::make_unique<Rules>())
{
    m_field = new SegmentedLineEdit(*m_rules, this);
    m_field->setObjectName(QStringLiteral("DateField"));
    m_field->setFrame(false);
    m_field->setMaxLength(10);
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Base, QColor(230, 230, 230));
    palette.setColor(QPalette::Text, Qt::black);
    m_field->setPalette(palette);
    SetFontSize(11);
    m_field->setText(DateFieldText::fromDate(QDate::currentDate()));
    m_field->setSelection(0, 2);
    setFixedHeight(28);
    setFocusProxy(m_field);
    connect(m_field, &SegmentedLineEdit::keyDownByUser, this, &DateEditField::KeyDownByUser);
    connect(m_field, &SegmentedLineEdit::typed, this, &DateEditField::onTyped);
}

DateEditField::~DateEditField() = default;

void DateEditField::SetFieldFromDate(const QDate& date)
{
    m_field->setFieldText(DateFieldText::fromDate(date));
}

void DateEditField::SetFieldFromString(const QString& text)
{
    m_field->setFieldText(DateFieldText::fromString(text));
}

QDate DateEditField::GetFieldDate() const
{
    return DateFieldText::toDate(m_field->text());
}

QString DateEditField::text() const
{
    return m_field->text();
}

void DateEditField::SetFontSize(int size)
{
    // Sizes are pixels, as the field's fixed width is: ten characters fit.
    QFont font = m_field->font();
    font.setPixelSize(size < 5 ? 9 : size);
    m_field->setFont(font);
}

void DateEditField::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A margin of 4 on every side.
    m_field->setGeometry(4, 4, std::max(0, width() - 8), std::max(0, height() - 8));
}

void DateEditField::onTyped(const QString& text)
{
    Q_EMIT TextChanged(text, DateFieldText::exactDate(text));
}
