#include "gui/app/App.h"
#include "gui/attachments/AttachmentContextMenu.h"
#include "gui/attachments/AttachmentListModel.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/notewin/NoteWinToolBar.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/text/SpellCheckEditField.h"
#include "support/AccessibilityBus.h"
#include "support/NoteWindowsStart.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace {

AccessibilityBus* s_bus = nullptr;

QList<QMenu*> shownPopUps(bool exposedOnly = false)
{
    QList<QMenu*> menus;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(widget);
        if (menu && menu->isVisible()
            && (!exposedOnly || (menu->windowHandle() && menu->windowHandle()->isExposed()))) {
            menus.append(menu);
        }
    }
    return menus;
}

// How many colours a pop-up's own X window holds, read from that window as a
// capture of it (xwd -id) reads it: where another window covers it, what it
// has not drawn itself. QScreen::grabWindow reads the screen over it instead.
int ownWindowColours(QWidget* popUp)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    QWindow* handle = popUp->windowHandle();
    if (!x11 || !handle) {
        return 0;
    }
    const QSize size = handle->size() * handle->devicePixelRatio();
    xcb_connection_t* connection = x11->connection();
    const xcb_get_image_cookie_t cookie = xcb_get_image(connection,
                                                        XCB_IMAGE_FORMAT_Z_PIXMAP,
                                                        xcb_drawable_t(popUp->winId()),
                                                        0,
                                                        0,
                                                        uint16_t(size.width()),
                                                        uint16_t(size.height()),
                                                        ~0U);
    xcb_get_image_reply_t* image = xcb_get_image_reply(connection, cookie, nullptr);
    if (!image) {
        return 0;
    }
    const int length = xcb_get_image_data_length(image);
    const int pixels = size.width() * size.height();
    const int bytes = pixels > 0 ? length / pixels : 0;
    const uint8_t* data = xcb_get_image_data(image);
    QSet<quint32> seen;
    for (int i = 0; bytes > 0 && bytes <= 4 && i + bytes <= length; i += bytes) {
        quint32 pixel = 0;
        std::memcpy(&pixel, data + i, size_t(bytes));
        seen.insert(bytes == 4 ? pixel & 0xFFFFFFU : pixel);
    }
    std::free(image);
    return int(seen.size());
}

// What a screen reader's press of a button brought up, and a second press
// made while the first pop-up was up, as a reader that had no answer to the
// first makes it.
struct PressedTwice
{
    QStringList items;
    // The pop-ups up after the second press.
    int shown = 0;
    // The colours of the first pop-up's own X window, read back until it
    // shows more than one (or a while has passed).
    int firstColours = 0;
    // Whether the first press had its answer while its pop-up was up.
    bool firstAnswered = false;
};

// Presses through `press` (a call on the accessibility bus), reads what came
// up, presses again, reads again, then closes every pop-up with Escape.
std::optional<PressedTwice> pressTwice(const std::function<QDBusPendingCall()>& press)
{
    std::optional<PressedTwice> read;
    std::optional<QDBusPendingCall> first;
    std::optional<QDBusPendingCall> second;
    QPointer<QMenu> firstMenu;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!firstMenu) {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->windowHandle() || !menu->windowHandle()->isExposed()) {
                return;
            }
            firstMenu = menu;
            second = press();
            return;
        }
        // The second press answered, or a pop-up of its own on the screen.
        if (!second->isFinished() && shownPopUps(true).size() < 2) {
            return;
        }
        poll.stop();
        PressedTwice seen;
        seen.firstAnswered = first->isFinished();
        for (QAction* action : firstMenu->actions()) {
            seen.items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        (void)QTest::qWaitFor(
            [&] {
                seen.firstColours = ownWindowColours(firstMenu);
                return seen.firstColours > 1;
            },
            2000);
        seen.shown = int(shownPopUps().size());
        read = seen;
        // The top one first: Escape closes only the pop-up it reaches.
        for (QList<QMenu*> menus = shownPopUps(); !menus.isEmpty(); menus = shownPopUps()) {
            QMenu* top = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QTest::keyClick(top ? top : menus.constLast(), Qt::Key_Escape);
        }
    });
    poll.start();
    first = press();
    const bool done
        = QTest::qWaitFor([&] { return read && shownPopUps().isEmpty() && second && second->isFinished(); }, 20000);
    poll.stop();
    return done ? read : std::nullopt;
}

} // namespace

// Controls pressed through the accessibility bridge, as a screen reader or a
// test tool presses them, on a real X screen.
class TestAccessibilityOnScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void popUpPressedThroughAccessibility_data();
    void popUpPressedThroughAccessibility();

private:
    std::unique_ptr<NoteWindowsStart> m_start;
};

void TestAccessibilityOnScreen::initTestCase()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        QSKIP("The windows' pixels are read from an X display: run this test under xvfb-run with the xcb platform.");
    }
    if (!s_bus || !s_bus->announce()) {
        QSKIP(qPrintable(QStringLiteral("No accessibility bus: %1.").arg(s_bus ? s_bus->whyNot() : QString())));
    }
    // The bridge comes up with the application and connects to the test's bus.
    QTRY_VERIFY(QAccessible::isActive());
    QTRY_VERIFY(QDBusConnection(QStringLiteral("a11y")).isConnected());
}

void TestAccessibilityOnScreen::init()
{
    m_start = std::make_unique<NoteWindowsStart>();
}

void TestAccessibilityOnScreen::cleanup()
{
    QVERIFY(dropNoteWindows());
    m_start.reset();
}

void TestAccessibilityOnScreen::popUpPressedThroughAccessibility_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("item");

    QTest::newRow("Attach, Built-in Standard") << "Built-in Standard"
                                               << "Attach"
                                               << "Attach a File...";
    QTest::newRow("Attach, Built-in Dark") << "Built-in Dark"
                                           << "Attach"
                                           << "Attach a File...";
    QTest::newRow("Font") << "Built-in Standard"
                          << "Font"
                          << "DejaVu Sans";
    QTest::newRow("Style") << "Built-in Standard"
                           << "Style"
                           << "Bold";
}

// A screen reader presses a note window's toolbar button that brings up a
// pop-up: the press is answered at once, the pop-up draws, a second press
// made while it is up brings up no second pop-up over it, and Escape runs
// nothing.
void TestAccessibilityOnScreen::popUpPressedThroughAccessibility()
{
    QFETCH(QString, theme);
    QFETCH(QString, button);
    QFETCH(QString, item);

    NoteWindowsStart& s = *m_start;
    QVERIFY(s.start({ QStringLiteral("Alpha") }));
    s.app().WindowTheme = theme;
    NoteWindow* window = s.editActive(QStringLiteral("Alpha"));
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // The text buttons wait for the text's focus.
    window->controls().theNotes->setFocus();
    NoteWinToolBar* bar = window->toolBar();
    QAction* action = bar->button(button);
    QVERIFY(action);
    QTRY_VERIFY(action->isEnabled());
    QWidget* pressed = bar->widgetForAction(action);
    QVERIFY(pressed);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(pressed);
    QVERIFY(accessible && accessible->actionInterface());
    const int pressIndex
        = int(accessible->actionInterface()->actionNames().indexOf(QAccessibleActionInterface::pressAction()));
    QVERIFY(pressIndex >= 0);
    const QString path
        = QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(accessible));
    const QString bridge = QDBusConnection(QStringLiteral("a11y")).baseService();
    QDBusConnection reader = QDBusConnection::connectToBus(s_bus->address(), QStringLiteral("reader"));
    QVERIFY(reader.isConnected());
    const auto press = [&reader, &bridge, &path, pressIndex] {
        QDBusMessage call = QDBusMessage::createMethodCall(
            bridge, path, QStringLiteral("org.a11y.atspi.Action"), QStringLiteral("DoAction"));
        call << pressIndex;
        return reader.asyncCall(call);
    };
    const int rows = window->controls().AttListBox->attachments()->rowCount();

    const std::optional<PressedTwice> twice = pressTwice(press);
    QDBusConnection::disconnectFromBus(QStringLiteral("reader"));
    QVERIFY(twice);
    QVERIFY2(twice->items.contains(item), qPrintable(twice->items.join(", ")));
    QVERIFY2(twice->firstColours > 1, qPrintable(QStringLiteral("%1 colour(s)").arg(twice->firstColours)));
    QCOMPARE(twice->shown, 1);
    QVERIFY(twice->firstAnswered);
    // Escape chose nothing: no dialog came, nothing was attached or styled.
    QVERIFY(s.dialogs->fileRequests.isEmpty());
    QVERIFY(s.dialogs->asked.isEmpty());
    QCOMPARE(window->controls().AttListBox->attachments()->rowCount(), rows);
    QVERIFY(!window->state().shown.isNoteDirty);
}

int main(int argc, char** argv)
{
    // Without an X display the xcb platform cannot start at all; offscreen,
    // the test can still say why it does not run.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The bus comes before the application, whose bridge connects to it.
    AccessibilityBus bus;
    s_bus = &bus;
    QApplication application(argc, argv);
    TestAccessibilityOnScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessibilityonscreen.moc"
