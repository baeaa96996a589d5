#pragma once

#include <QWidget>

// The grip the user drags to move a splitter of the main window. It draws its
// gradient and knob and shows the open hand; the dragging itself belongs to
// the window, which connects to the mouse signals (positions are relative to
// the grip).
class KnobCanvasObject : public QWidget
{
    Q_OBJECT

public:
    explicit KnobCanvasObject(QWidget* parent = nullptr);

    // Kept for the window's drag handlers; the grip itself consults none.
    bool skipKnob = false;
    int x_offset = 0;
    int y_offset = 0;

Q_SIGNALS:
    void MouseDown(int x, int y);
    void MouseDrag(int x, int y);
    void MouseUp(int x, int y);
    void MouseExit();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
