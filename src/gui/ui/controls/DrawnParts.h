#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>

class QObject;
class QWidget;

// What a drawn control tells a screen reader and its tooltips about the
// parts it paints itself (the strip's toggles and slider, the bottom bar's
// buttons): their names, roles, places and states, and how to press them.
class DrawnParts
{
public:
    struct Description
    {
        QString name; // the caption of the command the part runs
        QString description; // what the part shows now, where its name does not say
        QAccessible::Role role = QAccessible::Button;
        QRect rect; // in the control's coordinates; empty while not shown
        int parent = -1; // the part this one lies in (a slider's positions), else -1
        bool enabled = true;
        bool checkable = false;
        bool checked = false;
        // A slider's position: its number (0 to valueCount - 1) and its words.
        int value = -1;
        int valueCount = 0;
        QString valueText;
    };

    virtual ~DrawnParts() = default;

    virtual int partCount() const = 0;
    virtual Description describePart(int index) const = 0;
    // As a click on the part would; a part that is not enabled does nothing.
    virtual void pressPart(int index) = 0;
    // Moves a slider part to a position.
    virtual void setPartValue(int index, int value);

    // The innermost shown part at a point, or -1.
    int partAt(const QPoint& point) const;

    // Makes the control's parts known to accessibility and gives each its
    // tooltip. The parts must outlive the control or be detached.
    static void attach(QWidget* control, DrawnParts* parts);
    static void detach(QWidget* control);
    // The parts attached to an object; null for none.
    static DrawnParts* of(const QObject* control);
    // Tells a listening screen reader that a part's state or value changed.
    static void announce(QWidget* control, int index);
};
