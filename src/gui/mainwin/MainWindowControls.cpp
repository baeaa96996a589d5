/*
 * Creates the main window's widgets, menu and timers at fixed design places and stores their
 * pointers in MainWindowControls. CreateControls() runs two building halves, then sets the tab
 * order and passes the filled struct to MainWindowNames. Each half drives a local Builder, whose
 * place() parents, names, positions and shows a widget, while its other helpers add the settings
 * of one kind of control. A canvas has to be built before its contents, because they find their
 * parent by name in the Builder's table. The second half starts with an empty table and refills it
 * from the canvases the first one made.
 */
#include "gui/mainwin/MainWindowControls.h"

#include "gui/attachments/AttachmentListView.h"
#include "gui/browser/DetailsTreeView.h"
#include "gui/mainwin/MainWindowNames.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/controls/EdgeLocks.h"
#include "gui/ui/controls/KnobCanvasObject.h"
#include "gui/ui/controls/QuillmarControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

namespace {

// An enum of its own, not a plain bool, so that the shown and usable arguments, which stand side
// by side, cannot be swapped without a compile error.
enum Shown : bool
{
    Hidden = false,
    Visible = true,
};

// Being unscoped, it still converts to bool, so place() can pass it straight to setEnabled().
enum Usable : bool
{
    Disabled = false,
    Enabled = true,
};

// Puts one control at its design place.
struct Builder
{
    // The parent of every control that names no canvas.
    QWidget* content;
    // The parent of the timers, which are deleted with it.
    QObject* owner;
    // Filled by canvas() under the canvas's objectName, and read by place() through its inside
    // argument.
    QHash<QString, QWidget*> canvases;
    QHash<QWidget*, EdgeLocks*> locks;

    // All design places are window coordinates. AttListBox at (845, 52) inside AttCanvas at (845,
    // 32) lands at (0, 20) within the canvas. The canvas's pos() is relative to its own parent, so
    // this works only for canvases that lie directly on content. The widget comes back with its
    // own type, so callers need no cast.
    template <class W>
    W* place(W* w,
             const char* name,
             QRect design,
             Shown shown,
             Usable usable,
             const char* inside = nullptr,
             Qt::Edges lockedEdges = {})
    {
        // A canvas name that is not in the table gives null, which the assert below stops in debug
        // builds.
        QWidget* parent = inside ? canvases.value(QString::fromLatin1(inside)) : content;
        Q_ASSERT(parent);
        w->setParent(parent);
        w->setObjectName(QString::fromLatin1(name));
        // Places inside a canvas are designed in window coordinates too.
        w->setGeometry(inside ? design.translated(-parent->pos()) : design);
        // Has to follow setParent(), which hides the widget. A control set to Visible then appears
        // together with its parent, while a Hidden one stays hidden when the window is shown.
        w->setHidden(!shown);
        w->setEnabled(usable);
        // A child already keeps its distance from the parent's left and top edges, so only a right
        // or bottom lock needs work when the parent is resized.
        if (lockedEdges & (Qt::RightEdge | Qt::BottomEdge)) {
            // A reference into the hash, so the object assigned below is stored for the next child
            // of the same parent.
            EdgeLocks*& edgeLocks = locks[parent];
            if (!edgeLocks) {
                edgeLocks = new EdgeLocks(parent);
            }
            edgeLocks->lock(w, lockedEdges);
        }
        return w;
    }

    QWidget* canvas(const char* name, QRect design, Shown shown, const char* inside = nullptr)
    {
        auto* w = place(new QWidget, name, design, shown, Enabled, inside);
        w->setFocusPolicy(Qt::NoFocus);
        // The canvas paints no background of its own, so what lies behind it shows through.
        w->setAutoFillBackground(false);
        // From here on other controls can be placed inside this canvas by its name.
        canvases.insert(w->objectName(), w);
        return w;
    }

    QLabel* label(const char* name,
                  QRect design,
                  const char* text,
                  int pixelSize,
                  Shown shown,
                  Usable usable = Enabled,
                  const char* inside = nullptr,
                  bool bold = false)
    {
        auto* w = place(new QLabel(QString::fromLatin1(text)), name, design, shown, usable, inside);
        setFont(w, pixelSize, bold);
        return w;
    }

    // Takes a finished widget rather than making one, so a subclass such as SpellCheckEditField
    // can be set up here too.
    QTextEdit* textArea(QTextEdit* w,
                        const char* name,
                        QRect design,
                        Shown shown,
                        Usable usable,
                        bool border,
                        bool scrollBar,
                        const char* inside = nullptr,
                        Qt::Edges lockedEdges = {})
    {
        place(w, name, design, shown, usable, inside, lockedEdges);
        w->setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
        w->setVerticalScrollBarPolicy(scrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return w;
    }

    // V lets a caller ask for a subclass of QTreeView; one that brings its own model keeps it.
    template <class V = QTreeView>
    V* list(const char* name,
            QRect design,
            Shown shown,
            int columns,
            bool heading,
            bool border,
            QAbstractItemView::SelectionMode selection,
            int pixelSize,
            const char* inside = nullptr,
            Qt::Edges lockedEdges = {})
    {
        auto* view = new V;
        // A list without a model of its own (the browser's and the to-dos' get
        // theirs later) shows an empty one of its columns.
        if (!view->model()) {
            // The view is its parent, because setModel() takes no ownership. When a real model
            // replaces it, it stays until the view is deleted.
            auto* empty = new QStandardItemModel(0, columns, view);
            empty->setHorizontalHeaderLabels(QStringList(columns, QString()));
            view->setModel(empty);
        }
        view->setRootIsDecorated(false);
        // Lets Qt measure one row for all, which is right only while every row has the same
        // height.
        view->setUniformRowHeights(true);
        view->setHeaderHidden(!heading);
        view->setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
        view->setSelectionMode(selection);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        if (pixelSize > 0) {
            setFont(view, pixelSize, false);
        }
        return place(view, name, design, shown, Enabled, inside, lockedEdges);
    }

    // The period is in milliseconds. A timer that does not repeat fires once for each start, so
    // its user has to start it again.
    QTimer* timer(const char* name, int period, bool repeating, bool running)
    {
        auto* t = new QTimer(owner);
        t->setObjectName(QString::fromLatin1(name));
        t->setInterval(period);
        t->setSingleShot(!repeating);
        if (running) {
            t->start();
        }
        return t;
    }

    QRadioButton* radio(const char* name, QRect design, const char* caption)
    {
        auto* w = place(new QRadioButton(QString::fromLatin1(caption)), name, design, Visible, Enabled);
        // Keeps a click on a status from taking the keyboard focus away from the list or text in
        // use.
        w->setFocusPolicy(Qt::NoFocus);
        setFont(w, 12, false);
        return w;
    }

    QToolButton* disclosure(const char* name, QRect design, Usable usable, const char* inside)
    {
        auto* w = place(new QToolButton, name, design, Visible, usable, inside);
        // Matches the unchecked state the button starts in. After that the toggled signal, which
        // setChecked() in code sends as well, keeps arrow and state in step.
        w->setArrowType(Qt::RightArrow);
        w->setCheckable(true);
        w->setAutoRaise(true);
        w->setFocusPolicy(Qt::NoFocus);
        // A triangle, not a button: no frame when it is checked.
        w->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
        // The triangle points down while its section is open.
        QObject::connect(
            w, &QToolButton::toggled, w, [w](bool open) { w->setArrowType(open ? Qt::DownArrow : Qt::RightArrow); });
        return w;
    }

    QLineEdit* headerField(const char* name, QRect design, const char* text)
    {
        auto* w = place(new QLineEdit(QString::fromLatin1(text)), name, design, Visible, Enabled);
        // Read-only rather than a label, so the text can still be selected and copied.
        w->setReadOnly(true);
        w->setFrame(false);
        // Shows the start of a text that is too long for the field.
        w->setCursorPosition(0);
        // Takes focus by click only, which leaves the field out of the Tab order.
        w->setFocusPolicy(Qt::ClickFocus);
        setFont(w, 12, true);
        return w;
    }

    // Static, so the building halves can also use it on controls they place directly. Changing a
    // copy of the widget's font keeps its family.
    static void setFont(QWidget* w, int pixelSize, bool bold)
    {
        // The design's sizes were points on a 72-dpi screen: as pixels they fit
        // the 20-pixel rows they were drawn for.
        QFont font = w->font();
        font.setPixelSize(pixelSize);
        font.setBold(bold);
        w->setFont(font);
    }

    static void setTextColor(QLabel* w, const QColor& color)
    {
        QPalette palette = w->palette();
        // WindowText is the palette role a QLabel draws its text with.
        palette.setColor(QPalette::WindowText, color);
        w->setPalette(palette);
    }
};

} // namespace

// Meant to run once: a second call would build another set of controls and overwrite these
// pointers. The order matters, as the second half uses canvases from the first, and the last two
// steps use controls from both.
void MainWindowControls::CreateControls(QWidget* content, QObject* owner)
{
    _CreateControls0(content, owner);
    _CreateControls1(content, owner);
    setTabOrder();
    MainWindowNames::apply(*this);
}

// clang-format off
void MainWindowControls::_CreateControls0(QWidget* content, QObject* owner)
{
    Builder b{content, owner, {}, {}};
    BackBoxForMac = b.place(new QWidget, "BackBoxForMac", {375, 538, 25, 22}, Hidden, Disabled);
    // Without this a plain child widget does not paint the Window colour set below.
    BackBoxForMac->setAutoFillBackground(true);
    {
        QPalette white = BackBoxForMac->palette();
        white.setColor(QPalette::Window, Qt::white);
        BackBoxForMac->setPalette(white);
    }
    PrintField = b.textArea(new QTextEdit, "PrintField", {375, 606, 20, 73}, Hidden, Enabled, true, true);
    DefaultFontTextField = b.place(new QLineEdit, "DefaultFontTextField", {375, 572, 20, 22}, Hidden, Disabled);
    DefaultFontTextField->setFrame(false);
    theNotesBuffer = b.textArea(new QTextEdit, "theNotesBuffer", {375, 691, 20, 79}, Hidden, Enabled, false, false);
    // The casts give the list a single element type, which the loop needs to deduce it.
    for (QWidget* hidden : {static_cast<QWidget*>(PrintField), static_cast<QWidget*>(DefaultFontTextField),
                            static_cast<QWidget*>(theNotesBuffer)}) {
        hidden->setFocusPolicy(Qt::NoFocus);
    }
    LeftThumbCanvas = b.place(new KnobCanvasObject, "LeftThumbCanvas", {304, 12, 12, 471}, Visible, Enabled);
    MiddleThumbCanvas = b.place(new KnobCanvasObject, "MiddleThumbCanvas", {318, 259, 448, 8}, Visible, Enabled);
    CategoryTable = b.list("CategoryTable", {317, 86, 226, 173}, Visible, 1, true, false, QAbstractItemView::SingleSelection, 12);
    TitleTable = b.list("TitleTable", {546, 86, 226, 174}, Visible, 1, true, false, QAbstractItemView::SingleSelection, 12);
    // Extended selection lets several rows be picked at once, which the commands that change many
    // notes build on.
    DetailsTable = b.list<DetailsTreeView>("DetailsTable", {317, 267, 455, 216}, Visible, 1, true, true, QAbstractItemView::ExtendedSelection, 12);
    DetailsTable->setDragEnabled(true);
    DetailsTable->header()->setSectionsMovable(false);
    // The only timer that is already running when the controls are built; it ticks every second.
    LockTimer = b.timer("LockTimer", 1000, true, true);
    LockCautionCanvas = b.canvas("LockCautionCanvas", {456, 591, 17, 17}, Hidden);
    // Like several fields below, it starts with its own name as text, so that name is what shows
    // until a real value is set.
    displayDateWhite = b.label("displayDateWhite", {25, 577, 264, 20}, "displayDateWhite", 10, Visible);
    displayDateWhite->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Builder::setTextColor(displayDateWhite, Qt::white);
    displayDateBlack = b.label("displayDateBlack", {14, 593, 264, 20}, "displayDateBlack", 10, Visible);
    displayDateBlack->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // Built from 2 down to 0, but the x places 94, 152 and 215 show them as Open, Closed, Other.
    // They share a parent, so Qt lets only one be checked at a time.
    theStatus2 = b.radio("theStatus2", {215, 87, 54, 20}, "Other");
    theStatus1 = b.radio("theStatus1", {152, 87, 60, 20}, "Closed");
    theStatus0 = b.radio("theStatus0", {94, 87, 55, 20}, "Open");
    BottomBar = b.canvas("BottomBar", {560, 526, 100, 20}, Visible);
    LoadBar = b.place(new QProgressBar, "LoadBar", {672, 526, 100, 20}, Hidden, Enabled);
    // A range from 0 to 0 makes QProgressBar show a busy animation instead of a share done.
    LoadBar->setRange(0, 0);
    LoadBar->setValue(0);
    LoadBar->setTextVisible(false);
    TopControls = b.place(new QuillmarControls, "TopControls", {317, 6, 463, 54}, Visible, Enabled);
    TCPSockTimer = b.timer("TCPSockTimer", 30000, false, false);
    SearchTimer = b.timer("SearchTimer", 500, false, false);
    StaticText3 = b.label("StaticText3", {26, 88, 68, 20}, "Status:", 12, Visible);
    StaticText2 = b.label("StaticText2", {26, 56, 68, 20}, "Title:", 12, Visible);
    StaticText1 = b.label("StaticText1", {26, 8, 68, 20}, "Category:", 12, Visible);
    theTitleDisplay = b.headerField("theTitleDisplay", {94, 55, 100, 20}, "theTitleDisplay");
    theCategoryDisplay = b.headerField("theCategoryDisplay", {94, 6, 100, 20}, "theCategoryDisplay");
    theCreatedDisplay = b.label("theCreatedDisplay", {94, 75, 100, 20}, "theCreatedDisplay", 12, Visible);
    theCreatedLabel = b.label("theCreatedLabel", {26, 75, 68, 20}, "Created:", 12, Visible);
    previewPanePath = b.label("previewPanePath", {113, 609, 89, 20}, "previewPanePath", 10, Hidden);
    theKeyword = b.label("theKeyword", {113, 561, 89, 20}, "theKeyword", 10, Hidden);
    theDateCreated = b.label("theDateCreated", {102, 538, 89, 20}, "theCreationDate", 10, Hidden);
    // Made without the Builder, as a menu has no design place; it still gets an objectName like
    // the others.
    AttCM = new QMenu(content);
    AttCM->setObjectName(QStringLiteral("AttCM"));
    KnobCanvasAttNotes = b.canvas("KnobCanvasAttNotes", {1234, 138, 53, 8}, Hidden);
    theFlaggedCanvas = b.canvas("theFlaggedCanvas", {284, 8, 12, 12}, Hidden);
    theEncryptedCanvas = b.canvas("theEncryptedCanvas", {260, 8, 9, 12}, Hidden);
    TableNavTimerClear = b.timer("TableNavTimerClear", 750, false, false);
    SaveNoteFieldTimer = b.timer("SaveNoteFieldTimer", 5000, false, false);
    // Comes before the triangle, label and list that are placed inside it by name. The notes and
    // to-do sections follow the same order.
    AttCanvas = b.canvas("AttCanvas", {845, 32, 364, 98}, Visible);
    AttDisclosure = b.disclosure("AttDisclosure", {848, 32, 18, 18}, Enabled, "AttCanvas");
    AttLabelBlack = b.label("AttLabelBlack", {862, 32, 100, 20}, "Attachments", 12, Visible, Enabled, "AttCanvas", true);
    // Hidden to match its unchecked triangle, and locked to all four edges so that it follows the
    // canvas's size.
    AttListBox = b.list<AttachmentListView>("AttListBox", {845, 52, 364, 78}, Hidden, 1, false, true, QAbstractItemView::ExtendedSelection,
                        12, "AttCanvas", Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    AttListBox->setFocusPolicy(Qt::ClickFocus);
    AttListBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    AttListBox->setDragEnabled(true);
    NotesCanvas = b.canvas("NotesCanvas", {845, 138, 364, 279}, Visible);
    NotesDisclosure = b.disclosure("NotesDisclosure", {848, 138, 18, 18}, Enabled, "NotesCanvas");
    NotesLabelBlack = b.label("NotesLabelBlack", {862, 138, 100, 20}, "Notes", 12, Visible, Enabled, "NotesCanvas", true);
    // textArea() returns the base type; the cast is valid because the object passed in was just
    // made as a SpellCheckEditField.
    theNotes = static_cast<SpellCheckEditField*>(b.textArea(new SpellCheckEditField, "theNotes", {845, 158, 364, 259},
        Visible, Enabled, true, true, "NotesCanvas", Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge));
    theNotes->setFocusPolicy(Qt::StrongFocus);
    TodoCanvas = b.canvas("TodoCanvas", {845, 444, 364, 235}, Visible);
    // The triangle and its label both start disabled, so the section cannot be opened until they
    // are enabled.
    ToDoDisclosure = b.disclosure("ToDoDisclosure", {848, 444, 18, 18}, Disabled, "TodoCanvas");
    ToDoLabelBlack = b.label("ToDoLabelBlack", {862, 443, 100, 20}, "To-Dos", 12, Visible, Disabled, "TodoCanvas", true);
    SortPopup = b.place(new QComboBox, "SortPopup", {848, 463, 154, 20}, Hidden, Enabled, "TodoCanvas");
    SortPopup->setFocusPolicy(Qt::NoFocus);
    Builder::setFont(SortPopup, 12, false);
}

void MainWindowControls::_CreateControls1(QWidget* content, QObject* owner)
{
    Builder b{content, owner, {}, {}};
    // Only these three canvases are known to this half; a control meant for another one needs it
    // added here.
    for (QWidget* canvas : {AttCanvas, NotesCanvas, TodoCanvas}) {
        b.canvases.insert(canvas->objectName(), canvas);
    }
    ToDoView = b.place(new QCheckBox(QStringLiteral("Show Open Only")), "ToDoView", {1014, 463, 125, 20}, Hidden, Enabled,
                       "TodoCanvas");
    ToDoView->setFocusPolicy(Qt::NoFocus);
    Builder::setFont(ToDoView, 12, false);
    // The 13 columns have no visible headings. The bottom edge is left out of the locks, unlike
    // the text field below, which is locked on all four.
    ToDoListBox = b.list("ToDoListBox", {845, 495, 364, 70}, Hidden, 13, false, false, QAbstractItemView::ExtendedSelection, 0,
                         "TodoCanvas", Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
    ToDoListBox->setFocusPolicy(Qt::ClickFocus);
    ToDoListBox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ToDoDisplayField = b.textArea(new QTextEdit, "ToDoDisplayField", {845, 591, 364, 83}, Hidden, Disabled, false, false,
                                  "TodoCanvas", Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    // Set apart from the disabled state, so enabling the field later does not make it editable.
    ToDoDisplayField->setReadOnly(true);
    KnobCanvasToDoElements = b.canvas("KnobCanvasToDoElements", {1001, 577, 53, 8}, Hidden, "TodoCanvas");
    KnobCanvasNotesToDo = b.canvas("KnobCanvasNotesToDo", {1250, 431, 53, 6}, Hidden);
}
// clang-format on

void MainWindowControls::setTabOrder() const
{
    // StrongFocus accepts both Tab and a click; a widget that refuses Tab would be passed over in
    // the chain below.
    for (QWidget* list : { CategoryTable, TitleTable, DetailsTable }) {
        list->setFocusPolicy(Qt::StrongFocus);
    }
    // Each call puts the second widget right after the first, so the pairs have to be given in
    // chain order.
    QWidget::setTabOrder(CategoryTable, TitleTable);
    QWidget::setTabOrder(TitleTable, DetailsTable);
    QWidget::setTabOrder(DetailsTable, theNotes);
    // The strip's search field is a tab stop too, after the lists and the
    // text, so the category list stays the first focus.
    if (QWidget* search = TopControls->findChild<QWidget*>(QStringLiteral("SearchField"))) {
        // The field is looked up by objectName inside TopControls. If there is none, the chain set
        // here ends at theNotes.
        QWidget::setTabOrder(theNotes, search);
    }
}
