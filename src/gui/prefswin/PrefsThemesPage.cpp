#include "gui/prefswin/PrefsThemesPage.h"

#include "core/app/AppSettings.h"
#include "core/app/WindowThemeObject.h"
#include "gui/prefswin/PrefsControls.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace PrefsControls;

PrefsThemesPage::PrefsThemesPage(QWidget* page, const AppSettings& settings)
    : QObject(page)
{
    label(page, "StaticText15", tr("Window Themes"), 20, 41, 193, 20, true);
    label(page, "StaticText14", tr("Theme Name"), 33, 70, 95, 20);
    m_theme = popUp(page, "ThemeName", 140, 69, 279);
    const WindowThemeObject* current = WindowThemeObject::GetTheme(settings, QString());
    addRowsSilently(m_theme, { current ? current->Name : settings.WindowTheme });
    m_theme->setCurrentIndex(0);
    m_theme->setEnabled(false);
    QPushButton* defaults = button(page, "PushButton6", tr("Set Defaults"), 238, 371, 119);
    defaults->setEnabled(false);
    marker(page, "ThemesBottom", QStringLiteral("ThemesBottom"), 4, 589, 596);
}
