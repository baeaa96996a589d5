#include "core/app/ScopedFlag.h"
#include "core/app/WindowThemeObject.h"
#include "gui/app/App.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/menus/MenuBar1.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "gui/windows/ControlEvents.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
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
    App app;
    Fixture()
    {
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

QWidget* content(MainWindow& main)
{
    return main.centralWidget();
}

// A control's place in the window's content coordinates.
QRect placeOf(MainWindow& main, QWidget* control)
{
    return QRect(control->mapTo(content(main), QPoint(0, 0)), control->size());
}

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
    return QString();
}

enum class Trigger
{
    Press,
    Key,
    Paint,
    Enter,
    Timer,
    SetText,
    Open,
    Click,
    MenuAction,
    AddItem,
    Type,
};

} // namespace

Q_DECLARE_METATYPE(Trigger)

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void inventory_data();
    void inventory();
    void tabOrderRunsThroughTheListsAndTheText();
    void silentControlsRaiseNothing();
    void sampleEventReachesItsHandler_data();
    void sampleEventReachesItsHandler();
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

void TestMainWindow::inventory_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("design");
    QTest::addColumn<bool>("shown");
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
    Fixture f;
    MainWindow main(f.app);
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    const QList<QWidget*> found = main.findChildren<QWidget*>(name);
    QCOMPARE(found.size(), 1);
    QWidget* control = found.first();
    QVERIFY2(control->inherits(className.toLatin1()), control->metaObject()->className());
    QCOMPARE(placeOf(main, control), design);
    QCOMPARE(!control->isHidden(), shown);
    QCOMPARE(control->isEnabled(), enabled);
    QCOMPARE(initialText(control), text);
}

void TestMainWindow::tabOrderRunsThroughTheListsAndTheText()
{
    Fixture f;
    MainWindow main(f.app);
    auto* first = main.findChild<QWidget*>(QStringLiteral("CategoryTable"));
    QStringList order;
    QWidget* w = first;
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&main) && w->isEnabled()) {
            order << w->objectName();
        }
        w = w->nextInFocusChain();
    } while (w != first);
    QCOMPARE(order, QStringList({ "CategoryTable", "TitleTable", "DetailsTable", "theNotes", "SearchField" }));
}

void TestMainWindow::silentControlsRaiseNothing()
{
    Fixture f;
    MainWindow main(f.app);
    const QStringList silent
        = { "PrintField",     "theNotesBuffer", "displayDateWhite",  "displayDateBlack", "LoadBar",
            "StaticText3",    "StaticText2",    "theCreatedDisplay", "theCreatedLabel",  "theKeyword",
            "theDateCreated", "AttCanvas",      "NotesCanvas" };
    QSignalSpy raised(&main.controlEvents(), &ControlEvents::raised);
    for (const QString& name : silent) {
        QVERIFY2(!main.controlEvents().isWired(name), qPrintable(name));
        auto* control = main.findChild<QWidget*>(name);
        QTest::mousePress(control, Qt::LeftButton, {}, QPoint(2, 2));
        QTest::mouseRelease(control, Qt::LeftButton, {}, QPoint(2, 2));
    }
    QCOMPARE(raised.count(), 0);
}

void TestMainWindow::sampleEventReachesItsHandler_data()
{
    QTest::addColumn<Trigger>("trigger");
    QTest::addColumn<QString>("handler");
    // clang-format off
    const struct { const char* control; Trigger trigger; const char* handler; } rows[] = {
        {"BackBoxForMac", Trigger::Open, "BackBoxForMac_Open"},
        {"DefaultFontTextField", Trigger::Open, "DefaultFontTextField_Open"},
        {"LeftThumbCanvas", Trigger::Press, "LeftThumbCanvas_MouseDown"},
        {"MiddleThumbCanvas", Trigger::Press, "MiddleThumbCanvas_MouseDown"},
        {"CategoryTable", Trigger::Key, "CategoryTable_KeyDown"},
        {"TitleTable", Trigger::Press, "TitleTable_MouseDown"},
        {"DetailsTable", Trigger::Key, "DetailsTable_KeyDown"},
        {"LockTimer", Trigger::Timer, "LockTimer_Action"},
        {"LockCautionCanvas", Trigger::Paint, "LockCautionCanvas_Paint"},
        {"theStatus2", Trigger::Click, "theStatus2_Action"},
        {"theStatus1", Trigger::Press, "theStatus1_MouseDown"},
        {"theStatus0", Trigger::Click, "theStatus0_Action"},
        {"BottomBar", Trigger::Press, "BottomBar_MouseDown"},
        {"TCPSockTimer", Trigger::Timer, "TCPSockTimer_Action"},
        {"SearchTimer", Trigger::Timer, "SearchTimer_Action"},
        {"StaticText1", Trigger::Press, "StaticText1_MouseDown"},
        {"theTitleDisplay", Trigger::SetText, "theTitleDisplay_TextChange"},
        {"theCategoryDisplay", Trigger::SetText, "theCategoryDisplay_TextChange"},
        {"previewPanePath", Trigger::Open, "previewPanePath_Open"},
        {"AttCM", Trigger::MenuAction, "AttCM_Action"},
        {"KnobCanvasAttNotes", Trigger::Press, "KnobCanvasAttNotes_MouseDown"},
        {"theFlaggedCanvas", Trigger::Paint, "theFlaggedCanvas_Paint"},
        {"theEncryptedCanvas", Trigger::Paint, "theEncryptedCanvas_Paint"},
        {"TableNavTimerClear", Trigger::Timer, "TableNavTimerClear_Action"},
        {"SaveNoteFieldTimer", Trigger::Timer, "SaveNoteFieldTimer_Action"},
        {"AttDisclosure", Trigger::Click, "AttDisclosure_Action"},
        {"AttLabelBlack", Trigger::Enter, "AttLabelBlack_MouseEnter"},
        {"AttListBox", Trigger::Key, "AttListBox_KeyDown"},
        {"NotesDisclosure", Trigger::Click, "NotesDisclosure_Action"},
        {"NotesLabelBlack", Trigger::Enter, "NotesLabelBlack_MouseEnter"},
        {"theNotes", Trigger::Type, "theNotes_TextChange"},
        {"TodoCanvas", Trigger::Paint, "TodoCanvas_Paint"},
        {"ToDoDisclosure", Trigger::Click, "ToDoDisclosure_Action"},
        {"ToDoLabelBlack", Trigger::Enter, "ToDoLabelBlack_MouseEnter"},
        {"SortPopup", Trigger::AddItem, "SortPopup_Change"},
        {"ToDoView", Trigger::Click, "ToDoView_Action"},
        {"ToDoListBox", Trigger::Press, "ToDoListBox_MouseDown"},
        {"ToDoDisplayField", Trigger::Open, "ToDoDisplayField_Open"},
        {"KnobCanvasToDoElements", Trigger::Press, "KnobCanvasToDoElements_MouseDown"},
        {"KnobCanvasNotesToDo", Trigger::Press, "KnobCanvasNotesToDo_MouseDown"},
    };
    // clang-format on
    for (const auto& row : rows) {
        QTest::newRow(row.control) << row.trigger << QString::fromLatin1(row.handler);
    }
}

void TestMainWindow::sampleEventReachesItsHandler()
{
    QFETCH(Trigger, trigger);
    QFETCH(QString, handler);
    Fixture f;
    MainWindow main(f.app);
    ControlEvents& events = main.controlEvents();
    QStringList reached;
    connect(&events, &ControlEvents::raised, this, [&reached](const QString& name) { reached << name; });
    bool handled = false;
    events.setHandler(handler, [&handled](const QVariantList&, QEvent*) {
        handled = true;
        return false;
    });
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    QObject* control = main.findChild<QObject*>(name);
    QVERIFY(control);
    auto* widget = qobject_cast<QWidget*>(control);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget); area && trigger == Trigger::Press) {
        widget = area->viewport();
    }
    switch (trigger) {
    case Trigger::Press:
        QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(3, 3));
        break;
    case Trigger::Click:
        widget->setEnabled(true);
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
        break;
    case Trigger::Key:
        QTest::keyClick(widget, Qt::Key_A);
        break;
    case Trigger::Type:
        QTest::keyClicks(widget, QStringLiteral("ab"));
        break;
    case Trigger::Paint: {
        QPaintEvent paint(widget->rect());
        QCoreApplication::sendEvent(widget, &paint);
        break;
    }
    case Trigger::Enter: {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(widget, &enter);
        break;
    }
    case Trigger::Timer:
        static_cast<QTimer*>(control)->start(0);
        QTRY_VERIFY(handled);
        break;
    case Trigger::SetText:
        qobject_cast<QLineEdit*>(widget)->setText(QStringLiteral("changed"));
        break;
    case Trigger::Open:
        events.raiseOpenEvents();
        break;
    case Trigger::MenuAction:
        static_cast<QMenu*>(control)->addAction(QStringLiteral("Open"))->trigger();
        break;
    case Trigger::AddItem:
        qobject_cast<QComboBox*>(widget)->addItem(QStringLiteral("Due Date"));
        break;
    }
    QVERIFY2(reached.contains(handler), qPrintable(reached.join(QLatin1Char(' '))));
    QVERIFY(handled);
    // Every routed name is one of the control's own events.
    for (const QString& routed : std::as_const(reached)) {
        if (routed.startsWith(name + QLatin1Char('_'))) {
            QVERIFY(events.eventsOf(name).contains(routed.mid(name.size() + 1)));
        }
    }
}

void TestMainWindow::eachKeyInTheAttachmentListIsRoutedOnce()
{
    Fixture f;
    MainWindow main(f.app);
    int keys = 0;
    main.controlEvents().setHandler(QStringLiteral("AttListBox_KeyDown"), [&keys](const QVariantList&, QEvent*) {
        ++keys;
        return true;
    });
    auto* list = main.findChild<QWidget*>(QStringLiteral("AttListBox"));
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
    notesCanvas->resize(300, 400);
    QCOMPARE(notes->geometry(), QRect(0, 20, 300, 380));
    QCOMPARE(label->geometry(), QRect(17, 0, 100, 20));

    auto* todoCanvas = main.findChild<QWidget*>(QStringLiteral("TodoCanvas"));
    auto* todoList = main.findChild<QWidget*>(QStringLiteral("ToDoListBox"));
    auto* todoText = main.findChild<QWidget*>(QStringLiteral("ToDoDisplayField"));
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
    main.layout()->activate();
    QCOMPARE(content(main)->size(), QSize(792, 503));
    QCOMPARE(content(main)->minimumSize(), QSize(780, 400));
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
    QVERIFY(main.findChildren<QObject*>(QStringLiteral("TCPSock")).isEmpty());
}

void TestMainWindow::stateDefaults()
{
    Fixture f;
    MainWindow main(f.app);
    const MainWindowState& state = main.state();
    QCOMPARE(state.LastStatus, QList<int>({ 0, 0, 0, 0 }));
    QCOMPARE(state.PrintNote_LastSettings.split(QLatin1Char(',')),
             QStringList({ "1", "0", "0", "1", "0", "", "", "1" }));
    QCOMPARE(state.NoteWindowToolbarHeaderState, QStringLiteral("1,1"));
    QVERIFY(state.RecentSearches.isEmpty());
    QVERIFY(state.FilesToOpenAfterLoad.isEmpty());
    QVERIFY(!state.isUnlocked);
    QVERIFY(!state.MainWindowOpen);
    QVERIFY(!main.KillChangeEvent);
    QVERIFY(main.CurrentFilePath().isEmpty());
    QVERIFY(!main.CurrentNoteItem());
    QVERIFY(!main.shownNote()->isNoteDirty);
}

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
    f.app.WindowTheme = theme;
    MainWindow main(f.app);
    auto* box = main.findChild<QWidget*>(QStringLiteral("BackBoxForMac"));
    QCOMPARE(box->palette().color(QPalette::Window).name(), colour);
    QVERIFY(box->autoFillBackground());
}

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
    QVERIFY(!other.shownNote());
    QVERIFY(other.CurrentFilePath().isEmpty());
    QVERIFY(!other.KillChangeEvent);
    QCOMPARE(other.windowKind(), NoteFieldSource::WindowKind::Other);

    QVERIFY(qobject_cast<QuillmarWindow_SuperClass*>(&main));
    QVERIFY(!qobject_cast<MainWindow*>(&other));
}

void TestMainWindow::guardClearsTheFlagAtScopeEnd()
{
    Fixture f;
    MainWindow main(f.app);
    {
        ScopedFlag guard(main.KillChangeEvent);
        QVERIFY(main.KillChangeEvent);
        {
            // The plain-flag rule: an inner guard's end clears the flag for
            // the outer scope too.
            ScopedFlag inner(main.KillChangeEvent);
        }
        QVERIFY(!main.KillChangeEvent);
    }
    QVERIFY(!main.KillChangeEvent);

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
    f.app.menuBar()->refreshEnabling();

    // clang-format off
    const QStringList handlers = {
        "FileSaveAsNewNote", "FileShowMyReadLists", "IndexRebuildIndex", "FileNew", "FileUnlockNotes",
        "EditPreferences", "FilePageSetup", "FilePrint", "EditDeleteNote", "FileUpdateExistingNote", "EditToggleLog",
        "FileEMailthisNote", "FileGetInfo", "EditCategoryTitleChange", "FileSaveAttachment", "EditCopy",
        "IndexExporttoHTML", "IndexReloadCurrentIndex", "CreateAttachmentNewExcelfile", "CreateAttachmentNewWordfile",
        "FileShowAttachmentFolder", "ViewAddressBook", "ViewSortDetails",
        "HistoryBackward", "HistoryForward", "FileUpdateiPod", "HelpQuillmarHelp", "ViewToggleToDos",
        "HistoryClearHistory", "FileAttachACopy", "FileAttachAnAlias", "EditEditNote", "RebuildIndexandNotes",
        "RebuildIndexFile", "FileAttachDel", "FileSave", "EditFindAgain", "FileDuplicate", "ChangeStatusToOpen",
        "ChangeStatusToClosed", "ChangeStatusToOther", "EditFind", "EditToggleFlag", "HelpCheckforUpdate",
        "FileExport", "FileNewToDo", "ViewExpandAllToDos", "ViewCollapseAllToDos", "BookmarksAddBookmark",
        "BookmarksEditBookmarks", "ViewSelectCategoryTable", "ViewSelectDetailsTable", "ViewSelectTitleTable",
        "ViewAllStatus", "ViewClosedStatus", "ViewOpenStatus", "ViewOtherStatus", "SortAlphabetically",
        "SortChronologically", "TextColor", "TextDateTimeStamp", "TextInsertReturnBullet", "TextStylesBold",
        "TextStylesInsertBullet", "TextStylesItalic", "TextStylesPlain", "TextStylesUnderline",
        "TextInsertReturnDateTimeStamp", "TextStylesBigger", "TextStylesSmaller", "EditUndo", "EditRedo", "EditPaste",
        "TextUseDefaultFormatforLastPaste", "TextSetSelectiontoDefaultStyle", "DebugScreen",
        "EditToggleAttachmentFlag",
    };
    // clang-format on
    int found = 0;
    for (const QString& name : handlers) {
        QVERIFY2(!main.answersMenuCommand(name), qPrintable(name));
        if (QAction* item = f.app.menuBar()->findItem(name)) {
            ++found;
            QVERIFY2(!item->isEnabled(), qPrintable(name));
        }
    }
    QVERIFY(found > 60);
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
    strip->repaint();
    QStringList reached;
    connect(&main.controlEvents(), &ControlEvents::raised, this, [&reached](const QString& name) { reached << name; });
    using E = QuillmarControls::Element;
    for (const E element : {E::ToDo, E::Back, E::Fwd}) {
        QVERIFY(!strip->isElementEnabled(element));
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->elementRect(element).center());
    }
    QVERIFY2(reached.isEmpty(), qPrintable(reached.join(QLatin1Char(' '))));
    // The flag filter works: its press reaches the window.
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->elementRect(E::Flag).center());
    QCOMPARE(reached, QStringList({"TopControls_FlagChanged"}));
}

void TestMainWindow::flushWithoutAPreviewLetsCallersGoOn()
{
    Fixture f;
    MainWindow main(f.app);
    QCOMPARE(main.preview().flushPendingEdits(), PreviewSink::FlushResult::NothingToSave);
    QVERIFY(PreviewSink::mayProceed(main.preview().flushPendingEdits()));
    QVERIFY(!PreviewSink::mayProceed(PreviewSink::FlushResult::Cancelled));
    QVERIFY(!PreviewSink::mayProceed(PreviewSink::FlushResult::Failed));
    QVERIFY(!main.browser().reselectByPath(QStringLiteral("Work:Plans:Note.Quillmo")));
}

void TestMainWindow::screenshot()
{
    Fixture f;
    MainWindow main(f.app);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/mainwindow.png");
    QVERIFY(main.grab().save(path));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
