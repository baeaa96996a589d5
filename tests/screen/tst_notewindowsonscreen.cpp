#include "gui/app/App.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/browser/ToDoListModel.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWinToolBar.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowToDos.h"
#include "gui/text/SpellCheckEditField.h"
#include "support/ImageColours.h"
#include "support/NoteWindowsStart.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QSet>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

namespace {

// A pop-up as the screen showed it: its items and the colours of its own X
// window, read back once exposed until it shows more than one (or a while
// has passed).
struct ShownPopUp
{
    QStringList items;
    int screenColours = 0;
    int drawnColours = 0;
};

// Runs `open`, which brings up a pop-up in a menu loop of its own (at once or
// once `open` has returned), reads the pop-up, then chooses `choose` (Return
// on it) or closes it.
std::optional<ShownPopUp> readPopUp(const std::function<void()>& open, const QString& choose = QString())
{
    std::optional<ShownPopUp> shown;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->windowHandle() || !menu->windowHandle()->isExposed()) {
            return;
        }
        poll.stop();
        ShownPopUp read;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            read.items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
            if (!action->isSeparator() && action->text() == choose) {
                chosen = action;
            }
        }
        // The window system shows what the program flushed to it, a moment
        // after the window was exposed.
        (void)QTest::qWaitFor([&] {
            read.screenColours = imageColours(menu->screen()->grabWindow(menu->winId()).toImage());
            return read.screenColours > 1;
        });
        read.drawnColours = imageColours(menu->grab().toImage());
        shown = read;
        if (chosen) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    });
    poll.start();
    open();
    // A pop-up may open only once the event that asked for it has returned.
    (void)QTest::qWaitFor([&shown] { return shown.has_value(); });
    poll.stop();
    return shown;
}

QString text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool trigger(NoteWindowsStart& s, const char* item)
{
    QAction* action = s.app().menuBar()->findItem(QString::fromLatin1(item));
    if (!action || !action->isEnabled()) {
        return false;
    }
    action->trigger();
    return true;
}

// The frame of a shown window once the window system has decorated it, or
// at once where there is no window manager to do so.
QRect settledFrame(QWidget* window)
{
    (void)QTest::qWaitFor([window] { return window->frameGeometry() != window->geometry(); }, 1000);
    return window->frameGeometry();
}

// A window manager on the test's X display for as long as this lives, where
// openbox is installed: frames, placement and size hints then go through it
// as on a user's desktop. Without one the windows go straight to the X server.
class WindowManager
{
public:
    WindowManager()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (program.isEmpty()) {
            return;
        }
        m_process.start(program, { QStringLiteral("--sm-disable") });
        if (!m_process.waitForStarted()) {
            return;
        }
        // It runs once it names itself on the root window, and has taken
        // over once it activates a window shown after that. A window mapped
        // while it still starts up may be lost to it: another one is shown
        // until one is taken.
        if (!QTest::qWaitFor(isManaged, 10000)) {
            return;
        }
        for (int attempt = 0; attempt < 20 && !m_running; ++attempt) {
            QWidget probe;
            probe.resize(120, 80);
            probe.show();
            probe.activateWindow();
            m_running = QTest::qWaitForWindowActive(&probe, 500);
        }
    }
    ~WindowManager()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(5000);
        }
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool running() const { return m_running; }

private:
    static bool isManaged()
    {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
        if (!connection) {
            return false;
        }
        const char name[] = "_NET_SUPPORTING_WM_CHECK";
        xcb_intern_atom_reply_t* atom
            = xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof(name) - 1, name), nullptr);
        if (!atom) {
            return false;
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_get_property_reply_t* property = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
        const bool named = property && xcb_get_property_value_length(property) > 0;
        free(property);
        free(atom);
        return named;
    }

    QProcess m_process;
    bool m_running = false;
};

} // namespace

// Note windows as the screen shows them, read back from an X server: their
// attachment menus drawn in every theme, and their frames on the screen.
class TestNoteWindowsOnScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void attachmentMenusDrawn_data();
    void attachmentMenusDrawn();
    void nextWindowAfterAWidenedOne();
    void toDoPaneGivesBackItsWidth();
    void escapeAfterADisabledTitle();

private:
    std::unique_ptr<NoteWindowsStart> m_start;
};

void TestNoteWindowsOnScreen::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        QSKIP("The windows' pixels are read from an X display: run this test under xvfb-run with the xcb platform.");
    }
}

void TestNoteWindowsOnScreen::init()
{
    m_start = std::make_unique<NoteWindowsStart>();
}

void TestNoteWindowsOnScreen::cleanup()
{
    QVERIFY(dropNoteWindows());
    m_start.reset();
}

void TestNoteWindowsOnScreen::attachmentMenusDrawn_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("menu");

    for (const char* theme : { "Built-in Standard", "Built-in Dark" }) {
        for (const char* menu : { "Attach button", "attachment list" }) {
            QTest::addRow("%s, %s", theme, menu) << QString::fromLatin1(theme) << QString::fromLatin1(menu);
        }
    }
}

void TestNoteWindowsOnScreen::attachmentMenusDrawn()
{
    QFETCH(QString, theme);
    QFETCH(QString, menu);

    NoteWindowsStart& s = *m_start;
    QVERIFY(s.start({ QStringLiteral("Alpha") }));
    s.app().WindowTheme = theme;
    NoteWindow* window = s.editActive(QStringLiteral("Alpha"));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));

    std::optional<ShownPopUp> shown;
    if (menu == QLatin1String("Attach button")) {
        NoteWinToolBar* bar = window->toolBar();
        QWidget* button = bar->widgetForAction(bar->button(QStringLiteral("Attach")));
        QVERIFY(button);
        shown = readPopUp([button] { QTest::mouseClick(button, Qt::LeftButton); });
    } else {
        QWidget* disclosure = window->findChild<QWidget*>(QStringLiteral("AttDisclosure"));
        QVERIFY(disclosure);
        QTest::mouseClick(disclosure, Qt::LeftButton);
        QWidget* viewport = window->controls().AttListBox->viewport();
        QTRY_VERIFY(viewport->isVisible());
        QWindow* handle = window->windowHandle();
        const QPoint at = viewport->mapTo(window, viewport->rect().center());
        shown = readPopUp([handle, at] { QTest::mouseClick(handle, Qt::RightButton, {}, at); });
    }
    QVERIFY(shown);
    QVERIFY2(shown->items.contains(QStringLiteral("Attach a File...")), qPrintable(shown->items.join(", ")));
    QVERIFY2(shown->drawnColours > 1, qPrintable(QString::number(shown->drawnColours)));
    QVERIFY2(shown->screenColours > 1, qPrintable(QString::number(shown->screenColours)));
}

// Create To-Do Item widens one note's window by its to-do pane; the next
// note, which has no to-dos, opens at the size of a note, without a pane or
// an empty to-do, with its frame on the screen.
void TestNoteWindowsOnScreen::nextWindowAfterAWidenedOne()
{
    NoteWindowsStart& s = *m_start;
    QVERIFY(s.start({ QStringLiteral("Contractors"), QStringLiteral("Budget review") }));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    NoteWindow* first = s.editActive(QStringLiteral("Contractors"));
    QVERIFY(first);
    QVERIFY(QTest::qWaitForWindowExposed(first));
    const QSize noteSize = first->contentSize();
    SpellCheckEditField* notes = first->controls().theNotes;
    QTextCursor cursor = notes->textCursor();
    cursor.setPosition(0);
    cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    notes->setTextCursor(cursor);
    QWidget* viewport = notes->viewport();
    const QPoint at(10, 10);
    const std::optional<ShownPopUp> menu = readPopUp(
        [viewport, at] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
            QApplication::sendEvent(viewport, &event);
        },
        QStringLiteral("Create To-Do Item"));
    QVERIFY(menu);
    QTRY_COMPARE(first->contentSize().width(), noteSize.width() + 300);
    QVERIFY2(available.contains(settledFrame(first)), qPrintable(text(first->frameGeometry())));
    QVERIFY(trigger(s, "FileSave"));
    QTRY_VERIFY(!first->state().shown.isNoteDirty);
    QVERIFY(trigger(s, "FileClose"));
    QTRY_VERIFY(openNoteWindows().isEmpty());

    NoteWindow* next = s.editActive(QStringLiteral("Budget review"));
    QVERIFY(next);
    QVERIFY(QTest::qWaitForWindowExposed(next));
    QVERIFY(!next->toDos().isShown());
    QCOMPARE(next->toDos().model()->rowCount(), 0);
    QCOMPARE(next->contentSize(), noteSize);
    const QRect frame = settledFrame(next);
    QVERIFY2(available.contains(frame), qPrintable(text(frame) + QStringLiteral(" on ") + text(available)));
}

// Ctrl+T typed in the text of a note with to-dos shows its pane and, typed
// again, hides it, under a window manager: the frame gives back exactly the
// width the pane took, every time, and stays where it was when the wider
// frame fits. The next notes' windows open at the note's own size, the pane's
// width on top only while they show it.
void TestNoteWindowsOnScreen::toDoPaneGivesBackItsWidth()
{
    const WindowManager manager;
    if (!manager.running()) {
        qInfo("No window manager (openbox) on the display: the windows go straight to the X server.");
    }
    NoteWindowsStart& s = *m_start;
    s.shapeNote = [](QByteArray& bytes) {
        if (bytes.contains("<Title>Shopping</Title>")) {
            bytes.replace("<ToDoState>0</ToDoState>",
                          "<ToDoState>1</ToDoState><ToDoItems><ToDoStatus>0</ToDoStatus>"
                          "<ToDoString>Buy milk</ToDoString></ToDoItems>");
        }
    };
    QVERIFY(s.start({ QStringLiteral("Shopping"), QStringLiteral("Car service") }));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    NoteWindow* first = s.editActive(QStringLiteral("Shopping"));
    QVERIFY(first);
    QVERIFY(QTest::qWaitForWindowExposed(first));
    QVERIFY(!first->toDos().isShown());
    const QRect frame = settledFrame(first);
    const QSize note = first->contentSize();
    const QRect widened(frame.topLeft(), frame.size() + QSize(300, 0));
    QVERIFY2(available.contains(widened), qPrintable(text(widened) + QStringLiteral(" on ") + text(available)));
    QTest::mouseClick(first->controls().theNotes->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    const auto toggle = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier); };
    for (int round = 0; round < 2; ++round) {
        toggle();
        QVERIFY(first->toDos().isShown());
        QTRY_COMPARE(first->frameGeometry(), widened);
        QTRY_COMPARE(first->contentSize(), note + QSize(300, 0));
        toggle();
        QVERIFY(!first->toDos().isShown());
        QTRY_COMPARE(first->frameGeometry(), frame);
        QTRY_COMPARE(first->contentSize(), note);
        QCOMPARE(first->controls().theNotes->width(), note.width());
    }
    // Left showing, the pane comes with the next note that has to-dos.
    toggle();
    QTRY_COMPARE(first->frameGeometry(), widened);
    QVERIFY(trigger(s, "FileClose"));
    // Closed, the window is no base for the next one's cascade.
    QTRY_VERIFY(openNoteWindows().isEmpty() && !s.main->noteWindows().LastNoteWindow());

    NoteWindow* plain = s.editActive(QStringLiteral("Car service"));
    QVERIFY(plain);
    QVERIFY(QTest::qWaitForWindowExposed(plain));
    QVERIFY(!plain->toDos().isShown());
    QCOMPARE(plain->contentSize(), note);
    QCOMPARE(settledFrame(plain), frame);
    QVERIFY(trigger(s, "FileClose"));
    QTRY_VERIFY(openNoteWindows().isEmpty() && !s.main->noteWindows().LastNoteWindow());

    NoteWindow* again = s.editActive(QStringLiteral("Shopping"));
    QVERIFY(again);
    QVERIFY(QTest::qWaitForWindowExposed(again));
    QVERIFY(again->toDos().isShown());
    QTRY_COMPARE(again->contentSize(), note + QSize(300, 0));
    QCOMPARE(again->controls().theNotes->width(), note.width());
    QTRY_COMPARE(settledFrame(again), widened);
}

int main(int argc, char** argv)
{
    // Without an X display the xcb platform cannot start at all; offscreen,
    // the test can still say why it does not run.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    TestNoteWindowsOnScreen test;
    return QTest::qExec(&test, argc, argv);
}

// A click on a title whose menu is off (Text, with the text unfocused) opens
// nothing and leaves the title marked under the pointer; Escape takes the
// mark away and leaves the window open. The bar marks it only from the
// window system's own pointer moves, hence on screen.
void TestNoteWindowsOnScreen::escapeAfterADisabledTitle()
{
    NoteWindowsStart& s = *m_start;
    QVERIFY(s.start({ QStringLiteral("Alpha") }));
    QPointer<NoteWindow> window = s.editActive(QStringLiteral("Alpha"));
    QVERIFY(window);
    auto* title = window->findChild<QWidget*>(QStringLiteral("theTitle"));
    QVERIFY(title);
    title->setFocus();
    QTRY_COMPARE(QApplication::focusWidget()->window(), window.data());
    QMenu* text = s.app().menuBar()->findMenu(QStringLiteral("TextMenu"));
    QVERIFY(text);
    QTRY_VERIFY(!text->menuAction()->isEnabled());
    auto* bar = window->findChild<QMenuBar*>();
    QVERIFY(bar);
    const QRect shown = bar->actionGeometry(text->menuAction());
    QVERIFY(shown.isValid());
    QTest::mouseClick(bar, Qt::LeftButton, {}, shown.center());
    QTest::mouseMove(bar, shown.center() + QPoint(1, 0));
    QTRY_COMPARE(bar->activeAction(), text->menuAction());
    QVERIFY(!QApplication::activePopupWidget());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(window && window->isVisible());
    QVERIFY(!bar->activeAction());

    // With nothing marked, Escape closes the window as before.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!window || !window->isVisible());
}

#include "tst_notewindowsonscreen.moc"
