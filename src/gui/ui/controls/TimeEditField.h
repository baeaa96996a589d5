#pragma once

#include "gui/ui/controls/SegmentedLineEdit.h"

#include <QTime>
#include <QWidget>

// The segmented time field: hour, minute and AM/PM typed segment by segment
// into its inner field "DateField".
class TimeEditField : public QWidget
{
    Q_OBJECT

public:
    explicit TimeEditField(QWidget* parent = nullptr);
    ~TimeEditField() override;

    void SetFieldFromTime(const QTime& time);
    // Changes nothing for a text not of the form "h:m AM".
    void SetFieldFromString(const QString& text);
    QTime GetFieldTime() const;
    QString text() const;
    void SetFontSize(int size);

    SegmentedLineEdit* DateField() const { return m_field; }

Q_SIGNALS:
    void TextChanged(const QString& text, const QTime& time);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Rules;

    void onTyped(const QString& text);

    std::unique_ptr<Rules> m_rules;
    SegmentedLineEdit* m_field = nullptr;
};
