/*
 * Starts the program's windows for each test and reads them as a screen reader would, through Qt's
 * accessibility interfaces. window() hands a test the main window, or a note window it opens from
 * the list. The tests then walk the interface tree below it, compare names with tooltips, and
 * drive drawn parts through their action and value interfaces, checking the result on the control
 * itself. The windows live in m_start, which init() fills before a test and cleanup() empties
 * after it, so a test must not keep interface pointers beyond its own end.
 */
#include "core/mainwin/BottomBarGeometry.h"
#include "gui/notewin/NoteWinToolBar.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "support/NoteWindowsStart.h"
#include "support/OffscreenScreen.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QHelpEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QToolTip>

// A screen reader can name every control of the main window and of a note
// window: each icon button has a tooltip and an accessible name from its
// command's caption, and the drawn strip and bottom bar expose their parts.
class TestControlNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void everyControlHasAName_data();
    void everyControlHasAName();
    void iconButtonsAreNamed_data();
    void iconButtonsAreNamed();
    void drawnPartsAreNamed_data();
    void drawnPartsAreNamed();
    void sliderTellsItsPosition();
    void aScreenReaderPressesDrawnParts_data();
    void aScreenReaderPressesDrawnParts();

private:
    // Only "main" is matched; any other text opens a note window. The result is null if no note
    // window appears or gets exposed in time, so callers verify it before use.
    QWidget* window(const QString& which);

    // Owns the started windows from init() to cleanup(). The pointers window() returns are
    // borrowed and must not be deleted.
    std::unique_ptr<NoteWindowsStart> m_start;
};

namespace {

// The roles a screen reader announces as something to use.
bool isControl(QAccessible::Role role)
{
    // Roles outside this list, such as plain text or a grouping pane, may go without a name.
    // collectControls() still looks below them, so a nameless pane does not hide a nameless button
    // inside it.
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::ToolBar:
        return true;
    default:
        return false;
    }
}

// Every shown control under an interface, as "role: name".
void collectControls(QAccessibleInterface* node, QStringList* unnamed, int depth = 0)
{
    // An invisible node ends the walk for all that lies under it, so the controls of a hidden
    // panel are not reported. The depth limit bounds the recursion: the root is 0 and nodes down
    // to 12 are looked at.
    if (!node || depth > 12 || node->state().invisible) {
        return;
    }
    // Only controls without a name are added, and a name of blanks counts as none. The entry holds
    // the role's number and the object name. A drawn part has no QObject behind it, so for it the
    // role number is the only clue.
    if (isControl(node->role()) && node->text(QAccessible::Name).trimmed().isEmpty()) {
        const QObject* object = node->object();
        unnamed->append(QStringLiteral("%1 %2").arg(int(node->role())).arg(object ? object->objectName() : QString()));
    }
    // A list's rows and cells are named by their texts; their own count is not asked.
    if (node->role() == QAccessible::List || node->role() == QAccessible::Table || node->role() == QAccessible::Tree) {
        return;
    }
    // A tool bar is itself a control that needs a name, but unlike a list it is also walked into,
    // so its buttons are checked as well.
    for (int i = 0; i < node->childCount(); ++i) {
        collectControls(node->child(i), unnamed, depth + 1);
    }
}

// Gives the tooltip a widget shows at a point in its own coordinates, or an empty string if none
// is up. sendEvent() delivers directly, so the widget has answered by the time the text is read,
// without waiting for the hover delay.
QString tipAt(QWidget* widget, const QPoint& point)
{
    QHelpEvent event(QEvent::ToolTip, point, widget->mapToGlobal(point));
    QApplication::sendEvent(widget, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

// Runs before each test function and again for each of its data rows, so text typed or a note
// window opened by one row does not reach the next.
void TestControlNames::init()
{
    m_start = std::make_unique<NoteWindowsStart>();
    QVERIFY(m_start->start());
}

void TestControlNames::cleanup()
{
    // A tooltip belongs to the whole application and not to a window, so it is hidden here or it
    // could show up in the next test. Note windows go before m_start is released.
    QToolTip::hideText();
    QVERIFY(dropNoteWindows());
    m_start.reset();
}

QWidget* TestControlNames::window(const QString& which)
{
    if (which == QLatin1String("main")) {
        return m_start->main;
    }
    // The row is looked up by its text, so the test does not depend on the list's sorting. Return
    // then opens the selected note, and the wait covers the time until its window exists.
    BrowserClicks::clickRow(m_start->details(), m_start->rowOf(QStringLiteral("Alpha")));
    QTest::keyClick(m_start->details(), Qt::Key_Return);
    if (!QTest::qWaitFor([] { return !openNoteWindows().isEmpty(); })) {
        return nullptr;
    }
    NoteWindow* note = openNoteWindows().constFirst();
    return QTest::qWaitForWindowExposed(note) ? note : nullptr;
}

void TestControlNames::everyControlHasAName_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("the main window") << "main";
    QTest::newRow("a note window") << "note";
}

void TestControlNames::everyControlHasAName()
{
    QFETCH(QString, which);
    QWidget* shown = window(which);
    QVERIFY(shown);
    QStringList unnamed;
    // The names are gathered over the whole window before the check, so a failure lists all the
    // nameless controls found and not just the first.
    collectControls(QAccessible::queryAccessibleInterface(shown), &unnamed);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
}

void TestControlNames::iconButtonsAreNamed_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QStringList>("expected"); // "object name: caption" of some of them

    // clang-format off
    QTest::newRow("the main window") << "main" << QStringList{
        "AttDisclosure: Attachments", "NotesDisclosure: Notes", "ToDoDisclosure: To-Dos"};
    // Lines must match "object name: caption" exactly as iconButtonsAreNamed() builds them,
    // including the ellipsis character. Other buttons may exist without failing the test.
    // AttDisclosure can stand in both rows because only one window's children are searched.
    QTest::newRow("a note window") << "note" << QStringList{
        "Btn_New: New Note", "Btn_Save: Save", "Btn_Attach: Attachments\u2026", "Btn_Print: Print",
        "Btn_Stamp: Insert Date/Time Stamp", "Btn_Bullet: Insert Bullet", "Btn_ToDo: Toggle To-Dos",
        "Btn_Font: Font", "Btn_Style: Text Style and Size", "Btn_Color: Color", "Btn_Spelling: Check Spelling",
        "ToggleHeaderBtn: Toggle Header", "AttDisclosure: Attachments"};
    // clang-format on
}

// A button that shows a picture or an arrow rather than its caption.
void TestControlNames::iconButtonsAreNamed()
{
    QFETCH(QString, which);
    QFETCH(QStringList, expected);
    QWidget* shown = window(which);
    QVERIFY(shown);
    QStringList named;
    for (QAbstractButton* button : shown->findChildren<QAbstractButton*>()) {
        const auto* tool = qobject_cast<QToolButton*>(button);
        // A button counts if it has no text, shows an arrow, or is a tool button in icon-only
        // style with an icon. The icon must be checked too: icon-only is QToolButton's default
        // style, and without an icon such a button draws its text.
        const bool iconOnly = button->text().isEmpty()
            || (tool
                && (tool->arrowType() != Qt::NoArrow
                    || (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())));
        // Qt gives its own helper widgets names that begin with "qt_", such as a tool bar's
        // extension button. They carry no command, so they are passed over.
        if (!iconOnly || button->objectName().startsWith(QLatin1String("qt_"))) {
            continue;
        }
        // findChildren() also returns hidden buttons, so unlike collectControls() this check
        // covers buttons that are not shown at the moment. The tooltip must equal the name
        // exactly; an appended shortcut would fail it.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
        const QString name = face->text(QAccessible::Name);
        QVERIFY2(!name.isEmpty(), qPrintable(button->objectName()));
        QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
        QCOMPARE(button->toolTip(), name);
        named << button->objectName() + QStringLiteral(": ") + name;
    }
    for (const QString& line : expected) {
        QVERIFY2(named.contains(line), qPrintable(line + QStringLiteral(" in ") + named.join(QLatin1Char('|'))));
    }
}

void TestControlNames::drawnPartsAreNamed_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("width"); // the main window's content width
    QTest::addColumn<QStringList>("names"); // the shown parts, in order

    // clang-format off
    QTest::newRow("the strip, wide") << "main" << "TopControls" << 1200 << QStringList{
        "Search Notes", "Search Options", "Status Filter", "Toggle To-Dos", "Show Flagged Notes Only",
        "Lock/Unlock Encryption", "Backward", "Forward"};
    // Compared with the row above, only the width differs: at 785 Backward and Forward must be
    // reported invisible, while the first six parts stay in the same order.
    QTest::newRow("the strip at the first size: the arrows gave way") << "main" << "TopControls" << 785 << QStringList{
        "Search Notes", "Search Options", "Status Filter", "Toggle To-Dos", "Show Flagged Notes Only",
        "Lock/Unlock Encryption"};
    // "search" is no window of its own. It makes drawnPartsAreNamed() type a text into the strip
    // first, which brings up Clear Search between Search Options and Status Filter.
    QTest::newRow("the strip with a search: its clear button") << "search" << "TopControls" << 785 << QStringList{
        "Search Notes", "Search Options", "Clear Search", "Status Filter", "Toggle To-Dos", "Show Flagged Notes Only",
        "Lock/Unlock Encryption"};
    QTest::newRow("the bottom bar") << "main" << "BottomBar" << 785 << QStringList{"New Note", "Edit Note\u2026", "Print", "Save"};
    QTest::newRow("a note window's find field") << "note" << "SearchFieldContainer1" << 785 << QStringList{
        "Find in Note", "Find Options"};
    // clang-format on
}

// Each shown part is a child of its control's interface with its name, and
// the tooltip where the part lies says the same.
void TestControlNames::drawnPartsAreNamed()
{
    QFETCH(QString, which);
    QFETCH(QString, control);
    QFETCH(int, width);
    QFETCH(QStringList, names);
    MainWindow* main = m_start->main;
    // The resize is done for the note window's row too, where it has no bearing on the outcome.
    // The width is polled because the layout may settle only after further events.
    main->resizeContent(QSize(width, 560));
    QTRY_COMPARE(main->centralWidget()->width(), width);
    if (which == QLatin1String("search")) {
        QuillmarControls* strip = main->controls().TopControls;
        QTest::mouseClick(strip->searchField(), Qt::LeftButton, {}, strip->searchField()->rect().center());
        QTest::keyClicks(strip->searchField(), QStringLiteral("soda"));
        QCOMPARE(strip->GetText(), QStringLiteral("soda"));
    }
    QWidget* top = window(which == QLatin1String("note") ? which : QStringLiteral("main"));
    QVERIFY(top);
    auto* drawn = top->findChild<QWidget*>(control);
    QVERIFY(drawn);
    // repaint() paints at once, so the places read below come after a paint at the new width and
    // with the typed text.
    drawn->repaint();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(drawn);
    QVERIFY(!face->text(QAccessible::Name).isEmpty());
    QStringList shown;
    for (int i = 0; i < face->childCount(); ++i) {
        QAccessibleInterface* part = face->child(i);
        if (part->state().invisible) {
            continue;
        }
        const QString name = part->text(QAccessible::Name);
        shown << name;
        // Hidden parts keep their index in the child list. That is why i, and not the number of
        // names gathered so far, is compared here: a part after a hidden one still answers to its
        // full index.
        QCOMPARE(face->indexOfChild(part), i);
        QCOMPARE(part->parent(), face);
        // Parts with an object are real widgets, such as an input field, and are checked by name
        // and parent only. Accessible rectangles are in screen coordinates, as childAt() expects,
        // but tipAt() wants the control's own, hence the mapping.
        if (!part->object()) {
            // A drawn part: its tooltip, where it lies, names it too.
            const QRect area(drawn->mapFromGlobal(part->rect().topLeft()), part->rect().size());
            QVERIFY(drawn->rect().contains(area));
            QCOMPARE(face->childAt(part->rect().center().x(), part->rect().center().y()), part);
            // The slider's tooltip depends on the position under the pointer, so it has no single
            // text to compare. sliderTellsItsPosition() checks those tips one by one.
            if (part->role() != QAccessible::Slider) {
                QCOMPARE(tipAt(drawn, area.center()), name);
            }
        }
    }
    QCOMPARE(shown, names);
}

// The slider's value reads Open, Closed, Other or All, follows a click, and a
// screen reader moves it through its positions or its value.
void TestControlNames::sliderTellsItsPosition()
{
    QuillmarControls* strip = m_start->main->controls().TopControls;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(strip);
    QAccessibleInterface* slider = nullptr;
    for (int i = 0; i < face->childCount(); ++i) {
        if (face->child(i)->role() == QAccessible::Slider) {
            slider = face->child(i);
        }
    }
    QVERIFY(slider);
    // The slider starts on its last position: "All" is index 3 of 0 to 3, which is also the child
    // found checked below.
    QCOMPARE(slider->text(QAccessible::Value), QStringLiteral("All"));
    QCOMPARE(slider->childCount(), 4);
    QStringList positions;
    for (int i = 0; i < slider->childCount(); ++i) {
        positions << slider->child(i)->text(QAccessible::Name);
        QCOMPARE(tipAt(strip, strip->mapFromGlobal(slider->child(i)->rect().center())), positions.last());
    }
    QCOMPARE(positions,
             QStringList({ "Show Open Status", "Show Closed Status", "Show Other Status", "Show All Status" }));
    QVERIFY(slider->child(3)->state().checked);

    // The point is in the strip's own coordinates and lies on the first position, so moving the
    // slider means changing it here.
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(30, 40));
    QCOMPARE(strip->GetStatus(), 0);
    QCOMPARE(slider->text(QAccessible::Value), QStringLiteral("Open"));
    QVERIFY(slider->child(0)->state().checked);

    // Toggling the second child must move the real control: index 1 is read back from the strip,
    // not only from the interface.
    slider->child(1)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(strip->GetStatus(), 1);
    QCOMPARE(slider->text(QAccessible::Value), QStringLiteral("Closed"));

    // The value is the same zero-based index as GetStatus(), so four positions give a maximum of
    // 3.
    slider->valueInterface()->setCurrentValue(2);
    QCOMPARE(strip->GetStatus(), 2);
    QCOMPARE(slider->valueInterface()->currentValue().toInt(), 2);
    QCOMPARE(slider->valueInterface()->maximumValue().toInt(), 3);
    QCOMPARE(slider->text(QAccessible::Value), QStringLiteral("Other"));
}

void TestControlNames::aScreenReaderPressesDrawnParts_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("part");

    QTest::newRow("the bottom bar's New opens a note window") << "BottomBar"
                                                              << "New Note";
    QTest::newRow("the strip's flag shows flagged notes only") << "TopControls"
                                                               << "Show Flagged Notes Only";
    QTest::newRow("the strip's clear button empties the search") << "TopControls"
                                                                 << "Clear Search";
}

void TestControlNames::aScreenReaderPressesDrawnParts()
{
    QFETCH(QString, control);
    QFETCH(QString, part);
    MainWindow* main = m_start->main;
    QuillmarControls* strip = main->controls().TopControls;
    // Typed for all rows, because Clear Search is shown only while the field holds text. The other
    // two parts must work with a search in place.
    QTest::keyClicks(strip->searchField(), QStringLiteral("zzz"));
    auto* drawn = main->findChild<QWidget*>(control);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(drawn);
    QAccessibleInterface* found = nullptr;
    for (int i = 0; i < face->childCount(); ++i) {
        if (face->child(i)->text(QAccessible::Name) == part) {
            found = face->child(i);
        }
    }
    QVERIFY(found);
    QAccessibleActionInterface* actions = found->actionInterface();
    QVERIFY(actions);
    // Exactly one action is required, so the test can run it without knowing whether the part
    // calls it a press or a toggle.
    QCOMPARE(actions->actionNames().size(), 1);
    actions->doAction(actions->actionNames().constFirst());
    if (control == QLatin1String("BottomBar")) {
        QTRY_COMPARE(openNoteWindows().size(), 1);
    } else if (part == QLatin1String("Clear Search")) {
        QCOMPARE(strip->GetText(), QString());
        // The interface found before the press is asked again after it. The part therefore has to
        // stay alive and turn invisible, rather than be removed from its parent.
        QVERIFY(found->state().invisible);
    } else {
        QVERIFY(strip->GetFlagState());
        QVERIFY(found->state().checked);
    }
}

QUILLMAR_TEST_MAIN_ON_SCREEN(TestControlNames, 1280, 800)
#include "tst_controlnames.moc"
