#pragma once

#include <QPointer>
#include <QStringList>

class AttachmentListView;
class EdgeLocks;
class KnobCanvasObject;
class QuillmarControls;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QRadioButton;
class QTextEdit;
class QTimer;
class QToolButton;
class QTreeView;
class QWidget;
class SpellCheckEditField;

// The main window's controls as designed, each carrying its name as
// objectName. Built once with the window; no control is added or removed
// later. Places are the design places; the pane layout moves them.
struct MainWindowControls
{
    QWidget* BackBoxForMac = nullptr;
    QTextEdit* PrintField = nullptr;
    QLineEdit* DefaultFontTextField = nullptr;
    QTextEdit* theNotesBuffer = nullptr;
    KnobCanvasObject* LeftThumbCanvas = nullptr;
    KnobCanvasObject* MiddleThumbCanvas = nullptr;
    QTreeView* CategoryTable = nullptr;
    QTreeView* TitleTable = nullptr;
    QTreeView* DetailsTable = nullptr;
    QTimer* LockTimer = nullptr;
    QWidget* LockCautionCanvas = nullptr;
    QLabel* displayDateWhite = nullptr;
    QLabel* displayDateBlack = nullptr;
    QRadioButton* theStatus2 = nullptr;
    QRadioButton* theStatus1 = nullptr;
    QRadioButton* theStatus0 = nullptr;
    QWidget* BottomBar = nullptr;
    QProgressBar* LoadBar = nullptr;
    QuillmarControls* TopControls = nullptr;
    QTimer* TCPSockTimer = nullptr;
    QTimer* SearchTimer = nullptr;
    QLabel* StaticText3 = nullptr;
    QLabel* StaticText2 = nullptr;
    QLabel* StaticText1 = nullptr;
    QLineEdit* theTitleDisplay = nullptr;
    QLineEdit* theCategoryDisplay = nullptr;
    QLabel* theCreatedDisplay = nullptr;
    QLabel* theCreatedLabel = nullptr;
    QLabel* previewPanePath = nullptr;
    QLabel* theKeyword = nullptr;
    QLabel* theDateCreated = nullptr;
    QMenu* AttCM = nullptr;
    QWidget* KnobCanvasAttNotes = nullptr;
    QWidget* theFlaggedCanvas = nullptr;
    QWidget* theEncryptedCanvas = nullptr;
    QTimer* TableNavTimerClear = nullptr;
    QTimer* SaveNoteFieldTimer = nullptr;
    QWidget* AttCanvas = nullptr;
    QToolButton* AttDisclosure = nullptr;
    QLabel* AttLabelBlack = nullptr;
    AttachmentListView* AttListBox = nullptr;
    QWidget* NotesCanvas = nullptr;
    QToolButton* NotesDisclosure = nullptr;
    QLabel* NotesLabelBlack = nullptr;
    SpellCheckEditField* theNotes = nullptr;
    QWidget* TodoCanvas = nullptr;
    QToolButton* ToDoDisclosure = nullptr;
    QLabel* ToDoLabelBlack = nullptr;
    QComboBox* SortPopup = nullptr;
    QCheckBox* ToDoView = nullptr;
    QTreeView* ToDoListBox = nullptr;
    QTextEdit* ToDoDisplayField = nullptr;
    QWidget* KnobCanvasToDoElements = nullptr;
    QWidget* KnobCanvasNotesToDo = nullptr;

    // Builds every control on content (the window's area below its menu bar)
    // in design order; the window's parts connect to their events.
    void CreateControls(QWidget* content, QObject* owner);

private:
    void _CreateControls0(QWidget* content, QObject* owner);
    void _CreateControls1(QWidget* content, QObject* owner);
    void setTabOrder() const;
};
