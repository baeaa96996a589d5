/*
 * Declares the object that ties a digit field and a sort pop-up to settings it holds by reference,
 * which therefore must outlive it.
 */
#pragma once

#include <QObject>

struct AppSettings;
class QComboBox;
class QLineEdit;
class QWidget;

// Page 3: the History menu's order and the history's length.
class PrefsHistoryPage : public QObject
{
    Q_OBJECT

public:
    PrefsHistoryPage(QWidget* page, AppSettings& settings);

    void DefaultHistoryMax_TextChange();
    void DefaultHistoryMenuSort_Change(int row);
    void PushButton5_Action();

private:
    AppSettings& m_settings;
    QLineEdit* m_max = nullptr;
    QComboBox* m_sort = nullptr;
};
