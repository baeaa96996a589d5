/*
 * Places a dialog each time the program shows it, and swallows Escape before QDialog can turn it
 * into a reject.
 */
#include "gui/ui/dialogs/CentredDialog.h"

#include "core/ui/DialogPlacement.h"
#include "gui/ui/ScreenPlacement.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

int CentredDialog::s_assumedScreens = 0;

CentredDialog::CentredDialog(QWidget* anchor, QWidget* parent)
    : QDialog(parent)
    , m_anchor(anchor)
{
}

void CentredDialog::removeCloseBox()
{
    // setWindowFlags hides a visible window, so this belongs before the first show.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

void CentredDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore from minimised; skipping
    // them keeps the place the user moved the window to.
    if (event->spontaneous()) {
        return;
    }
    const int screens = s_assumedScreens > 0 ? s_assumedScreens : int(QGuiApplication::screens().size());
    const bool anchorVisible = m_anchor && m_anchor->isVisible();
    const QRect anchorFrame = anchorVisible ? m_anchor->frameGeometry() : QRect();
    if (const auto topLeft = centredTopLeft(screens, anchorVisible, anchorFrame, size())) {
        move(*topLeft);
    }
    ScreenPlacement::keepOnScreen(this);
}

void CentredDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
