#pragma once

// Whole types, so code that lays the window out can size these.
#include "gui/attachments/AttachmentListView.h"
#include "gui/notewin/ComboContainer.h"
#include "gui/ui/controls/SearchFieldContainer.h"

#include <QStringList>

class EdgeLocks;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QRadioButton;
class QTextEdit;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QWidget;
class SpellCheckEditField;

// The 64 controls of a note window, built once at construction at their
// design places, each carrying its name as objectName. The ones the window's
// own code works with are held here; the to-do pane's are hidden shells that
// the window finds by name when the pane comes.
struct NoteWindowControls
{
    // Builds every control in creation order: widgets into content, the
    // toolbar, the timers and the contextual menu into window.
    void CreateControls(QWidget* content, QMainWindow* window);

    // Every control's name, in creation order.
    static QStringList names();

    // Header.
    QLabel* StaticText3 = nullptr;
    QComboBox* theCategory = nullptr;
    QLabel* StaticText1 = nullptr;
    QComboBox* theTitle = nullptr;
    QLabel* StaticText2 = nullptr;
    QRadioButton* theStatus0 = nullptr;
    QRadioButton* theStatus1 = nullptr;
    QRadioButton* theStatus2 = nullptr;
    QCheckBox* theFlagged = nullptr;
    QCheckBox* theEncryption = nullptr;
    QLabel* HeaderInfo = nullptr;
    QLabel* theDateCreated = nullptr;
    QLabel* displayDateBlack = nullptr;
    QToolButton* ToggleHeaderBtn = nullptr;

    // Attachment section.
    QToolButton* AttDisclosure = nullptr;
    QLabel* AttLabelBlack = nullptr;
    AttachmentListView* AttListBox = nullptr;
    QMenu* AttCM = nullptr;
    QWidget* KnobCanvas = nullptr;

    // Note text and the bottom edge.
    SpellCheckEditField* theNotes = nullptr;
    SearchFieldContainer* SearchFieldContainer1 = nullptr;
    QComboBox* theKeyword = nullptr;
    QLabel* currentFontSizeStyle = nullptr;

    QToolBar* NoteWinToolBar1 = nullptr;

    // To-do pane (the rest are found by name).
    QFrame* SepBar = nullptr;
    QWidget* KnobCanvas1 = nullptr;

    // Hidden work fields and timers.
    QTextEdit* PrintField = nullptr;
    QTextEdit* theNotesBuffer = nullptr;
    ComboContainer* theKeywordOld = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* TypingInNotesFieldTimer = nullptr;
    QTimer* ToDoListBoxSortTimer = nullptr;

    EdgeLocks* locks = nullptr;
};
