#pragma once

#include "gui/ui/controls/SegmentedFieldBox.h"

#include <QDate>

// The segmented date field: month, day and year typed segment by segment
// into its inner field "DateField". The owner shows a date with
// SetFieldFromDate or SetFieldFromString and reads it with GetFieldDate.
class DateEditField : public SegmentedFieldBox
{
    Q_OBJECT

public:
    explicit DateEditField(QWidget* parent = nullptr);
    ~DateEditField() override;

    void SetFieldFromDate(const QDate& date);
    void SetFieldFromString(const QString& text);
    // Invalid while the field holds no full date, or one that names no day.
    QDate GetFieldDate() const;
    // The field holds a full month, day and year that name no day
    // ("02/30/2027"): it is marked, and its tip says why, until it changes.
    bool holdsImpossibleDate() const;
    // When the field holds neither a date nor the placeholder (an impossible
    // date, or one half typed): marks it, puts the focus in it and shows why
    // beside it until it changes. False when the text can be taken.
    bool showRefusal();

Q_SIGNALS:
    // After the user has changed the text; `date` is the date the text names
    // exactly, invalid for an impossible or incomplete date.
    void TextChanged(const QString& text, const QDate& date);
    // At every key press in the field, before the key is handled.
    void KeyDownByUser();

private:
    class Rules;

    void onTyped(const QString& text);
    void markImpossible(const QString& text);
    void mark(const QString& message);

    QPalette m_palette;
};
