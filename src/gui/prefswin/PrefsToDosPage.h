#pragma once

#include <QObject>

struct AppSettings;
class QCheckBox;
class QComboBox;
class QWidget;

// Page 7: which to-dos the lists show, and the to-do rows' hover text.
class PrefsToDosPage : public QObject
{
    Q_OBJECT

public:
    PrefsToDosPage(QWidget* page, AppSettings& settings);

    void DefaultToDoShow_Change(int row);
    void CheckBox1_Action(bool checked);

private:
    AppSettings& m_settings;
    QComboBox* m_show = nullptr;
    QCheckBox* m_helpTag = nullptr;
};
