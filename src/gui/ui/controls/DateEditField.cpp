/*
 * Joins a segmented line edit to the date rules: selection and keys go to DateFieldInput,
 * conversion between text and date to DateFieldText. Each change of the text marks the field
 * afresh, whoever made it, while TextChanged is sent on from the inner field's typed signal.
 */
#include "gui/ui/controls/DateEditField.h"

#include "core/ui/controls/DateFieldInput.h"
#include "core/ui/controls/DateFieldText.h"

#include <QFont>
#include <QPalette>
#include <QToolTip>

class DateEditField::Rules : public SegmentedLineEdit::Rules
{
public:
    SegmentedText selectAt(const QString& text, int position) const override
    {
        return DateFieldInput::selectAt(text, position);
    }
    SegmentKeyOutcome key(const SegmentedText& field, const SegmentKey& key) const override
    {
        // Today is read at each key, so a field left open past midnight works with the new date.
        return DateFieldInput::key(field, key, QDate::currentDate());
    }
};

DateEditField::DateEditField(QWidget* parent)
    : SegmentedFieldBox(std::make_unique<Rules>(), parent)
{
    field()->setFrame(false);
    QPalette palette = field()->palette();
    palette.setColor(QPalette::Base, QColor(230, 230, 230));
    palette.setColor(QPalette::Text, Qt::black);
    field()->setPalette(palette);
    // The unmarked look, kept so that mark() starts from it each time and an empty message brings
    // the grey back.
    m_palette = palette;
    SetFontSize(11);
    // Set before the connections below, so the first text runs none of this class's handlers.
    field()->setText(DateFieldText::fromDate(QDate::currentDate()));
    field()->setSelection(0, 2);
    connect(field(), &SegmentedLineEdit::keyDownByUser, this, &DateEditField::KeyDownByUser);
    connect(field(), &SegmentedLineEdit::typed, this, &DateEditField::onTyped);
    connect(field(), &QLineEdit::textChanged, this, &DateEditField::markImpossible);
}

DateEditField::~DateEditField() = default;

void DateEditField::SetFieldFromDate(const QDate& date)
{
    field()->setFieldText(DateFieldText::fromDate(date));
}

void DateEditField::SetFieldFromString(const QString& text)
{
    field()->setFieldText(DateFieldText::fromString(text));
}

QDate DateEditField::GetFieldDate() const
{
    return DateFieldText::exactDate(field()->text());
}

bool DateEditField::holdsImpossibleDate() const
{
    return DateFieldText::isImpossible(field()->text());
}

bool DateEditField::showRefusal()
{
    const QString message = DateFieldText::refusalMessage(field()->text());
    if (message.isEmpty()) {
        return false;
    }
    // This mark lasts until the next textChanged, when markImpossible works it out again from the
    // new text.
    mark(message);
    field()->setFocus(Qt::OtherFocusReason);
    QToolTip::showText(field()->mapToGlobal(QPoint(0, field()->height())), message, field());
    return true;
}

void DateEditField::markImpossible(const QString& text)
{
    mark(DateFieldText::impossibleMessage(text));
}

// Colour, tip and accessible description change together, so a screen reader gets the same reason
// as the tip; an empty message clears all three.
void DateEditField::mark(const QString& message)
{
    QPalette palette = m_palette;
    if (!message.isEmpty()) {
        palette.setColor(QPalette::Base, QColor(255, 204, 204));
    }
    field()->setPalette(palette);
    field()->setToolTip(message);
    field()->setAccessibleDescription(message);
}

void DateEditField::onTyped(const QString& text)
{
    Q_EMIT TextChanged(text, DateFieldText::exactDate(text));
}
