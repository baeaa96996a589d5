/*
 * Fills one preferences page and keeps AppSettings in step with it. The constructor places the
 * controls and wires their change signals to handlers, then open() copies the stored values in
 * with those signals blocked. From then on an edit goes from control to handler to m_settings at
 * once, with no apply step. "Set Defaults" writes to the controls as well, so its values take the
 * same path.
 */
#include "gui/prefswin/PrefsStartupPage.h"

#include "core/app/AppSettings.h"
#include "gui/prefswin/PrefsControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

using namespace PrefsControls;

PrefsStartupPage::PrefsStartupPage(QWidget* page, AppSettings& settings)
    : QObject(page)
    , m_settings(settings)
{
    marker(page, "StartupBottom", QStringLiteral("StatupBottom"), -1, 257, 596);
    m_checkVersion = checkBox(page, "DefaultCheckOnStartup", tr("Check for version on startup"), 35, 188, 266);
    label(page, "StaticText16", tr("Automatically Check for New Version"), 20, 162, 266, 20, true);
    label(page, "StaticText5", tr("Set to 0 minutes to disable the auto lock feature."), 120, 130, 358, 20, false, 11);
    label(page, "StaticText6", tr("minutes of inactivity."), 187, 101, 144, 20);
    label(page, "StaticText7", tr("Lock after"), 35, 101, 73, 20);
    m_unlock = checkBox(page, "UnlockOnStartup", tr("Unlock on startup"), 35, 69, 160);
    m_minutes = digitField(page, "MinutesToLock", 3, 120, 100, 53);
    m_minutes->setAccessibleName(tr("Lock after this many minutes of inactivity"));
    label(page, "StaticText8", tr("Lock Settings"), 20, 41, 193, 20, true);
    QPushButton* defaults = button(page, "PushButton4", tr("Set Defaults"), 236, 220, 119);
    QWidget::setTabOrder(m_checkVersion, m_unlock);
    QWidget::setTabOrder(m_unlock, m_minutes);
    QWidget::setTabOrder(m_minutes, defaults);

    connect(m_unlock, &QCheckBox::toggled, this, &PrefsStartupPage::UnlockOnStartup_Action);
    connect(m_minutes, &QLineEdit::textChanged, this, &PrefsStartupPage::MinutesToLock_TextChange);
    connect(m_checkVersion, &QCheckBox::toggled, this, &PrefsStartupPage::DefaultCheckOnStartup_Action);
    connect(defaults, &QPushButton::clicked, this, &PrefsStartupPage::PushButton4_Action);
    // Comes last because open() uses all three controls, so each must exist by now.
    open();
}

void PrefsStartupPage::open()
{
    // Showing a setting stores nothing: a value the field cannot hold shows
    // clamped and stays stored as it was until the user edits it.
    const QSignalBlocker unlock(m_unlock);
    const QSignalBlocker minutes(m_minutes);
    const QSignalBlocker checkVersion(m_checkVersion);
    m_unlock->setChecked(m_settings.UnlockOnStartup);
    // The 3 repeats the one given to digitField for this field; change both together.
    m_minutes->setText(fittedDigits(m_settings.MinutesToLock, 3));
    m_checkVersion->setChecked(m_settings.DefaultCheckOnStartup);
}

void PrefsStartupPage::UnlockOnStartup_Action(bool checked)
{
    m_settings.UnlockOnStartup = checked;
}

void PrefsStartupPage::MinutesToLock_TextChange()
{
    // textChanged fires at each keystroke, so typing 15 stores what digitsValue reads from "1"
    // before what it reads from "15".
    m_settings.MinutesToLock = digitsValue(m_minutes);
}

void PrefsStartupPage::DefaultCheckOnStartup_Action(bool checked)
{
    m_settings.DefaultCheckOnStartup = checked;
}

void PrefsStartupPage::PushButton4_Action()
{
    // The controls' own handlers store what changes.
    m_unlock->setChecked(false);
    // A control already at its default emits no change signal and stores nothing. 0 is the value
    // the page's own label gives for no auto lock.
    m_minutes->setText(QStringLiteral("0"));
    m_checkVersion->setChecked(true);
}
