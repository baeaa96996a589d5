/*
 * Builds a note window's controls from one table, each row giving name, kind, design frame, locks,
 * first visibility, text and font. Creation walks the table once: a factory makes the widgets,
 * while timers, the menu and the toolbar are made on the window itself. Each object gets its row's
 * name, and only then are the struct's pointers filled by searching for those names. Settings the
 * table has no column for come last. The table and the lookups must therefore agree on names and
 * types.
 */
#include "gui/notewin/NoteWindowControls.h"

#include "gui/attachments/AttachmentListView.h"
#include "gui/notewin/NoteWinToolBar.h"
#include "gui/notewin/NoteWindowNames.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/controls/DateEditField.h"
#include "gui/ui/controls/EdgeLocks.h"
#include "gui/ui/resources/InterfacePictures.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace {

// Picks the class a row is built as. A new kind needs a case in makeWidget(), or its own branch in
// CreateControls() if it is no child of the content, because CreateControls() needs a widget back
// for all kinds but Timer, Menu and ToolBar.
enum class Kind
{
    Label,
    Combo,
    Notes,
    TextArea,
    List,
    AttList,
    Popup,
    Check,
    Radio,
    Bevel,
    Canvas,
    Knob,
    Rectangle,
    Disclosure,
    Timer,
    Menu,
    ToolBar,
    SearchField,
    KeywordCombo,
    DateField, // a shell until the alarm fields come
    DueDate, // the to-do's due date, a date entry field
};

// Bits or-ed together per row, so the values must stay distinct powers of two: L | T | B is 1 + 2
// + 8 = 11. Only R and B are tested when the controls are built; L and T describe what a Qt child
// does anyway, staying at a fixed offset from its parent's top left.
enum Lock
{
    L = 1,
    T = 2,
    R = 4,
    B = 8,
};

// Rows are filled by position, so a field added, dropped or moved here has to change in each row
// too.
struct Design
{
    const char* name;
    Kind kind;
    int left, top, width, height;
    int locks;
    bool shown;
    // Read for labels, check boxes, radio buttons and bevel buttons only; it has no effect on
    // other kinds.
    const char* text;
    qreal points; // 0: the system's size
    // Takes effect only with a size above 0, because the font is left alone otherwise.
    bool bold;
};

// The design, in creation order. theKeyword is 14 pixels high at design; our
// combo box needs 20, so it grows upwards and keeps its bottom edge, and it
// starts right of the find field, which it would otherwise cover.
// clang-format off
const Design s_design[] = {
    {"ToDoCalNameLabel1", Kind::Label, 207, 862, 67, 20, L | T, false, "Calendar", 11, true},
    {"ToDoDueDateLabel1", Kind::Label, 263, 830, 67, 20, L | T, false, "Due Date", 11, true},
    {"ToDoCompletedLabel1", Kind::Label, 229, 742, 67, 20, L | T, false, "Completed", 11, true},
    {"ToDoPriorityLabel1", Kind::Label, 229, 778, 67, 20, L | T, false, "Priority", 11, true},
    {"SepBar", Kind::Rectangle, 648, 304, 1, 42, L | T | B, false, "", 0, false},
    {"theCategory", Kind::Combo, 71, 14, 248, 20, L | T, true, "", 12, true},
    {"theTitle", Kind::Combo, 71, 40, 248, 20, L | T, true, "", 12, true},
    {"theNotes", Kind::Notes, 0, 118, 588, 398, L | T | B, true, "", 0, false},
    {"Timer1", Kind::Timer, 0, 0, 0, 0, 0, false, "", 0, false},
    {"StaticText1", Kind::Label, 9, 41, 68, 20, L | T, true, "Title", 12, false},
    {"StaticText2", Kind::Label, 9, 67, 68, 20, L | T, true, "Status", 12, false},
    {"theStatus0", Kind::Radio, 72, 66, 63, 20, L | T, true, "Open", 12, false},
    {"theStatus1", Kind::Radio, 142, 66, 63, 20, L | T, true, "Closed", 12, false},
    {"theStatus2", Kind::Radio, 216, 66, 63, 20, L | T, true, "Other", 12, false},
    {"theDateCreated", Kind::Label, 433, 67, 89, 20, L | T, false, "theCreationDate", 10, false},
    {"AttListBox", Kind::AttList, 0, 111, 547, 70, L | T, false, "", 12, false},
    {"AttDisclosure", Kind::Disclosure, 9, 90, 18, 18, L | T, true, "", 0, false},
    {"AttLabelBlack", Kind::Label, 30, 90, 119, 20, L | T, true, "Attachments", 12, false},
    {"PrintField", Kind::TextArea, 626, 39, 217, 73, L | T, false, "", 0, false},
    {"theEncryption", Kind::Check, 328, 41, 70, 20, L | T, true, "Encrypted", 10, false},
    {"theFlagged", Kind::Check, 328, 15, 70, 20, L | T, true, "Flagged", 10, false},
    {"theNotesBuffer", Kind::TextArea, 626, -20, 177, 49, L | T, false, "", 0, false},
    {"StaticText3", Kind::Label, 9, 15, 68, 20, L | T, true, "Category", 12, false},
    {"currentFontSizeStyle", Kind::Label, 355, 520, 207, 16, L | B, true, "", 10, false},
    {"SearchFieldContainer1", Kind::SearchField, 2, 506, 172, 21, L | T, true, "", 0, false},
    {"ToggleHeaderBtn", Kind::Bevel, 559, 90, 19, 15, L | T, true, "", 0, false},
    {"AttCM", Kind::Menu, 0, 0, 0, 0, 0, false, "", 0, false},
    {"HeaderInfo", Kind::Label, 408, 9, 100, 20, L | T, false, "HeaderInfo", 14, true},
    {"KnobCanvas1", Kind::Knob, 421, 694, 7, 7, L | T, false, "", 0, false},
    {"ToDoListBox", Kind::List, 275, 619, 296, 67, L | T, false, "", 12, false},
    {"SortPopup", Kind::Popup, 277, 591, 107, 20, L | T, false, "", 0, false},
    {"Remove", Kind::Bevel, 376, 955, 22, 22, L | T, false, "", 12, true},
    {"Add", Kind::Bevel, 334, 955, 22, 22, L | T, false, "", 12, true},
    {"ToDoDetailsButton", Kind::Bevel, 513, 1123, 58, 22, R | B, false, "Details", 12, false},
    {"FilterToDoListBox", Kind::Popup, 239, 955, 75, 22, L | T, false, "", 0, false},
    {"theKeywordOld", Kind::KeywordCombo, -9, 619, 158, 31, L | B, false, "", 0, false},
    {"NoteWinToolBar1", Kind::ToolBar, -229, -68, 1, 1, 0, true, "", 0, false},
    {"displayDateBlack", Kind::Label, 136, 90, 418, 20, L | T, true, "displayDateBlack", 10, false},
    {"ToDoDueDateLabel", Kind::Label, 275, 830, 67, 20, L | T, false, "Due Date", 11, true},
    {"ToDoDueDate", Kind::DueDate, 342, 810, 90, 40, L | T, false, "", 0, false},
    {"ToDoPriorityLabel", Kind::Label, 263, 778, 67, 20, L | T, false, "Priority", 11, true},
    {"ToDoStatus", Kind::Check, 328, 742, 100, 20, L | T, false, "", 11, false},
    {"ToDoString", Kind::TextArea, 287, 714, 275, 30, L | T, false, "", 12, true},
    {"ToDoDueDateCalendarBtn", Kind::Canvas, 444, 839, 5, 11, L | T, false, "", 0, false},
    {"ToDoPriority", Kind::Label, 317, 778, 67, 20, L | T, false, "Priority", 11, false},
    {"ToDoCompletedLabel", Kind::Label, 251, 742, 67, 20, L | T, false, "Completed", 11, true},
    {"ToDoLink", Kind::Check, 479, 945, 100, 20, L | T, false, "Link with iCal", 11, true},
    {"OLD_ToDoCalName", Kind::Popup, 546, 989, 126, 20, L | T, false, "", 11, false},
    {"ToDoAlarmLabel", Kind::Label, 480, 1022, 67, 20, L | T, false, "Alarm", 11, true},
    {"ToDoAlarmWhenLabel", Kind::Label, 479, 1045, 67, 20, L | T, false, "When", 11, true},
    {"ToDoAlarmDate", Kind::DateField, 536, 1045, 90, 40, L | T, false, "", 0, false},
    {"ToDoAlarm", Kind::Popup, 546, 1013, 126, 20, L | T, false, "", 11, false},
    {"ToDoAlarmTime", Kind::DateField, 646, 1045, 80, 40, L | T, false, "", 10, false},
    {"ToDoAlarmDateBtn", Kind::Bevel, 492, 1069, 16, 16, L | T, false, "", 0, false},
    {"ToDoAlarmWhen", Kind::Popup, 541, 1091, 126, 20, L | T, false, "", 11, false},
    {"ToDoCalNameBtn", Kind::Canvas, 405, 867, 5, 11, L | T, false, "", 0, false},
    {"ToDoCalNameLabel", Kind::Label, 239, 862, 67, 20, L | T, false, "Calendar", 11, true},
    {"ToDoCalName", Kind::Label, 312, 862, 80, 20, L | T, false, "None", 11, false},
    {"ToDoListBoxSortTimer", Kind::Timer, 0, 0, 0, 0, 0, false, "", 0, false},
    {"KnobCanvas", Kind::Knob, -30, 130, 7, 7, L | T, false, "", 0, false},
    {"ToDoPriorityBtn", Kind::Canvas, 425, 778, 5, 11, L | T, false, "", 0, false},
    {"ToDoView", Kind::Check, 421, 591, 125, 20, L | T, false, "Show Open Only", 12, false},
    {"theKeyword", Kind::Combo, 180, 515, 175, 20, L | B, true, "", 12, false},
    {"TypingInNotesFieldTimer", Kind::Timer, 0, 0, 0, 0, 0, false, "", 0, false},
};
// clang-format on

// A grip drawn as the picture "knob", its left edge at half the grip's width.
class KnobGrip : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // At the design width of 7 the integer division gives x = 3; once NoteWindowDivider
        // stretches the grip to a note width of 588, it gives 294.
        painter.drawPixmap(width() / 2, 0, InterfacePictures::picture(QStringLiteral("knob")));
    }
};

// Makes the widget for one row as a child of content, which thereby owns it. Geometry, font,
// visibility and name are left to CreateControls(). Null comes back for the kinds that belong to
// the window instead.
QWidget* makeWidget(const Design& d, QWidget* content)
{
    switch (d.kind) {
    case Kind::Label: {
        auto* label = new QLabel(QString::fromUtf8(d.text), content);
        return label;
    }
    case Kind::Combo: {
        auto* combo = new QComboBox(content);
        combo->setEditable(true);
        // Typed text stays in the edit line; by default, Return would add it to the drop-down
        // list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        return combo;
    }
    case Kind::Notes:
        return new SpellCheckEditField(content);
    case Kind::TextArea:
        return new QTextEdit(content);
    case Kind::List: {
        auto* list = new QTreeView(content);
        list->setRootIsDecorated(false);
        list->setHeaderHidden(true);
        list->setUniformRowHeights(true);
        list->setFrameShape(QFrame::NoFrame);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        return list;
    }
    case Kind::AttList:
        return new AttachmentListView(content);
    case Kind::Popup:
        return new QComboBox(content);
    case Kind::Check:
        return new QCheckBox(QString::fromUtf8(d.text), content);
    case Kind::Radio:
        return new QRadioButton(QString::fromUtf8(d.text), content);
    case Kind::Bevel: {
        auto* button = new QToolButton(content);
        button->setText(QString::fromUtf8(d.text));
        // A click leaves the keyboard focus where it was, such as in the note text.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        return button;
    }
    case Kind::Canvas:
        return new QWidget(content);
    case Kind::Knob:
        return new KnobGrip(content);
    case Kind::Rectangle: {
        auto* bar = new QFrame(content);
        // A child widget shows its parent's background unless it fills its own, so the grey set
        // below would not appear without this.
        bar->setAutoFillBackground(true);
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Window, QColor(127, 127, 127));
        bar->setPalette(palette);
        return bar;
    }
    case Kind::Disclosure: {
        auto* triangle = new QToolButton(content);
        triangle->setCheckable(true);
        triangle->setArrowType(Qt::RightArrow);
        triangle->setAutoRaise(true);
        triangle->setFocusPolicy(Qt::NoFocus);
        // Turns the arrow with the checked state. The triangle is also the connection's context
        // object, so the captured pointer cannot outlive it. Code that blocks the triangle's
        // signals has to set the arrow itself, as NoteWindowDivider::showTriangle() does.
        QObject::connect(triangle, &QToolButton::toggled, triangle, [triangle](bool open) {
            triangle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        });
        return triangle;
    }
    case Kind::SearchField:
        return new SearchFieldContainer(content);
    case Kind::KeywordCombo:
        return new ComboContainer(content);
    case Kind::DateField:
        return new QLineEdit(content);
    case Kind::DueDate:
        return new DateEditField(content);
    case Kind::Timer:
    case Kind::Menu:
    case Kind::ToolBar:
        break;
    }
    return nullptr;
}

} // namespace

// Reads the table alone, so it works before any control exists.
QStringList NoteWindowControls::names()
{
    QStringList list;
    for (const Design& d : s_design) {
        list.append(QString::fromUtf8(d.name));
    }
    return list;
}

// Runs in steps that depend on one another: size the content, build each row, fill the pointers,
// then set up single controls. The content must already sit below the window, because the pointers
// are found by searching the window's children, while most controls are children of the content.
void NoteWindowControls::CreateControls(QWidget* content, QMainWindow* window)
{
    // The edge locks keep the distances of the design size.
    content->resize(588, 547);
    // With the content at 588 by 547, theKeyword, at top 515 and 20 high, ends at 535 and so lies
    // 12 pixels above the bottom edge.
    locks = new EdgeLocks(content);
    for (const Design& d : s_design) {
        const QString name = QString::fromUtf8(d.name);
        QObject* made = nullptr;
        if (d.kind == Kind::Timer) {
            auto* timer = new QTimer(window);
            made = timer;
        } else if (d.kind == Kind::Menu) {
            made = new QMenu(window);
        } else if (d.kind == Kind::ToolBar) {
            auto* bar = new NoteWinToolBar(window);
            // The main window's own layout places the bar, so the position and size in its row
            // play no part.
            window->addToolBar(Qt::TopToolBarArea, bar);
            made = bar;
        } else {
            QWidget* widget = makeWidget(d, content);
            widget->setGeometry(d.left, d.top, d.width, d.height);
            if (d.points > 0) {
                // The design's sizes are points at 72 dots per inch, that is
                // pixels: so the texts fit the design's frames on any screen.
                QFont font = widget->font();
                font.setPixelSize(qRound(d.points));
                font.setBold(d.bold);
                widget->setFont(font);
            }
            // Also sets what isHidden() says at first, which NoteWindowDivider takes as the state
            // of the attachment section: AttListBox is built hidden, so the section starts closed
            // unless something shows it earlier.
            widget->setVisible(d.shown);
            Qt::Edges edges;
            // L and T are dropped here: L | T | B and L | B both come out as the bottom edge
            // alone, R | B as right and bottom, and L | T as no edge, which registers no lock.
            if (d.locks & R) {
                edges |= Qt::RightEdge;
            }
            if (d.locks & B) {
                edges |= Qt::BottomEdge;
            }
            // The arrangement places the note text and the style line itself.
            if (edges && d.kind != Kind::Notes && name != QLatin1String("currentFontSizeStyle")) {
                locks->lock(widget, edges);
            }
            made = widget;
        }
        made->setObjectName(name);
    }

    // T comes from the slot's type, so a match needs the right class as well as the right name; a
    // base class will do, as for NoteWinToolBar1, held as a QToolBar. A mismatch stops at the
    // assert; where asserts are compiled out, the slot stays null.
    const auto find = [window]<typename T>(T*& slot, const char* name) {
        slot = window->findChild<T*>(QString::fromUtf8(name));
        Q_ASSERT_X(slot, "NoteWindowControls", name);
    };
    find(StaticText3, "StaticText3");
    find(theCategory, "theCategory");
    find(StaticText1, "StaticText1");
    find(theTitle, "theTitle");
    find(StaticText2, "StaticText2");
    find(theStatus0, "theStatus0");
    find(theStatus1, "theStatus1");
    find(theStatus2, "theStatus2");
    find(theFlagged, "theFlagged");
    find(theEncryption, "theEncryption");
    find(HeaderInfo, "HeaderInfo");
    find(theDateCreated, "theDateCreated");
    find(displayDateBlack, "displayDateBlack");
    find(ToggleHeaderBtn, "ToggleHeaderBtn");
    find(AttDisclosure, "AttDisclosure");
    find(AttLabelBlack, "AttLabelBlack");
    find(AttListBox, "AttListBox");
    find(AttCM, "AttCM");
    // KnobGrip has no Q_OBJECT macro, so findChild() cannot look for it by its own class and it is
    // held as a plain QWidget.
    find(KnobCanvas, "KnobCanvas");
    find(theNotes, "theNotes");
    find(SearchFieldContainer1, "SearchFieldContainer1");
    find(theKeyword, "theKeyword");
    find(currentFontSizeStyle, "currentFontSizeStyle");
    find(NoteWinToolBar1, "NoteWinToolBar1");
    find(SepBar, "SepBar");
    find(KnobCanvas1, "KnobCanvas1");
    find(PrintField, "PrintField");
    find(theNotesBuffer, "theNotesBuffer");
    find(theKeywordOld, "theKeywordOld");
    find(Timer1, "Timer1");
    find(TypingInNotesFieldTimer, "TypingInNotesFieldTimer");
    find(ToDoListBoxSortTimer, "ToDoListBoxSortTimer");

    // One radio group for the status; none is selected at first.
    auto* statusGroup = new QButtonGroup(content);
    statusGroup->setObjectName(QStringLiteral("theStatusGroup"));
    // The ids follow the digit in the names. A button group is exclusive by default, and its
    // checkedId() is -1 until a button is selected.
    statusGroup->addButton(theStatus0, 0);
    statusGroup->addButton(theStatus1, 1);
    statusGroup->addButton(theStatus2, 2);

    HeaderInfo->setFont([f = HeaderInfo->font()]() mutable {
        f.setBold(true);
        return f;
    }());
    // The frame ends at 136 + 418 = 554, so right-aligned text stops 5 pixels short of
    // ToggleHeaderBtn at 559.
    displayDateBlack->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    currentFontSizeStyle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ToggleHeaderBtn->setIcon(QIcon(InterfacePictures::picture(QStringLiteral("up_triangle"))));
    window->findChild<QToolButton*>(QStringLiteral("Add"))
        ->setIcon(QIcon(InterfacePictures::picture(QStringLiteral("plus_sign"))));
    window->findChild<QToolButton*>(QStringLiteral("Remove"))
        ->setIcon(QIcon(InterfacePictures::picture(QStringLiteral("minus_sign"))));
    window->findChild<QToolButton*>(QStringLiteral("ToDoDetailsButton"))->setCheckable(true);
    KnobCanvas1->setCursor(Qt::SplitVCursor);

    theNotes->setTabChangesFocus(false);
    theNotes->setAcceptRichText(true);
    theNotes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The find field stays off until the window drives the find in its note.
    SearchFieldContainer1->setEnabled(false);
    theKeyword->setEditable(true);
    // The timers are only prepared here, not started. As single shots they fire once per start,
    // and a start while running begins the wait anew, so this one fires 1000 ms after the last of
    // several quick starts.
    TypingInNotesFieldTimer->setInterval(1000);
    TypingInNotesFieldTimer->setSingleShot(true);
    ToDoListBoxSortTimer->setInterval(200);
    ToDoListBoxSortTimer->setSingleShot(true);
    Timer1->setInterval(1);
    Timer1->setSingleShot(true);
    window->findChild<QTextEdit*>(QStringLiteral("ToDoString"))->setTabChangesFocus(true);
    // Is handed the struct itself, so it comes after the pointers are filled.
    NoteWindowNames::apply(*this);
}
