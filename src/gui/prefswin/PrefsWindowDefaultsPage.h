#pragma once

#include <QObject>
#include <QStringList>

struct AppSettings;
class PrefsWindowHost;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;

// Page 5: the note text's font and size, where stamps go, attaching copies,
// the note window's toolbar and header, and the automatic attachments field.
class PrefsWindowDefaultsPage : public QObject
{
    Q_OBJECT

public:
    PrefsWindowDefaultsPage(QWidget* page, AppSettings& settings, const QStringList& fontList, PrefsWindowHost& host);

    void DefaultNoteFontSize_TextChange();
    void DefaultNoteFont_Change(int row);
    void TDS_After_Action(bool checked);
    void TDS_Before_Action(bool checked);
    void DefaultAttachACopy_Action(bool checked);
    void ShowToolbar_Action(bool checked);
    void ShowHeader_Action(bool checked);
    void DefaultAttachACopy1_Action(bool checked);
    void PushButton7_Action();

private:
    void open(const QStringList& fontList);
    // Field 1 or 2 of the stored "toolbar,header" state; a missing one is empty.
    QString stateField(int field) const;
    void storeToolbarHeaderState(bool toolbarShown, bool headerShown);

    AppSettings& m_settings;
    PrefsWindowHost& m_host;
    QLineEdit* m_size = nullptr;
    QComboBox* m_font = nullptr;
    QRadioButton* m_after = nullptr;
    QRadioButton* m_before = nullptr;
    QCheckBox* m_attachCopy = nullptr;
    QCheckBox* m_header = nullptr;
    QCheckBox* m_toolbar = nullptr;
    QCheckBox* m_autoAttachments = nullptr;
};
