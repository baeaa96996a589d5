/*
 * Fits one segmented line edit into a box 28 pixels high, gives it the rules that the box owns and
 * passes the box's focus on to it.
 */
#include "gui/ui/controls/SegmentedFieldBox.h"

#include <QFont>

#include <algorithm>

SegmentedFieldBox::SegmentedFieldBox(std::unique_ptr<SegmentedLineEdit::Rules> rules, QWidget* parent)
    : QWidget(parent)
    , m_rules(std::move(rules))
{
    m_field = new SegmentedLineEdit(*m_rules, this);
    m_field->setObjectName(QStringLiteral("DateField"));
    m_field->setMaxLength(10);
    setFixedHeight(28);
    setFocusProxy(m_field);
}

SegmentedFieldBox::~SegmentedFieldBox() = default;

QString SegmentedFieldBox::text() const
{
    return m_field->text();
}

void SegmentedFieldBox::SetFontSize(int size)
{
    QFont font = m_field->font();
    // Sizes below 5 all become 9, so 4 gives 9 while 5 stays 5.
    font.setPixelSize(size < 5 ? 9 : size);
    m_field->setFont(font);
}

void SegmentedFieldBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_field->setGeometry(4, 4, std::max(0, width() - 8), std::max(0, height() - 8));
}
