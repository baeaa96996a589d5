#include "gui/mainwin/MainWindowFrame.h"

#include "core/ui/resources/WindowThemeObject.h"
#include "gui/app/App.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/windows/ControlEvents.h"

#include <QWidget>

#include <utility>

MainWindowFrame::MainWindowFrame(MainWindowControls& controls, App& app, ControlEvents& events)
    : m_controls(controls)
    , m_app(app)
{
    events.setHandler(QStringLiteral("BackBoxForMac_Open"), [this](const QVariantList&, QEvent*) {
        BackBoxForMac_Open();
        return false;
    });
    events.setHandler(QStringLiteral("DefaultFontTextField_Open"), [this](const QVariantList&, QEvent*) {
        DefaultFontTextField_Open();
        return false;
    });
}

void MainWindowFrame::BackBoxForMac_Open()
{
    // An empty name is the current theme, or the standard one when none is set.
    const WindowThemeObject* theme = WindowThemeObject::GetTheme(std::as_const(m_app), QString());
    if (!theme) {
        return; // no themes at all: the box keeps its white
    }
    QPalette palette = m_controls.BackBoxForMac->palette();
    palette.setColor(QPalette::Window, theme->WindowBackColor);
    m_controls.BackBoxForMac->setPalette(palette);
}
