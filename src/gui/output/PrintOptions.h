#pragma once

#include "core/output/PrintSettings.h"

#include <QDialog>

class AppSettings;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;

// "Quillmar Print Options": the report tab ("Notes && To-Dos") and the to-do
// list tab ("To-Do List"), each with its options. Made anew for each print,
// filled from the last print's options; the print command presets it, runs
// it through the print dialogs seam and reads the chosen options. Choosing a
// to-do list font and leaving the size field store them in the settings at
// once, whatever the dialog's end. The close box is Cancel.
class PrintOptions : public QDialog
{
    Q_OBJECT

public:
    enum Tab
    {
        NotesTab = 0,
        ToDoListTab = 1,
    };

    PrintOptions(const PrintSettings& last,
                 AppSettings& settings,
                 const QStringList& fontList,
                 bool toDoView,
                 QWidget* parent = nullptr);

    // The print command's presets from the last options and the main
    // window: BreakForMulti only for two or more selected rows, the to-do
    // list tab and "Print To-Dos in Details Table" only in the to-do view.
    void preset(int selectedRows, bool toDoView);

    bool HitCancel = false;
    // The options as the controls hold them.
    PrintSettings chosen() const;
    // 0 the note report, 1 the to-do list.
    int printMode() const;

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ToDoFont_Change();

    const PrintSettings m_last;
    AppSettings& m_settings;
    QTabWidget* PrintTabPanel = nullptr;
    QCheckBox* BreakForMulti = nullptr;
    QCheckBox* IncludeAttachments = nullptr;
    QComboBox* ToDoOptions = nullptr;
    QWidget* StaticText2 = nullptr;
    QCheckBox* InclClosedToDos = nullptr;
    QRadioButton* PrintSelectedToDos = nullptr;
    QRadioButton* PrintAllToDos = nullptr;
    QComboBox* ToDoFont = nullptr;
    QLineEdit* ToDoSize = nullptr;
    QComboBox* ToDoGroupBy = nullptr;
};
