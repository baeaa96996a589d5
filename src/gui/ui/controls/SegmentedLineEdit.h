#pragma once

#include "core/ui/controls/SegmentedText.h"

#include <QLineEdit>

// The inner text field of the date and time fields. It keeps one segment
// selected whole and hands each key to its rules before the text field sees
// it, so typing changes the text only as the rules say.
class SegmentedLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    class Rules
    {
    public:
        virtual ~Rules() = default;
        virtual SegmentedText selectAt(const QString& text, int position) const = 0;
        virtual SegmentKeyOutcome key(const SegmentedText& field, const SegmentKey& key) const = 0;
    };

    SegmentedLineEdit(const Rules& rules, QWidget* parent);

    // Sets the text from code: shown as set, with the same segment selected,
    // and not reported as typing.
    void setFieldText(const QString& text);

    static SegmentKey segmentKey(const QKeyEvent* event);

Q_SIGNALS:
    // At every key press, before the key is handled.
    void keyDownByUser();
    // After a key typed by the user has changed the text.
    void typed(const QString& text);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void selectSegment();
    // The segment typed into is left other than by a key of its own (a click
    // on another segment, the focus gone): the rules complete it ("yy27").
    void leaveSegment();
    void apply(const SegmentedText& field);

    const Rules& m_rules;
    bool m_selecting = false;
    int m_typed = 0; // characters typed into the selected segment since it was selected
    int m_segmentStart = 0; // where the segment selected last starts
};
