#pragma once

#include <QObject>
#include <QPoint>

class NoteWindow;
class QMouseEvent;

// The attachment section of a note window: opening and closing it, and the
// knob under the list that the user drags to share the height between the
// list and the note text. The knob takes no press for itself: a press on it
// reaches the window's content, which decides by the knob's rectangle.
class NoteWindowDivider : public QObject
{
    Q_OBJECT

public:
    explicit NoteWindowDivider(NoteWindow& window);

    void ShowAttachments(bool show);

    // Window content coordinates.
    bool MouseDown(const QPoint& point);
    void MouseDrag(const QPoint& point);
    void MouseUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The triangle shows the section's state: pointing down while open.
    void showTriangle(bool open);

    NoteWindow& m_window;
};
