#pragma once

#include <QDialog>

// The common ground of the small dialogs: each opens centred over the main
// window when several screens are attached, and Escape presses none of their
// buttons (no button has the cancel role).
class CentredDialog : public QDialog
{
    Q_OBJECT

public:
    // `anchor` is the main window to centre over; null keeps the window
    // system's placement. The dialog does not become its child.
    explicit CentredDialog(QWidget* anchor, QWidget* parent = nullptr);

    QWidget* anchor() const { return m_anchor; }
    void setAnchor(QWidget* anchor) { m_anchor = anchor; }

    // For tests: the screen count to assume instead of the real one; 0 uses
    // the real count.
    static void setAssumedScreenCount(int count) { s_assumedScreens = count; }

protected:
    // For windows that only their job or a menu command may close.
    void removeCloseBox();

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* m_anchor = nullptr;
    static int s_assumedScreens;
};
