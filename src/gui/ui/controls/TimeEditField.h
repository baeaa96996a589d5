#pragma once

#include "gui/ui/controls/SegmentedFieldBox.h"

#include <QTime>

// The segmented time field: hour, minute and AM/PM typed segment by segment
// into its inner field "DateField".
class TimeEditField : public SegmentedFieldBox
{
    Q_OBJECT

public:
    explicit TimeEditField(QWidget* parent = nullptr);
    ~TimeEditField() override;

    void SetFieldFromTime(const QTime& time);
    // Changes nothing for a text not of the form "h:m AM".
    void SetFieldFromString(const QString& text);
    QTime GetFieldTime() const;

Q_SIGNALS:
    void TextChanged(const QString& text, const QTime& time);

private:
    class Rules;

    void onTyped(const QString& text);
};
