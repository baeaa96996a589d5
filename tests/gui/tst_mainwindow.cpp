/*
 * Builds the real main window for each test case and checks its design, its event wiring, its
 * state and its menu answers from the outside. A case makes a Fixture, then a MainWindow on the
 * fixture's App, finds controls by object name and compares them with tables of expected values.
 * Input goes in as Qt events or signals; results are read back from the window's state object,
 * from a counting handler placed in its ControlEventFilter, or from signal spies. The fixture has
 * to come first in each test, because the window is built on its App and must be destroyed before
 * it.
 */
#include "core/app/ScopedFlag.h"
#include "core/app/WindowThemeObject.h"
#include "gui/app/App.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/PreviewSearchMarks.h"
#include "gui/menus/MenuBar1.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "gui/windows/ControlEventFilter.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

namespace {

// The application the main window needs: menu bar and colour themes.
struct Fixture
{
    // The window under test holds on to this object, so a test declares the Fixture before the
    // MainWindow; locals are destroyed in reverse order, and the window goes first.
    App app;
    Fixture()
    {
        // Ownership of the menu bar passes to the App here. Tests reach it again through
        // app.menuBar().
        app.setMenuBar(std::make_unique<MenuBar1>());
        WindowThemeObject::SetDefaultThemes(app);
    }
};

// A window that shows no note, like the quick to-do window; it reaches the
// protected setters for the test.
class NoNoteWindow : public QuillmarWindow_SuperClass
{
public:
    using QuillmarWindow_SuperClass::QuillmarWindow_SuperClass;
    using QuillmarWindow_SuperClass::Set_CurrentFilePath;
    using QuillmarWindow_SuperClass::Set_isNoteDirty;
    using QuillmarWindow_SuperClass::Set_KillChangeEvent;
    using QuillmarWindow_SuperClass::Set_ModFieldNames;
    using QuillmarWindow_SuperClass::Set_theFlagged;
    Kind listedKind() const override { return Kind::Note; }
};

// The central widget is the origin for the design coordinates, so the menu bar and the window
// frame do not shift the expected places.
QWidget* content(MainWindow& main)
{
    return main.centralWidget();
}

// A control's place in the window's content coordinates.
QRect placeOf(MainWindow& main, QWidget* control)
{
    // mapTo() adds up the offsets of the parents between the control and the content, so nested
    // controls can be listed in the same coordinates as top-level ones. Example: theNotes sits at
    // (0, 20) in NotesCanvas, which sits at (845, 138), and so its listed place is (845, 158).
    return QRect(control->mapTo(content(main), QPoint(0, 0)), control->size());
}

// Takes the text from the first base class that matches. QAbstractButton covers the radio buttons,
// the check box and the tool buttons alike, and QTextEdit covers the notes field.
QString initialText(QObject* control)
{
    if (auto* label = qobject_cast<QLabel*>(control)) {
        return label->text();
    }
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        return line->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        return button->text();
    }
    if (auto* text = qobject_cast<QTextEdit*>(control)) {
        return text->toPlainText();
    }
    // Trees, canvases, bars and the combo box end here. A null QString compares equal to an empty
    // one, so their rows carry "" as the expected text.
    return QString();
}

using Event = ControlEventFilter::Event;

// What a test does to a control to raise one of its Qt events.
enum class Trigger
{
    // Sends the press alone, with no release after it.
    Press,
    Drag, // press, move with the button held, release
    Move,
    Key,
    Paint,
    Enter,
    Focus,
};

// A signal of a control, sent as a user would, and its handler's mark on the window.
enum class Signal
{
    StatusClicked,
    DisclosureClicked,
    HeaderTextChanged,
    NotesTextChanged,
    SearchTimerFired,
    TypeAheadTimerFired,
    ListSelectionChanged,
    HeadingClicked,
    SearchFieldKey,
    SearchFieldReturn,
};

} // namespace

// QTest::addColumn() and QFETCH pass these enums through the meta-type system, which has to know
// them. The macro specialises a Qt template and must stand at global scope, hence after the
// unnamed namespace has closed.
Q_DECLARE_METATYPE(Trigger)
Q_DECLARE_METATYPE(Event)
Q_DECLARE_METATYPE(Signal)

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots in the order declared here. A slot ending in _data fills a
    // table first, and the slot of the same name without the ending then runs once for each row.
    void inventory_data();
    void inventory();
    void tabOrderRunsThroughTheListsAndTheText();
    void silentControlsHaveNoHandlers();
    void eachControlEventReachesItsHandler_data();
    void eachControlEventReachesItsHandler();
    void eachControlSignalReachesItsHandler_data();
    void eachControlSignalReachesItsHandler();
    void eachKeyInTheAttachmentListIsRoutedOnce();
    void lockedChildrenFollowTheirCanvas();
    void windowDesign();
    void stateDefaults();
    void accessorGivesOneWindowAndNothingAfterTheClose();
    void backdropTakesTheThemeColour_data();
    void backdropTakesTheThemeColour();
    void settersChangeTheMainWindowOnly();
    void guardClearsTheFlagAtScopeEnd();
    void unansweredMenuItemsStayDisabled();
    void greyedStripElementsRaiseNothing();
    void flushWithoutAPreviewLetsCallersGoOn();
    void screenshot();
};

// One row for each control the window must have. A control that is added, moved, renamed or given
// another starting state needs its row changed here too.
void TestMainWindow::inventory_data()
{
    QTest::addColumn<QString>("className");
    // Position and size in the content's coordinates, also for a control that lies inside a
    // canvas.
    QTest::addColumn<QRect>("design");
    // The control's own hidden flag, not whether it can be seen: the window is never shown in this
    // test.
    QTest::addColumn<bool>("shown");
    // The effective state: isEnabled() is also false for a control whose parent is disabled.
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("text");

    // clang-format off
    const struct { const char* name; const char* cls; QRect r; bool shown; bool enabled; const char* text; } rows[] = {
        {"BackBoxForMac", "QWidget", {375, 538, 25, 22}, false, false, ""},
        {"PrintField", "QTextEdit", {375, 606, 20, 73}, false, true, ""},
        {"DefaultFontTextField", "QLineEdit", {375, 572, 20, 22}, false, false, ""},
        {"theNotesBuffer", "QTextEdit", {375, 691, 20, 79}, false, true, ""},
        {"LeftThumbCanvas", "KnobCanvasObject", {304, 12, 12, 471}, true, true, ""},
        {"MiddleThumbCanvas", "KnobCanvasObject", {318, 259, 448, 8}, true, true, ""},
        {"CategoryTable", "QTreeView", {317, 86, 226, 173}, true, true, ""},
        {"TitleTable", "QTreeView", {546, 86, 226, 174}, true, true, ""},
        {"DetailsTable", "QTreeView", {317, 267, 455, 216}, true, true, ""},
        {"LockCautionCanvas", "QWidget", {456, 591, 17, 17}, false, true, ""},
        {"displayDateWhite", "QLabel", {25, 577, 264, 20}, true, true, "displayDateWhite"},
        {"displayDateBlack", "QLabel", {14, 593, 264, 20}, true, true, "displayDateBlack"},
        {"theStatus2", "QRadioButton", {215, 87, 54, 20}, true, true, "Other"},
        {"theStatus1", "QRadioButton", {152, 87, 60, 20}, true, true, "Closed"},
        {"theStatus0", "QRadioButton", {94, 87, 55, 20}, true, true, "Open"},
        {"BottomBar", "QWidget", {560, 526, 100, 20}, true, true, ""},
        {"LoadBar", "QProgressBar", {672, 526, 100, 20}, false, true, ""},
        {"TopControls", "QuillmarControls", {317, 6, 463, 54}, true, true, ""},
        {"StaticText3", "QLabel", {26, 88, 68, 20}, true, true, "Status:"},
        {"StaticText2", "QLabel", {26, 56, 68, 20}, true, true, "Title:"},
        {"StaticText1", "QLabel", {26, 8, 68, 20}, true, true, "Category:"},
        {"theTitleDisplay", "QLineEdit", {94, 55, 100, 20}, true, true, "theTitleDisplay"},
        {"theCategoryDisplay", "QLineEdit", {94, 6, 100, 20}, true, true, "theCategoryDisplay"},
        {"theCreatedDisplay", "QLabel", {94, 75, 100, 20}, true, true, "theCreatedDisplay"},
        {"theCreatedLabel", "QLabel", {26, 75, 68, 20}, true, true, "Created:"},
        {"previewPanePath", "QLabel", {113, 609, 89, 20}, false, true, "previewPanePath"},
        {"theKeyword", "QLabel", {113, 561, 89, 20}, false, true, "theKeyword"},
        {"theDateCreated", "QLabel", {102, 538, 89, 20}, false, true, "theCreationDate"},
        {"KnobCanvasAttNotes", "QWidget", {1234, 138, 53, 8}, false, true, ""},
        {"theFlaggedCanvas", "QWidget", {284, 8, 12, 12}, false, true, ""},
        {"theEncryptedCanvas", "QWidget", {260, 8, 9, 12}, false, true, ""},
        {"AttCanvas", "QWidget", {845, 32, 364, 98}, true, true, ""},
        {"AttDisclosure", "QToolButton", {848, 32, 18, 18}, true, true, ""},
        {"AttLabelBlack", "QLabel", {862, 32, 100, 20}, true, true, "Attachments"},
        {"AttListBox", "AttachmentListView", {845, 52, 364, 78}, false, true, ""},
        {"NotesCanvas", "QWidget", {845, 138, 364, 279}, true, true, ""},
        {"NotesDisclosure", "QToolButton", {848, 138, 18, 18}, true, true, ""},
        {"NotesLabelBlack", "QLabel", {862, 138, 100, 20}, true, true, "Notes"},
        {"theNotes", "SpellCheckEditField", {845, 158, 364, 259}, true, true, ""},
        {"TodoCanvas", "QWidget", {845, 444, 364, 235}, true, true, ""},
        {"ToDoDisclosure", "QToolButton", {848, 444, 18, 18}, true, false, ""},
        {"ToDoLabelBlack", "QLabel", {862, 443, 100, 20}, true, false, "To-Dos"},
        {"SortPopup", "QComboBox", {848, 463, 154, 20}, false, true, ""},
        {"ToDoView", "QCheckBox", {1014, 463, 125, 20}, false, true, "Show Open Only"},
        {"ToDoListBox", "QTreeView", {845, 495, 364, 70}, false, true, ""},
        {"ToDoDisplayField", "QTextEdit", {845, 591, 364, 83}, false, false, ""},
        {"KnobCanvasToDoElements", "QWidget", {1001, 577, 53, 8}, false, true, ""},
        {"KnobCanvasNotesToDo", "QWidget", {1250, 431, 53, 6}, false, true, ""},
    };
    // clang-format on
    for (const auto& row : rows) {
        // The row's tag doubles as the object name: inventory() reads it back with
        // currentDataTag() and searches for it. A tag that is changed just to read better would
        // make the lookup fail.
        QTest::newRow(row.name) << QString::fromLatin1(row.cls) << row.r << row.shown << row.enabled
                                << QString::fromLatin1(row.text);
    }
}

void TestMainWindow::inventory()
{
    QFETCH(QString, className);
    QFETCH(QRect, design);
    QFETCH(bool, shown);
    QFETCH(bool, enabled);
    QFETCH(QString, text);
    // A new application and window for each row, so nothing one row does can colour the next.
    Fixture f;
    MainWindow main(f.app);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    // Asks for all matches rather than the first, so that a second control with the same name
    // fails the test too. The size check must stay ahead of first(), which may not be called on an
    // empty list; a failing QCOMPARE returns from the function.
    const QList<QWidget*> found = main.findChildren<QWidget*>(name);
    QCOMPARE(found.size(), 1);
    QWidget* control = found.first();
    // Accepts the named class and classes derived from it, so a row that says QWidget sets no
    // narrower demand. On failure the message gives the class that was found.
    QVERIFY2(control->inherits(className.toLatin1()), control->metaObject()->className());
    QCOMPARE(placeOf(main, control), design);
    // isVisible() would be false for all controls while the window is unshown; isHidden() tells
    // those hidden on purpose from those waiting for their parent.
    QCOMPARE(!control->isHidden(), shown);
    QCOMPARE(control->isEnabled(), enabled);
    QCOMPARE(initialText(control), text);
}

// Walks the window's focus chain once round and keeps the controls that the Tab key would stop at,
// in the order it would reach them.
void TestMainWindow::tabOrderRunsThroughTheListsAndTheText()
{
    Fixture f;
    MainWindow main(f.app);
    auto* first = main.findChild<QWidget*>(QStringLiteral("CategoryTable"));
    QStringList order;
    QWidget* w = first;
    // The focus chain is a ring, so the walk ends when it is back at its start. Testing at the end
    // of the loop lets the starting table itself be counted.
    do {
        // The chain also holds labels, canvases and hidden fields, which Tab passes over.
        // isVisibleTo() asks whether the control would be visible if the window were, so the test
        // need not show it.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&main) && w->isEnabled()) {
            order << w->objectName();
        }
        w = w->nextInFocusChain();
    } while (w != first);
    // SearchField comes last although it lies in the strip at the top: the order follows the work
    // in the lists and the note, not the layout.
    QCOMPARE(order, QStringList({ "CategoryTable", "TitleTable", "DetailsTable", "theNotes", "SearchField" }));
}

// The counterpart of the handler tables below: these controls must have no entry in the event
// filter for any event it knows.
void TestMainWindow::silentControlsHaveNoHandlers()
{
    Fixture f;
    MainWindow main(f.app);
    const QStringList silent
        = { "PrintField",     "theNotesBuffer", "displayDateWhite",  "displayDateBlack", "LoadBar",
            "StaticText3",    "StaticText2",    "theCreatedDisplay", "theCreatedLabel",  "theKeyword",
            "theDateCreated", "AttCanvas",      "NotesCanvas" };
    // Taking the events from the meta-enum means that an event added to ControlEventFilter is
    // covered here without a change to this test.
    const QMetaEnum events = QMetaEnum::fromType<Event>();
    for (const QString& name : silent) {
        auto* control = main.findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));
        for (int i = 0; i < events.keyCount(); ++i) {
            QVERIFY2(!main.controlEvents().handles(control, Event(events.value(i))),
                     qPrintable(name + QLatin1Char(' ') + QLatin1String(events.key(i))));
        }
        // Nothing is compared after the press and release. They send real input down the path with
        // no handler, where a crash would end the test.
        QTest::mousePress(control, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(2, 2));
    }
}

// Lists which handlers the window's parts must have registered, each with the gesture that raises
// its event.
void TestMainWindow::eachControlEventReachesItsHandler_data()
{
    QTest::addColumn<QString>("control");
    // Trigger and event are separate columns because one gesture raises several events. A drag is
    // listed once to count MouseDrag and again to count MouseUp.
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<Event>("event");
    // clang-format off
    const struct { const char* control; Trigger trigger; Event event; } rows[] = {
        {"LeftThumbCanvas", Trigger::Press, Event::MouseDown},
        {"LeftThumbCanvas", Trigger::Drag, Event::MouseDrag},
        {"LeftThumbCanvas", Trigger::Drag, Event::MouseUp},
        {"MiddleThumbCanvas", Trigger::Press, Event::MouseDown},
        {"MiddleThumbCanvas", Trigger::Drag, Event::MouseDrag},
        {"MiddleThumbCanvas", Trigger::Drag, Event::MouseUp},
        {"CategoryTable", Trigger::Key, Event::KeyDown},
        {"CategoryTable", Trigger::Press, Event::MouseDown},
        {"TitleTable", Trigger::Key, Event::KeyDown},
        {"TitleTable", Trigger::Press, Event::MouseDown},
        {"DetailsTable", Trigger::Key, Event::KeyDown},
        {"DetailsTable", Trigger::Press, Event::MouseDown},
        {"LockCautionCanvas", Trigger::Paint, Event::Paint},
        {"theStatus2", Trigger::Press, Event::MouseDown},
        {"theStatus1", Trigger::Press, Event::MouseDown},
        {"theStatus0", Trigger::Press, Event::MouseDown},
        {"BottomBar", Trigger::Paint, Event::Paint},
        {"BottomBar", Trigger::Move, Event::MouseMove},
        {"BottomBar", Trigger::Press, Event::MouseDown},
        {"BottomBar", Trigger::Drag, Event::MouseUp},
        {"StaticText1", Trigger::Press, Event::MouseDown},
        {"theFlaggedCanvas", Trigger::Paint, Event::Paint},
        {"theEncryptedCanvas", Trigger::Paint, Event::Paint},
        {"AttDisclosure", Trigger::Enter, Event::MouseEnter},
        {"AttLabelBlack", Trigger::Enter, Event::MouseEnter},
        {"NotesDisclosure", Trigger::Enter, Event::MouseEnter},
        {"NotesLabelBlack", Trigger::Enter, Event::MouseEnter},
        {"ToDoDisclosure", Trigger::Enter, Event::MouseEnter},
        {"ToDoLabelBlack", Trigger::Enter, Event::MouseEnter},
        {"theNotes", Trigger::Key, Event::KeyDown},
        {"theNotes", Trigger::Press, Event::MouseDown},
        {"theNotes", Trigger::Focus, Event::GotFocus},
        {"KnobCanvasAttNotes", Trigger::Enter, Event::MouseEnter},
        {"KnobCanvasAttNotes", Trigger::Press, Event::MouseDown},
        {"KnobCanvasAttNotes", Trigger::Drag, Event::MouseDrag},
        {"KnobCanvasAttNotes", Trigger::Paint, Event::Paint},
        {"KnobCanvasToDoElements", Trigger::Press, Event::MouseDown},
        {"KnobCanvasToDoElements", Trigger::Drag, Event::MouseUp},
        {"KnobCanvasNotesToDo", Trigger::Press, Event::MouseDown},
        {"KnobCanvasNotesToDo", Trigger::Paint, Event::Paint},
    };
    // clang-format on
    const QMetaEnum events = QMetaEnum::fromType<Event>();
    for (const auto& row : rows) {
        // The tag joins control and event, as in "LeftThumbCanvas MouseDrag", which keeps the tags
        // distinct although a control has several rows.
        QTest::addRow("%s %s", row.control, events.valueToKey(int(row.event)))
            << QString::fromLatin1(row.control) << row.trigger << row.event;
    }
}

// The window's part has a handler for the event, and the control's real Qt
// event reaches whatever handler the event has.
void TestMainWindow::eachControlEventReachesItsHandler()
{
    QFETCH(QString, control);
    QFETCH(Trigger, trigger);
    QFETCH(Event, event);
    Fixture f;
    MainWindow main(f.app);
    ControlEventFilter& events = main.controlEvents();
    auto* widget = main.findChild<QWidget*>(control);
    QVERIFY(widget);
    // Must be asked before the test registers a handler of its own. Afterwards the filter would
    // have one in any case, and a missing handler in the window's part would go unnoticed.
    QVERIFY(events.handles(widget, event));
    // Compared with exactly 1 at the end, so an event that is delivered twice fails as surely as
    // one that is lost.
    int reached = 0;
    events.on(widget, event, [&reached, event](QEvent*, QPoint) {
        ++reached;
        return event == Event::MouseDown; // a taken press brings its drag and release
    });
    // The Drag rows count MouseDrag or MouseUp and never MouseDown, so the extra press handler
    // does not get in the way of the counting one.
    if (trigger == Trigger::Drag) {
        // The drag and the release follow a taken press: the part's, or this one.
        events.on(widget, Event::MouseDown, [](QEvent*, QPoint) { return true; });
    }
    // A scroll area receives mouse, paint and enter events on its viewport, but keys and focus on
    // itself. For theNotes a press therefore goes to the viewport, while the Key and Focus rows
    // send to the field.
    QWidget* target = widget;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
        target = trigger == Trigger::Key || trigger == Trigger::Focus ? widget : area->viewport();
    }
    // Near the corner so that it also falls inside the smallest controls: KnobCanvasNotesToDo is
    // only 6 pixels high. The drag ends one pixel further, at (4, 4), still inside the 8 pixels of
    // the other knobs.
    const QPoint at(3, 3);
    switch (trigger) {
    case Trigger::Press:
        QTest::mousePress(target, Qt::LeftButton, {}, at);
        break;
    case Trigger::Drag: {
        QTest::mousePress(target, Qt::LeftButton, {}, at);
        // A move has no button that caused it, hence NoButton first; the held button is given in
        // the second button argument. sendEvent() delivers at once and through the event filters,
        // so the counter is up to date when it returns.
        QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(1, 1)), QPointF(), Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &move);
        QTest::mouseRelease(target, Qt::LeftButton, {}, at + QPoint(1, 1));
        break;
    }
    case Trigger::Move: {
        // The same event with no button held: the pointer merely passes over the control.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(), Qt::NoButton, Qt::NoButton, {});
        QCoreApplication::sendEvent(target, &move);
        break;
    }
    case Trigger::Key:
        // A click of a key is a press and a release. The handler is registered for KeyDown, so the
        // pair counts as one.
        QTest::keyClick(target, Qt::Key_A);
        break;
    case Trigger::Paint: {
        // The window is not shown and some of these canvases are hidden, so Qt would not ask them
        // to paint. The event is made by hand for the whole rectangle.
        QPaintEvent paint(target->rect());
        QCoreApplication::sendEvent(target, &paint);
        break;
    }
    case Trigger::Enter: {
        // Made by hand so that the result does not depend on where the real pointer is. The three
        // points are the local, scene and global positions.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(target, &enter);
        break;
    }
    case Trigger::Focus: {
        // setFocus() would bring no focus event while the window is not the active one, so the
        // event is sent directly.
        QFocusEvent focus(QEvent::FocusIn);
        QCoreApplication::sendEvent(target, &focus);
        break;
    }
    }
    QCOMPARE(reached, 1);
}

// The first column picks the action and the check, the second the object they are applied to. Rows
// with the same signal share one case in the test's switch.
void TestMainWindow::eachControlSignalReachesItsHandler_data()
{
    QTest::addColumn<Signal>("signal");
    QTest::addColumn<QString>("control");
    // clang-format off
    QTest::newRow("theStatus0 clicked") << Signal::StatusClicked << "theStatus0";
    QTest::newRow("theStatus2 clicked") << Signal::StatusClicked << "theStatus2";
    QTest::newRow("AttDisclosure clicked") << Signal::DisclosureClicked << "AttDisclosure";
    QTest::newRow("NotesDisclosure clicked") << Signal::DisclosureClicked << "NotesDisclosure";
    QTest::newRow("ToDoDisclosure clicked") << Signal::DisclosureClicked << "ToDoDisclosure";
    QTest::newRow("theCategoryDisplay text changed") << Signal::HeaderTextChanged << "theCategoryDisplay";
    QTest::newRow("theTitleDisplay text changed") << Signal::HeaderTextChanged << "theTitleDisplay";
    QTest::newRow("theNotes text changed") << Signal::NotesTextChanged << "theNotes";
    QTest::newRow("SearchTimer fired") << Signal::SearchTimerFired << "SearchTimer";
    QTest::newRow("TableNavTimerClear fired") << Signal::TypeAheadTimerFired << "TableNavTimerClear";
    QTest::newRow("CategoryTable selection changed") << Signal::ListSelectionChanged << "CategoryTable";
    QTest::newRow("TitleTable selection changed") << Signal::ListSelectionChanged << "TitleTable";
    QTest::newRow("DetailsTable heading clicked") << Signal::HeadingClicked << "DetailsTable";
    QTest::newRow("SearchField key") << Signal::SearchFieldKey << "SearchField";
    QTest::newRow("SearchField Return") << Signal::SearchFieldReturn << "SearchField";
    // clang-format on
}

// Each signal a part connects to, sent as the user would send it, leaves its
// handler's mark on the window.
void TestMainWindow::eachControlSignalReachesItsHandler()
{
    QFETCH(Signal, signal);
    QFETCH(QString, control);
    Fixture f;
    MainWindow main(f.app);
    MainWindowState& state = main.state();
    // Looked up as a QObject because two of the rows name timers. For those the widget pointer
    // below is null, and their cases use the object instead.
    QObject* object = main.findChild<QObject*>(control);
    QVERIFY(object);
    auto* widget = qobject_cast<QWidget*>(object);
    switch (signal) {
    case Signal::StatusClicked:
        // The press marks the user's action; the click's handler takes the mark.
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(static_cast<QAbstractButton*>(widget)->isChecked());
        QVERIFY(!state.UserActionInStatus);
        break;
    case Signal::DisclosureClicked: {
        // The spy has to be connected before the click. It records the signal's two arguments: the
        // name of the disclosure and its new state.
        QSignalSpy asked(main.previewPane(), &PreviewPane::layoutAsked);
        widget->setEnabled(true);
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked.first().first().toString(), control);
        // Read after the click, so the signal must carry the state the button has changed to and
        // not the one it had.
        QCOMPARE(asked.first().at(1).toBool(), static_cast<QAbstractButton*>(widget)->isChecked());
        break;
    }
    case Signal::HeaderTextChanged: {
        auto* strip = main.findChild<QuillmarControls*>(QStringLiteral("TopControls"));
        // The search text and the search mode are set before the field changes, since marks are
        // made for a running search. "green tea" holds "tea" once, so the handler must leave
        // exactly one mark.
        strip->SetText(QStringLiteral("tea"));
        strip->setInSearchMode(true);
        auto* field = static_cast<QLineEdit*>(widget);
        field->setText(QStringLiteral("green tea"));
        QCOMPARE(main.previewPane()->searchMarks().fieldMarks(field).size(), 1);
        break;
    }
    case Signal::NotesTextChanged:
        // Checked beforehand so that the flag seen afterwards can only come from the insertion.
        QVERIFY(!main.shownNote()->isNoteDirty);
        static_cast<QTextEdit*>(widget)->insertPlainText(QStringLiteral("ab"));
        QVERIFY(main.shownNote()->isNoteDirty);
        break;
    case Signal::SearchTimerFired:
        // Outside a search the timer's handler searches only for a slider press.
        state.MouseDownInStatusSlider = true;
        // start(0) replaces the timer's interval of 500 ms, so it fires on the next turn of the
        // event loop. QTRY_VERIFY runs that loop until the handler has cleared the flag or the
        // wait runs out.
        static_cast<QTimer*>(object)->start(0);
        QTRY_VERIFY(!state.MouseDownInStatusSlider);
        break;
    case Signal::TypeAheadTimerFired:
        // The typed letters are put in place by hand. The handler's mark is that they are gone
        // once the timer has fired.
        state.TableNavTimerKeyDown = QStringLiteral("ab");
        static_cast<QTimer*>(object)->start(0);
        QTRY_VERIFY(state.TableNavTimerKeyDown.isEmpty());
        break;
    case Signal::ListSelectionChanged: {
        auto* list = static_cast<QTreeView*>(widget);
        main.browserPane()->PopulateListBox(*BrowserPane::listNamed(control), { QStringLiteral("Work") });
        // A reference, so the same lines set and check the flag that belongs to whichever of the
        // two lists the row names.
        bool& userAction = list == main.browserPane()->categoryTable() ? state.UserActionInCategoryTable
                                                                       : state.UserActionInTitleTable;
        // Set after the list is filled, so that a selection change during the filling cannot use
        // up the flag before the one under test.
        userAction = true;
        list->setCurrentIndex(list->model()->index(1, 0));
        QVERIFY(!userAction);
        break;
    }
    case Signal::HeadingClicked: {
        // The header's sections get their final places only once the window is laid out and on
        // screen, and the click below needs real positions.
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QHeaderView* header = static_cast<QTreeView*>(widget)->header();
        const int section = header->logicalIndexAt(QPoint(header->width() / 2, 2));
        // logicalIndexAt() gives -1 where there is no section, which would make the position
        // worked out below meaningless.
        QVERIFY(section >= 0);
        // The header flips its own indicator; the model sorts only through the handler.
        const DetailsTableModel* model = main.browserPane()->detailsModel();
        // Column and direction are compared as a pair, because a click on a heading may change
        // either: another column, or the direction of the same one.
        const auto before = std::make_pair(model->sortIndicatorColumn(), model->sortDirection());
        // The middle of the section: near its edges a press resizes instead.
        const int middle = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        // sectionViewportPosition() counts from the viewport's left edge, so the click goes to the
        // viewport and not to the header. A section at x = 100 that is 80 wide is clicked at 140.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(middle, 3));
        QVERIFY(std::make_pair(model->sortIndicatorColumn(), model->sortDirection()) != before);
        QCOMPARE(header->sortIndicatorSection(), model->sortIndicatorColumn());
        break;
    }
    case Signal::SearchFieldKey:
        QVERIFY(!state.KeyDownInSearchString);
        QTest::keyClick(widget, Qt::Key_T);
        QVERIFY(state.KeyDownInSearchString);
        break;
    case Signal::SearchFieldReturn: {
        static_cast<QLineEdit*>(widget)->setText(QStringLiteral("tea"));
        QTimer* timer = main.findChild<QTimer*>(QStringLiteral("SearchTimer"));
        // Comes after setText() on purpose: text set by the program must not start a search, so
        // the timer seen running below was started by the Return key.
        QVERIFY(!timer->isActive());
        QTest::keyClick(widget, Qt::Key_Return);
        QVERIFY(timer->isActive());
        break;
    }
    }
}

// Counts the key presses that reach the filter for the attachment list. Three clicks must give 3;
// a key that was routed twice would give 6.
void TestMainWindow::eachKeyInTheAttachmentListIsRoutedOnce()
{
    Fixture f;
    MainWindow main(f.app);
    auto* list = main.findChild<QWidget*>(QStringLiteral("AttListBox"));
    int keys = 0;
    main.controlEvents().on(list, Event::KeyDown, [&keys](QEvent*, QPoint) {
        ++keys;
        return true;
    });
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(list, Qt::Key_Delete);
    }
    QCOMPARE(keys, 3);
}

void TestMainWindow::lockedChildrenFollowTheirCanvas()
{
    Fixture f;
    MainWindow main(f.app);
    main.show(); // a hidden widget gets its resize event only when shown
    auto* notesCanvas = main.findChild<QWidget*>(QStringLiteral("NotesCanvas"));
    auto* notes = main.findChild<QWidget*>(QStringLiteral("theNotes"));
    auto* label = main.findChild<QWidget*>(QStringLiteral("NotesLabelBlack"));
    // NotesCanvas is designed as 364 by 279 with the notes field 20 px from the top and flush with
    // the other edges. At 300 by 400 the field must be 300 wide and 400 - 20 = 380 high, while the
    // label keeps its size and its 17 px from the left.
    notesCanvas->resize(300, 400);
    QCOMPARE(notes->geometry(), QRect(0, 20, 300, 380));
    QCOMPARE(label->geometry(), QRect(17, 0, 100, 20));

    auto* todoCanvas = main.findChild<QWidget*>(QStringLiteral("TodoCanvas"));
    auto* todoList = main.findChild<QWidget*>(QStringLiteral("ToDoListBox"));
    auto* todoText = main.findChild<QWidget*>(QStringLiteral("ToDoDisplayField"));
    // By design the text field starts 147 px down and is 83 high in a canvas of 235, which leaves
    // 5 px below it. At a height of 300 it must be 300 - 147 - 5 = 148 high. The list keeps its 70
    // and takes just the new width.
    todoCanvas->resize(400, 300);
    QCOMPARE(todoList->geometry(), QRect(0, 51, 400, 70)); // left, top and right only
    QCOMPARE(todoText->geometry(), QRect(0, 147, 400, 148)); // 5 px above the bottom, as designed
}

void TestMainWindow::windowDesign()
{
    Fixture f;
    MainWindow main(f.app);
    QVERIFY(!main.isVisible());
    QCOMPARE(main.windowTitle(), QStringLiteral("Quillmar"));
    // The window is not shown here, so its layout has to be run by hand before the content has its
    // size.
    main.layout()->activate();
    QCOMPARE(content(main)->size(), QSize(792, 503));
    QCOMPARE(content(main)->minimumSize(), QSize(780, 400));
    // The minimum is set on the content. This checks that the window's own layout passes it on, as
    // otherwise the window could be made narrower than its content allows.
    QVERIFY(main.minimumSizeHint().width() >= 780);

    const struct
    {
        const char* name;
        bool running;
        bool repeating;
        int period;
    } timers[] = {
        { "LockTimer", true, true, 1000 },
        { "TCPSockTimer", false, false, 30000 },
        { "SearchTimer", false, false, 500 },
        { "TableNavTimerClear", false, false, 750 },
        { "SaveNoteFieldTimer", false, false, 5000 },
    };
    // Periods are in milliseconds. A timer that is listed as stopped is compared by state and
    // interval, and its repeat setting is left out.
    for (const auto& expected : timers) {
        const QList<QTimer*> found = main.findChildren<QTimer*>(QString::fromLatin1(expected.name));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first()->isActive(), expected.running);
        QCOMPARE(found.first()->interval(), expected.period);
        if (expected.running) {
            QCOMPARE(!found.first()->isSingleShot(), expected.repeating);
        }
    }
    QCOMPARE(main.findChildren<QMenu*>(QStringLiteral("AttCM")).size(), 1);
    // The search is by exact name, so TCPSockTimer, which does exist, is not a match.
    QVERIFY(main.findChildren<QObject*>(QStringLiteral("TCPSock")).isEmpty());
}

void TestMainWindow::stateDefaults()
{
    Fixture f;
    MainWindow main(f.app);
    const MainWindowState& state = main.state();
    QCOMPARE(state.LastStatus, QList<int>({ 0, 0, 0, 0 }));
    // "1,0,0,1,0,,,1": each note on its own sheets, open to-dos, all to-dos, by due date.
    QCOMPARE(state.PrintNote_LastSettings, PrintSettings());
    // The comparison above only shows that the window starts with default settings; these lines
    // pin down what the defaults are.
    QVERIFY(state.PrintNote_LastSettings.breakForMulti && !state.PrintNote_LastSettings.includeAttachments);
    QCOMPARE(state.PrintNote_LastSettings.toDoOption, 0);
    QVERIFY(state.PrintNote_LastSettings.printAllToDos && !state.PrintNote_LastSettings.includeClosedToDos);
    QVERIFY(state.PrintNote_LastSettings.toDoFont.isEmpty() && state.PrintNote_LastSettings.toDoSize.isEmpty());
    QCOMPARE(state.PrintNote_LastSettings.groupBy, int(PrintSettings::ByDueDate));
    QCOMPARE(state.NoteWindowToolbarHeaderState, QStringLiteral("1,1"));
    QVERIFY(state.RecentSearches.isEmpty());
    QVERIFY(state.FilesToOpenAfterLoad.isEmpty());
    QVERIFY(!state.isUnlocked);
    QVERIFY(!state.MainWindowOpen);
    QVERIFY(!main.KillChangeEvent);
    QVERIFY(main.CurrentFilePath().isEmpty());
    QVERIFY(!main.CurrentNoteItem());
    // A main window has a shownNote() even when CurrentNoteItem() gives nothing, so callers can
    // read the dirty flag before a note is opened.
    QVERIFY(!main.shownNote()->isNoteDirty);
}

// The accessor follows the window's open life and not that of the C++ object: after the close it
// gives null although main still exists until the end of the test.
void TestMainWindow::accessorGivesOneWindowAndNothingAfterTheClose()
{
    Fixture f;
    QVERIFY(!MainWindow::instance());
    MainWindow main(f.app);
    QCOMPARE(MainWindow::instance(), &main);
    QCOMPARE(MainWindow::instance(), &main);
    main.show();
    // The close box quits, through the application's one way of quitting.
    QSignalSpy quitting(&f.app, &App::quitting);
    main.close();
    // Waits in the event loop, so the quit may be announced during close() or a little later, but
    // it has to come exactly once.
    QTRY_COMPARE(quitting.count(), 1);
    QVERIFY(!main.isVisible());
    QVERIFY(!MainWindow::instance());
}

void TestMainWindow::backdropTakesTheThemeColour_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("colour");
    QTest::newRow("no theme set: the standard one") << ""
                                                    << "#dfe5f1";
    QTest::newRow("a chosen theme") << "Built-in Classic"
                                    << "#ecf0ff";
}

void TestMainWindow::backdropTakesTheThemeColour()
{
    QFETCH(QString, theme);
    QFETCH(QString, colour);
    Fixture f;
    // Set before the window is built, because the test does nothing afterwards that would make an
    // existing window take up another theme.
    f.app.WindowTheme = theme;
    MainWindow main(f.app);
    auto* box = main.findChild<QWidget*>(QStringLiteral("BackBoxForMac"));
    // QColor::name() writes lower-case #rrggbb, so the colours in the table have to be in lower
    // case as well.
    QCOMPARE(box->palette().color(QPalette::Window).name(), colour);
    // A plain child widget does not paint its palette's Window colour unless this is set, and the
    // colour would be right but unseen.
    QVERIFY(box->autoFillBackground());
}

// The setters are static and take the window as an argument. The first half shows that each
// changes the main window, the second that the same calls leave a window without a note as it was.
void TestMainWindow::settersChangeTheMainWindowOnly()
{
    Fixture f;
    MainWindow main(f.app);
    NoNoteWindow other(f.app);

    NoNoteWindow::Set_isNoteDirty(&main, true);
    NoNoteWindow::Set_ModFieldNames(&main, { "theNotes" });
    NoNoteWindow::Set_CurrentFilePath(&main, QStringLiteral("Work:Plans:Note.Quillmo"));
    NoNoteWindow::Set_theFlagged(&main, true);
    NoNoteWindow::Set_KillChangeEvent(&main, true);
    QVERIFY(main.shownNote()->isNoteDirty);
    QCOMPARE(main.shownNote()->ModFieldNames, QStringList({ "theNotes" }));
    QCOMPARE(main.CurrentFilePath(), QStringLiteral("Work:Plans:Note.Quillmo"));
    // The flag shows in two places that have to agree: the canvas becomes visible and isFlagged()
    // turns true. Clearing it must hide the canvas again.
    QVERIFY(!main.findChild<QWidget*>(QStringLiteral("theFlaggedCanvas"))->isHidden());
    QVERIFY(main.isFlagged());
    QVERIFY(main.KillChangeEvent);
    NoNoteWindow::Set_theFlagged(&main, false);
    QVERIFY(main.findChild<QWidget*>(QStringLiteral("theFlaggedCanvas"))->isHidden());

    NoNoteWindow::Set_isNoteDirty(&other, true);
    NoNoteWindow::Set_ModFieldNames(&other, { "theNotes" });
    NoNoteWindow::Set_CurrentFilePath(&other, QStringLiteral("Work:Plans:Note.Quillmo"));
    NoNoteWindow::Set_theFlagged(&other, true);
    NoNoteWindow::Set_KillChangeEvent(&other, true);
    // This window has no note object at all, so the dirty and field-name setters must cope with a
    // null here.
    QVERIFY(!other.shownNote());
    QVERIFY(other.CurrentFilePath().isEmpty());
    QVERIFY(!other.KillChangeEvent);

    QVERIFY(qobject_cast<QuillmarWindow_SuperClass*>(&main));
    QVERIFY(!qobject_cast<MainWindow*>(&other));
}

void TestMainWindow::guardClearsTheFlagAtScopeEnd()
{
    Fixture f;
    MainWindow main(f.app);
    {
        // The guard sets the flag when it is made and puts it to false when it goes. It does not
        // remember the earlier value.
        ScopedFlag guard(main.KillChangeEvent);
        QVERIFY(main.KillChangeEvent);
        {
            // The plain-flag rule: an inner guard's end clears the flag for
            // the outer scope too.
            ScopedFlag inner(main.KillChangeEvent);
        }
        // The outer guard is still alive at this point, yet the flag is down. Code that relies on
        // a guard must not call something that guards the same flag and then expect it to be set.
        QVERIFY(!main.KillChangeEvent);
    }
    QVERIFY(!main.KillChangeEvent);

    // Returns from inside the guard's scope, so the flag must be cleared by the guard's destructor
    // and not by a line at the end of the function.
    const auto earlyReturn = [&main](bool leaveEarly) {
        ScopedFlag guard(main.state().ForceDetailsChangeEvent);
        if (leaveEarly) {
            return 1;
        }
        return 2;
    };
    QCOMPARE(earlyReturn(true), 1);
    QVERIFY(!main.state().ForceDetailsChangeEvent);
}

void TestMainWindow::unansweredMenuItemsStayDisabled()
{
    Fixture f;
    MainWindow main(f.app);
    main.show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    main.findChild<QWidget*>(QStringLiteral("CategoryTable"))->setFocus();
    // Comes after the window is active and a list has the focus, so that items such as EditCopy
    // are judged with no text field in use.
    f.app.menuBar()->refreshEnabling();

    // clang-format off
    const QStringList handlers = {
        "FileSaveAsNewNote", "FileShowMyReadLists", "IndexRebuildIndex",
        "EditDeleteNote", "FileUpdateExistingNote", "EditToggleLog",
        "FileEMailthisNote", "FileGetInfo", "EditCategoryTitleChange", "EditCopy",
        "IndexExporttoHTML", "IndexReloadCurrentIndex", "ViewAddressBook",
        "FileUpdateiPod",
        "EditEditNote", "RebuildIndexandNotes",
        "RebuildIndexFile", "FileSave", "FileDuplicate", "ChangeStatusToOpen",
        "ChangeStatusToClosed", "ChangeStatusToOther", "EditToggleFlag",
        "FileExport", "FileNewToDo", "ViewExpandAllToDos", "ViewCollapseAllToDos",
    };
    // clang-format on
    // Always offered: they act on the preview's text, and do nothing without a note.
    for (const char* offered : { "EditUndo", "EditRedo", "EditPaste" }) {
        QVERIFY2(f.app.menuBar()->findItem(QLatin1String(offered))->isEnabled(), offered);
    }
    int found = 0;
    for (const QString& name : handlers) {
        const std::optional<MenuCommand> command = MenuCommands::named(name);
        // Passes in two cases: the name stands for no command at all, or it does and the window
        // declines to answer it.
        QVERIFY2(!command || !main.answersMenuCommand(*command), qPrintable(name));
        if (QAction* item = f.app.menuBar()->findItem(name)) {
            ++found;
            QVERIFY2(!item->isEnabled(), qPrintable(name));
        }
    }
    // Names without a menu item are skipped above, so without a lower limit renamed items could
    // leave the loop checking nothing. Of the 27 names at most four may lack an item.
    QVERIFY2(found >= 23, qPrintable(QString::number(found)));
}

void TestMainWindow::greyedStripElementsRaiseNothing()
{
    Fixture f;
    MainWindow main(f.app);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    auto* strip = main.findChild<QuillmarControls*>(QStringLiteral("TopControls"));
    QVERIFY(strip);
    // Wide enough for every element to keep its place: a narrower strip has
    // its arrows give way to the search field.
    strip->resize(800, strip->height());
    // repaint() paints before it returns, where update() would wait for the event loop, so the
    // strip has been drawn at its new width before elements are clicked.
    strip->repaint();
    // Every signal of the strip's elements that reaches the window.
    QStringList reached;
    // Takes signals with different arguments, because Qt lets a receiver accept fewer than the
    // signal sends. The names are collected in the order of arrival, which the comparisons below
    // depend on.
    const auto note = [this, strip, &reached](auto signal, const char* name) {
        connect(strip, signal, this, [&reached, name] { reached << QString::fromLatin1(name); });
    };
    note(&QuillmarControls::ToDoChanged, "ToDoChanged");
    note(&QuillmarControls::BackClicked, "BackClicked");
    note(&QuillmarControls::FwdClicked, "FwdClicked");
    note(&QuillmarControls::BackContextualClicked, "BackContextualClicked");
    note(&QuillmarControls::FwdContextualClicked, "FwdContextualClicked");
    note(&QuillmarControls::FlagChanged, "FlagChanged");
    using E = QuillmarControls::Element;
    // The elements are painted parts of one widget and not widgets themselves, so a click goes to
    // the strip at the element's centre, and the strip must itself refuse the greyed ones.
    for (const E element : { E::Back, E::Fwd }) {
        QVERIFY(!strip->isElementEnabled(element));
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->elementRect(element).center());
    }
    QVERIFY2(reached.isEmpty(), qPrintable(reached.join(QLatin1Char(' '))));
    // The flag filter and the to-do view work: their presses reach the window.
    QVERIFY(!main.state().Flagged);
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->elementRect(E::Flag).center());
    // The list is not emptied between clicks, so each comparison also shows that the click raised
    // its own signal and no other.
    QCOMPARE(reached, QStringList({ "FlagChanged" }));
    QVERIFY(main.state().Flagged);
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->elementRect(E::ToDo).center());
    QCOMPARE(reached, QStringList({ "FlagChanged", "ToDoChanged" }));
    QVERIFY(main.state().ToDoFlag);
}

void TestMainWindow::flushWithoutAPreviewLetsCallersGoOn()
{
    Fixture f;
    MainWindow main(f.app);
    // With no note shown there is nothing to ask about, so even AskFirst must return at once with
    // NothingToSave.
    QCOMPARE(main.preview().flushPendingEdits(PreviewSink::FlushMode::AskFirst),
             PreviewSink::FlushResult::NothingToSave);
    // NothingToSave counts as permission to go on. Cancelled and Failed must both stop the caller,
    // as going on would lose the edits still pending.
    QVERIFY(PreviewSink::mayProceed(main.preview().flushPendingEdits(PreviewSink::FlushMode::AskFirst)));
    QVERIFY(!PreviewSink::mayProceed(PreviewSink::FlushResult::Cancelled));
    QVERIFY(!PreviewSink::mayProceed(PreviewSink::FlushResult::Failed));
    // A path that is not in the list is answered with false, so callers can tell that nothing was
    // selected.
    QVERIFY(!main.browser().reselectByPath(QStringLiteral("Work:Plans:Note.Quillmo")));
}

// Saves a picture of the window beside the test program for a person to look at. It is compared
// with nothing; the test fails if the window does not appear or the file cannot be written.
void TestMainWindow::screenshot()
{
    Fixture f;
    MainWindow main(f.app);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/mainwindow.png");
    QVERIFY(main.grab().save(path));
}

// Makes the one QApplication that all the tests share, while each test makes its own App through
// Fixture. The test class is declared in a source file, so its moc output has to be included below
// it.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
