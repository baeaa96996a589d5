#pragma once

#include <QObject>

class App;
class PrefsWindowHost;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

// Page 6: the notes home folder, which "Set Folder" moves the program to, and
// the folder File > Update Pages fills with linked pages, with its scope.
class PrefsFoldersPage : public QObject
{
    Q_OBJECT

public:
    PrefsFoldersPage(QWidget* page, App& app, PrefsWindowHost& host);

    // The red notice in place of the explanation while the index loads.
    static QString loadingNotice();
    // Shown once the settings name the chosen folder, before its index is rebuilt.
    // Shown each time the page is: "Set Folder" is offered only while the index is not loading.
    void showLoadingState(bool loading);

    void PushButton1_Action();
    void PushButton2_Action();
    void DefaultiPodSyncOption1_Action(bool checked);
    void DefaultiPodSyncOption2_Action(bool checked);

    // Set once "Set Folder" has moved the program to another folder.
    bool isChangedDefaultPath = false;

private:
    QString chosenHomeFolder(const QString& previous);
    void refuse(const QString& message);

    App& m_app;
    PrefsWindowHost& m_host;
    QLabel* m_explanation = nullptr;
    QLabel* m_alert = nullptr;
    QLabel* m_path = nullptr;
    QPushButton* m_setFolder = nullptr;
    QLabel* m_pagesPath = nullptr;
    QRadioButton* m_all = nullptr;
    QRadioButton* m_open = nullptr;
};
