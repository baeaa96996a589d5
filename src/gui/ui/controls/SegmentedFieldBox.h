#pragma once

#include "gui/ui/controls/SegmentedLineEdit.h"

#include <QWidget>

#include <memory>

// The box around a segmented field (the date and time fields): the inner
// field "DateField" with a margin of 4 on every side, its text and its size.
// The rules say what a key and a click do to the field's text.
class SegmentedFieldBox : public QWidget
{
    Q_OBJECT

public:
    ~SegmentedFieldBox() override;

    QString text() const;
    // Pixels, as the field's fixed width is: ten characters fit.
    void SetFontSize(int size);

    SegmentedLineEdit* DateField() const { return m_field; }

protected:
    SegmentedFieldBox(std::unique_ptr<SegmentedLineEdit::Rules> rules, QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;

    SegmentedLineEdit* field() const { return m_field; }

private:
    std::unique_ptr<SegmentedLineEdit::Rules> m_rules;
    SegmentedLineEdit* m_field = nullptr;
};
