#pragma once

#include <QObject>

struct AppSettings;
class QCheckBox;
class QWidget;

// Page 2: whether a search covers every status and looks in the selection first.
class PrefsSearchingPage : public QObject
{
    Q_OBJECT

public:
    PrefsSearchingPage(QWidget* page, AppSettings& settings);

    void AlwaysSearchAll_Action(bool checked);
    void SearchSelected_Action(bool checked);
    void PushButton3_Action();

private:
    AppSettings& m_settings;
    QCheckBox* m_searchAll = nullptr;
    QCheckBox* m_selectedFirst = nullptr;
};
