#pragma once

#include <QObject>

struct AppSettings;
class QCheckBox;
class QLineEdit;
class QWidget;

// Page 1: unlocking at start-up, the idle lock's minutes and the version check.
class PrefsStartupPage : public QObject
{
    Q_OBJECT

public:
    PrefsStartupPage(QWidget* page, AppSettings& settings);

    void UnlockOnStartup_Action(bool checked);
    void MinutesToLock_TextChange();
    void DefaultCheckOnStartup_Action(bool checked);
    void PushButton4_Action();

private:
    void open();

    AppSettings& m_settings;
    QCheckBox* m_unlock = nullptr;
    QLineEdit* m_minutes = nullptr;
    QCheckBox* m_checkVersion = nullptr;
};
