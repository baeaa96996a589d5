/*
 * Presses, types into and grabs a live QuillmarControls strip, comparing the order of its signals,
 * the rectangles it reports and its pixels with fixed expectations. For each data row init()
 * builds a new host window and strip and connects the log; a test then calls showStrip(), sets the
 * state it needs and often empties the log before the step it measures. Coordinates are logical
 * pixels inside the strip, mostly those of the 800 wide layout, while grabbed images have twice as
 * many pixels each way. main() sets that ratio, which has to happen before the application exists.
 */
#include "core/ui/controls/SearchString.h"
#include "core/app/WindowThemeObject.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "gui/ui/resources/InterfacePictures.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using Element = QuillmarControls::Element;

// Drives a real strip offscreen at twice the pixel ratio, with real mouse and
// key events; every signal it raises is written to a log in order.
class TestTopStrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void geometry_data();
    void geometry();
    void presses_data();
    void presses();
    void togglesCarryTheirState_data();
    void togglesCarryTheirState();
    void disabledSlider();
    void disabledElementsRaiseNothing_data();
    void disabledElementsRaiseNothing();
    void greyedPictures_data();
    void greyedPictures();
    void arrowReleasedElsewhere();
    void fieldRules_data();
    void fieldRules();
    void returnKey();
    void simulatedClicks();
    void buttonsThatGaveWayStillAnswerTheirCommands();
    void searchFieldOperations();
    void sliderClickGivesTheFocusBack();
    void pointer_data();
    void pointer();
    void screenshots_data();
    void screenshots();

private:
    void showStrip(int width);
    void record();
    void allEnabled();

    // Owns the strip as its child widget; m_strip is a plain pointer, valid between init() and
    // cleanup().
    std::unique_ptr<QWidget> m_host;
    QuillmarControls* m_strip = nullptr;
    // Holds one entry for each recorded signal, in the order raised and in the wording record()
    // gives it. Tests empty it to drop what their own set-up raised.
    QStringList m_log;
    // Counts calls of the beeper that init() installs; a press on the disabled slider is the case
    // that raises it.
    int m_beeps = 0;
};

namespace {

QString flag(bool state)
{
    return state ? QStringLiteral("true") : QStringLiteral("false");
}

// The picture as the strip drew it at `place`, without the rounded corners
// where the backdrop shows through.
bool drawnAs(QWidget& strip, const QPoint& place, const QPixmap& picture)
{
    // Leaves 3 logical pixels off each side, so a picture of 32 by 23 is compared over its inner
    // 26 by 17.
    const QRect inner(place + QPoint(3, 3), picture.deviceIndependentSize().toSize() - QSize(6, 6));
    // QImage treats images of different formats as unequal, so both sides are brought to RGB32
    // before they are compared.
    const QImage drawn = strip.grab(inner).toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = picture.devicePixelRatio();
    // The pixmap is cropped in device pixels, so the inset of 3 becomes 6 at a ratio of 2. If the
    // picture's ratio differs from the strip's, the sizes differ and the result is false.
    const QRect source(QPoint(3, 3) * ratio, inner.size() * ratio);
    const QImage expected = picture.toImage().copy(source).convertToFormat(QImage::Format_RGB32);
    return drawn.size() == expected.size() && drawn == expected;
}

} // namespace

// Qt Test calls this before each data row, not just once per test function, so no state of the
// strip carries over from one row to the next.
void TestTopStrip::init()
{
    // The strip sits in a window with another field that has the focus, as
    // in the main window, so its search field is not focused on showing.
    m_host = std::make_unique<QWidget>();
    auto* other = new QLineEdit(m_host.get());
    other->setObjectName(QStringLiteral("OtherField"));
    other->setGeometry(0, 75, 100, 20);
    m_strip = new QuillmarControls(m_host.get());
    m_strip->move(0, 0);
    // The window is not shown yet; Qt remembers this widget and gives it the focus when the window
    // becomes active.
    other->setFocus();
    m_log.clear();
    m_beeps = 0;
    // Takes the place of an audible beep, so a test can check that one was asked for.
    m_strip->setBeeper([this] { ++m_beeps; });
    // Connected last, so signals raised while the strip is being built do not reach the log.
    record();
}

void TestTopStrip::cleanup()
{
    // Deletes the strip along with its host, which also ends the connections made by record().
    // Without that the pointer below would dangle.
    m_host.reset();
    m_strip = nullptr;
}

void TestTopStrip::showStrip(int width)
{
    m_strip->resize(width, 70);
    // The host is 30 higher than the strip, which leaves room for the other field at y 75.
    m_host->resize(width, 100);
    m_host->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
}

void TestTopStrip::allEnabled()
{
    // The slider starts disabled, as disabledSlider checks, so tests that press it have to enable
    // it first. The three toggles need no such step.
    m_strip->SetStatusSliderState(true);
    m_strip->SetEnabledHistoryButtonState(true, true);
}

void TestTopStrip::record()
{
    QuillmarControls* s = m_strip;
    // A pointer to a signal carries its parameter types, so there is one helper for each parameter
    // list. The name is passed as text because the pointer cannot supply it.
    const auto plain = [this, s](void (QuillmarControls::*signal)(), const char* name) {
        connect(s, signal, this, [this, name] { m_log.append(QString::fromLatin1(name)); });
    };
    const auto withBool = [this, s](void (QuillmarControls::*signal)(bool), const char* name) {
        connect(s, signal, this, [this, name](bool v) { m_log.append(QString::fromLatin1(name) + u' ' + flag(v)); });
    };
    const auto withText = [this, s](void (QuillmarControls::*signal)(const QString&), const char* name) {
        connect(s, signal, this, [this, name](const QString& t) {
            QString shown = t;
            // Characters 13 and 3 get readable names, so that an expected log can tell the Return
            // key from the Enter key.
            shown.replace(QChar(13), QStringLiteral("<return>")).replace(QChar(3), QStringLiteral("<enter>"));
            m_log.append(QString::fromLatin1(name) + u' ' + shown);
        });
    };
    // SearchFieldFocus is not connected in this method; searchFieldOperations counts it with a spy
    // of its own.
    connect(s, &QuillmarControls::StatusChanged, this, [this](int v) {
        m_log.append(QStringLiteral("StatusChanged %1").arg(v));
    });
    plain(&QuillmarControls::SearchFieldCleared, "SearchFieldCleared");
    plain(&QuillmarControls::SearchFieldMenuMouseDown, "SearchFieldMenuMouseDown");
    plain(&QuillmarControls::BackClicked, "BackClicked");
    plain(&QuillmarControls::FwdClicked, "FwdClicked");
    plain(&QuillmarControls::MouseDownInStatusSlider, "MouseDownInStatusSlider");
    plain(&QuillmarControls::SearchFieldKeyUp, "SearchFieldKeyUp");
    plain(&QuillmarControls::BackContextualClicked, "BackContextualClicked");
    plain(&QuillmarControls::FwdContextualClicked, "FwdContextualClicked");
    withBool(&QuillmarControls::LockChanged, "LockChanged");
    withBool(&QuillmarControls::FlagChanged, "FlagChanged");
    withBool(&QuillmarControls::ToDoChanged, "ToDoChanged");
    withText(&QuillmarControls::SearchFieldTextChanged, "SearchFieldTextChanged");
    withText(&QuillmarControls::SearchFieldKeyDown, "SearchFieldKeyDown");
    withText(&QuillmarControls::SearchFieldHitReturn, "SearchFieldHitReturn");
}

void TestTopStrip::geometry_data()
{
    QTest::addColumn<int>("width");
    // The drop-down, clear and button texts read left|top|bottom|right with both ends included:
    // 217|25|47|248 is 32 wide and 23 high.
    QTest::addColumn<QString>("dropDown");
    QTest::addColumn<QString>("clear");
    QTest::addColumn<QRect>("field");
    // This text has another order, left|top|width|height. At 800 wide it starts at 477, 3 left of
    // the drop-down's 480, and 477 + 302 = 779 lies 3 past the clear button's right edge 776.
    QTest::addColumn<QString>("focusArea");
    // An empty text stands for a button that is not drawn.
    QTest::addColumn<QStringList>("buttons"); // to-do, flag, lock, back, forward

    // The five buttons stand 40 apart from 217 on. At 600 wide the step shrinks to 35; at 497 it
    // is 33 from a start at 203, with no rectangle for the two arrows.
    const QStringList design = { "217|25|47|248", "257|25|47|288", "297|25|47|328", "337|25|47|368", "377|25|47|408" };
    // clang-format off
    QTest::newRow("800 wide") << 800 << "480|25|49|506" << "750|25|49|776" << QRect(510, 30, 241, 15) << "477|22|302|30"
        << design;
    QTest::newRow("600 wide: the buttons close up") << 600 << "398|25|49|424" << "550|25|49|576" << QRect(428, 30, 123, 15)
        << "395|22|184|30" << QStringList{"217|25|47|248", "252|25|47|283", "287|25|47|318", "322|25|47|353", "357|25|47|388"};
    QTest::newRow("497 wide: the arrows give way") << 497 << "306|25|49|332" << "455|25|49|481" << QRect(336, 30, 120, 15)
        << "303|22|181|30" << QStringList{"203|25|47|234", "236|25|47|267", "269|25|47|300", "", ""};
    // clang-format on
}

void TestTopStrip::geometry()
{
    QFETCH(int, width);
    QFETCH(QString, dropDown);
    QFETCH(QString, clear);
    QFETCH(QRect, field);
    QFETCH(QString, focusArea);
    QFETCH(QStringList, buttons);
    showStrip(width);
    QCOMPARE(m_strip->SearchFieldDropDownRect(), dropDown);
    // Returns the clear button's whole rectangle, not just a horizontal position.
    QCOMPARE(m_strip->SearchFieldXLoc(), clear);
    auto* edit = m_strip->findChild<QLineEdit*>(QStringLiteral("SearchField"));
    QVERIFY(edit);
    QCOMPARE(edit->geometry(), field);
    QCOMPARE(
        QStringList(
            { m_strip->ToDoRect(), m_strip->FlagRect(), m_strip->LockRect(), m_strip->BackRect(), m_strip->FwdRect() }),
        buttons);
    // Written only while the field has the focus.
    QVERIFY(m_strip->SearchFieldRect().isEmpty());
    // Keyboard focus needs an active window and arrives through the event loop, hence the wait
    // here and the retrying comparison after the focus is set.
    m_host->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    m_strip->SetSearchFieldFocus();
    QTRY_COMPARE(m_strip->HasFocus(), QStringLiteral("SearchField"));
    QCOMPARE(m_strip->SearchFieldRect(), focusArea);
}

void TestTopStrip::presses_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("contextual");
    QTest::addColumn<QStringList>("log");

    // The values come in pairs on either side of an edge of the slider or of one of its zones. Of
    // the 40 combinations the 16 with x in 20 to 197 and y in 20 to 55 hit the slider.
    const QList<int> xs = { 19, 20, 63, 64, 107, 108, 151, 152, 197, 198 };
    const QList<int> ys = { 19, 20, 55, 56 };
    for (int y : ys) {
        for (int x : xs) {
            QStringList log;
            if (x >= 20 && x <= 197 && y >= 20 && y <= 55) {
                // Each zone includes its last pixel: x 107 still gives 1 and x 108 gives 2. The
                // mouse-down signal comes before the status change.
                const int value = x <= 63 ? 0 : x <= 107 ? 1 : x <= 151 ? 2 : 3;
                log << QStringLiteral("MouseDownInStatusSlider") << QStringLiteral("StatusChanged %1").arg(value);
            }
            QTest::addRow("slider x %d y %d", x, y) << QPoint(x, y) << false << log;
        }
    }
    const QStringList none;
    // clang-format off
    QTest::newRow("flag top-left edge") << QPoint(257, 25) << false << QStringList {"FlagChanged false"};
    // The flag covers x 257 to 288 and y 25 to 47, edges included. The three rows after this one
    // each step a single pixel outside, where nothing may be raised.
    QTest::newRow("flag bottom-right edge") << QPoint(288, 47) << false << QStringList {"FlagChanged false"};
    QTest::newRow("left of the flag") << QPoint(256, 25) << false << none;
    QTest::newRow("right of the flag") << QPoint(289, 47) << false << none;
    QTest::newRow("below the flag") << QPoint(288, 48) << false << none;
    QTest::newRow("contextual flag acts plain") << QPoint(270, 30) << true << QStringList {"FlagChanged false"};
    QTest::newRow("to-do") << QPoint(217, 25) << false << QStringList {"ToDoChanged false"};
    QTest::newRow("lock flips at once") << QPoint(300, 40) << false << QStringList {"LockChanged true"};
    // A click sends press and release at the same point, which is what an arrow needs to raise its
    // signal; arrowReleasedElsewhere covers a release outside.
    QTest::newRow("back on release") << QPoint(337, 25) << false << QStringList {"BackClicked"};
    QTest::newRow("forward on release") << QPoint(408, 47) << false << QStringList {"FwdClicked"};
    // The log has a single entry, so the release that follows the right press adds no BackClicked.
    QTest::newRow("contextual back, no release event") << QPoint(350, 30) << true << QStringList {"BackContextualClicked"};
    QTest::newRow("contextual forward") << QPoint(380, 30) << true << QStringList {"FwdContextualClicked"};
    QTest::newRow("menu glyph") << QPoint(480, 25) << false << QStringList {"SearchFieldMenuMouseDown"};
    // There is nothing to clear, so neither SearchFieldCleared nor a text signal may appear.
    QTest::newRow("clear button of an empty field") << QPoint(750, 25) << false << none;
    QTest::newRow("empty backdrop") << QPoint(5, 5) << false << none;
    // clang-format on
}

void TestTopStrip::presses()
{
    QFETCH(QPoint, point);
    QFETCH(bool, contextual);
    QFETCH(QStringList, log);
    showStrip(800);
    allEnabled();
    // Drops anything the set-up raised, so the comparison covers the click alone.
    m_log.clear();
    QTest::mouseClick(m_strip, contextual ? Qt::RightButton : Qt::LeftButton, {}, point);
    QCOMPARE(m_log, log);
    // Presses that miss stay silent too; the beep belongs to the disabled slider.
    QCOMPARE(m_beeps, 0);
}

// The flag and the to-do toggle report the state they hold and keep it: false before gives
// "FlagChanged false" and stays false. The lock flips itself and reports the new state, where true
// means open: true before gives "LockChanged false".
void TestTopStrip::togglesCarryTheirState_data()
{
    QTest::addColumn<int>("element");
    QTest::addColumn<bool>("before");
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("after");
    QTest::newRow("flag off") << int(Element::Flag) << false << "FlagChanged false" << false;
    QTest::newRow("flag on") << int(Element::Flag) << true << "FlagChanged true" << true;
    QTest::newRow("to-do on") << int(Element::ToDo) << true << "ToDoChanged true" << true;
    QTest::newRow("lock open closes") << int(Element::Lock) << true << "LockChanged false" << false;
    QTest::newRow("lock closed opens") << int(Element::Lock) << false << "LockChanged true" << true;
}

void TestTopStrip::togglesCarryTheirState()
{
    QFETCH(int, element);
    QFETCH(bool, before);
    QFETCH(QString, event);
    QFETCH(bool, after);
    showStrip(800);
    const auto e = static_cast<Element>(element);
    const auto state = [this, e] {
        return e == Element::Flag ? m_strip->GetFlagState()
            : e == Element::ToDo  ? m_strip->GetToDoState()
                                  : m_strip->GetLockState();
    };
    if (e == Element::Flag) {
        m_strip->SetFlagState(before);
    } else if (e == Element::ToDo) {
        m_strip->SetToDoState(before);
    } else {
        m_strip->SetLockState(before);
    }
    m_log.clear();
    // The window's handler sees the state as the strip holds it then.
    bool seen = !after;
    // seen starts as the opposite of the expected state, so the check below also fails if the
    // handler does not run. The lock has to store its new state before it raises the signal.
    connect(m_strip, &QuillmarControls::LockChanged, this, [&] { seen = m_strip->GetLockState(); });
    QTest::mouseClick(m_strip, Qt::LeftButton, {}, m_strip->elementRect(e).center());
    QCOMPARE(m_log, QStringList { event });
    QCOMPARE(state(), after);
    // The handler above listens to LockChanged alone, so for the flag and the to-do toggle seen
    // says nothing.
    if (e == Element::Lock) {
        QCOMPARE(seen, after);
    }
}

void TestTopStrip::disabledSlider()
{
    showStrip(800);
    // Set by code, the status takes effect although the slider is disabled. It differs from the 3
    // that a press at x 160 would choose, so a wrongly accepted press would show.
    m_strip->SetStatus(1);
    QVERIFY(!m_strip->isElementEnabled(Element::StatusSlider)); // disabled from the start
    const QImage before = m_strip->grab().toImage();
    m_log.clear();
    QTest::mouseClick(m_strip, Qt::LeftButton, {}, QPoint(160, 40));
    // The press is still announced, but a beep takes the place of the status change, and neither
    // the value nor the drawing moves.
    QCOMPARE(m_log, QStringList { "MouseDownInStatusSlider" });
    QCOMPARE(m_beeps, 1);
    QCOMPARE(m_strip->GetStatus(), 1);
    QCOMPARE(m_strip->grab().toImage(), before);
}

void TestTopStrip::disabledElementsRaiseNothing_data()
{
    QTest::addColumn<int>("element");
    QTest::addColumn<bool>("contextual");
    QTest::newRow("to-do") << int(Element::ToDo) << false;
    QTest::newRow("flag") << int(Element::Flag) << false;
    QTest::newRow("lock") << int(Element::Lock) << false;
    QTest::newRow("back") << int(Element::Back) << false;
    QTest::newRow("contextual back") << int(Element::Back) << true;
    QTest::newRow("forward") << int(Element::Fwd) << false;
    QTest::newRow("menu glyph") << int(Element::SearchFieldMenu) << false;
}

void TestTopStrip::disabledElementsRaiseNothing()
{
    QFETCH(int, element);
    QFETCH(bool, contextual);
    showStrip(800);
    allEnabled();
    const auto e = static_cast<Element>(element);
    const QRect area = m_strip->elementRect(e);
    m_strip->setElementEnabled(e, false);
    const bool lockBefore = m_strip->GetLockState();
    m_log.clear();
    QTest::mouseClick(m_strip, contextual ? Qt::RightButton : Qt::LeftButton, {}, area.center());
    QCOMPARE(m_log, QStringList());
    QCOMPARE(m_strip->GetLockState(), lockBefore);
    // The simulated clicks are refused too.
    m_strip->CallEvent_FlagBtnClicked();
    m_strip->CallEvent_ToDoClicked();
    m_strip->CallEvent_LockBtnClicked();
    // The disabled toggle is missing from the log while the other two answer. With an arrow or the
    // menu glyph disabled all three toggles answer, and the lock, closed until then, reports true.
    const QStringList expected = e == Element::Flag ? QStringList { "ToDoChanged false", "LockChanged true" }
        : e == Element::ToDo                        ? QStringList { "FlagChanged false", "LockChanged true" }
        : e == Element::Lock                        ? QStringList { "FlagChanged false", "ToDoChanged false" }
                             : QStringList { "FlagChanged false", "ToDoChanged false", "LockChanged true" };
    QCOMPARE(m_log, expected);
}

void TestTopStrip::greyedPictures_data()
{
    QTest::addColumn<int>("element");
    // Means on for the to-do toggle, open for the lock and pressed for the back arrow. The forward
    // row's value is not used.
    QTest::addColumn<bool>("state");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QString>("picture");
    QTest::newRow("to-do off") << int(Element::ToDo) << false << QPoint(217, 25) << "to_do_up_dis";
    QTest::newRow("to-do on") << int(Element::ToDo) << true << QPoint(217, 25) << "to_do_down_dis";
    QTest::newRow("lock closed") << int(Element::Lock) << false << QPoint(297, 25) << "lock_closed_dis";
    QTest::newRow("lock open") << int(Element::Lock) << true << QPoint(297, 25) << "lock_open_dis";
    QTest::newRow("back, pressed or not") << int(Element::Back) << true << QPoint(337, 25) << "back_button_dis";
    QTest::newRow("forward") << int(Element::Fwd) << false << QPoint(377, 25) << "fwd_button_dis";
}

void TestTopStrip::greyedPictures()
{
    QFETCH(int, element);
    QFETCH(bool, state);
    QFETCH(QPoint, place);
    QFETCH(QString, picture);
    showStrip(800);
    const auto e = static_cast<Element>(element);
    // Greyed before the state is set, so the setters have to work on a disabled element and the
    // drawing has to pick the greyed picture that fits the state.
    m_strip->setElementEnabled(e, false);
    if (e == Element::ToDo) {
        m_strip->SetToDoState(state);
    } else if (e == Element::Lock) {
        m_strip->SetLockState(state);
    } else if (e == Element::Back) {
        // A pressed back arrow has to look the same as an unpressed one once it is greyed.
        m_strip->SetBackState(state);
    }
    QVERIFY(drawnAs(*m_strip, place, InterfacePictures::picture(picture)));
}

// An arrow shows its pressed picture from the press on, but a release outside it cancels the
// click: no signal, and the normal picture returns.
void TestTopStrip::arrowReleasedElsewhere()
{
    showStrip(800);
    allEnabled();
    QTest::mousePress(m_strip, Qt::LeftButton, {}, QPoint(350, 30));
    QVERIFY(drawnAs(*m_strip, QPoint(337, 25), InterfacePictures::back_button_down()));
    QTest::mouseRelease(m_strip, Qt::LeftButton, {}, QPoint(5, 5));
    // The log was not emptied after allEnabled(), so this also requires that enabling the elements
    // raises no recorded signal.
    QCOMPARE(m_log, QStringList());
    QVERIFY(drawnAs(*m_strip, QPoint(337, 25), InterfacePictures::back_button_up()));
}

// Each SetText here raises SearchFieldKeyUp, but a change in letter case alone raises no
// SearchFieldTextChanged: "note" then "Note" logs one text change and two key-ups.
void TestTopStrip::fieldRules_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<bool>("inSearchMode");
    // clang-format off
    QTest::newRow("case-only change") << QStringList {"note", "Note"}
        << QStringList {"SearchFieldTextChanged note", "SearchFieldKeyUp", "SearchFieldKeyUp"} << true;
    // The entry for the emptied field ends in a space, because record() puts one between the
    // signal's name and its text.
    QTest::newRow("emptied") << QStringList {"note", ""}
        << QStringList {"SearchFieldTextChanged note", "SearchFieldKeyUp", "SearchFieldTextChanged ", "SearchFieldKeyUp"} << false;
    QTest::newRow("another word") << QStringList {"note", "notes"}
        << QStringList {"SearchFieldTextChanged note", "SearchFieldKeyUp", "SearchFieldTextChanged notes", "SearchFieldKeyUp"} << true;
    // clang-format on
}

void TestTopStrip::fieldRules()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, log);
    QFETCH(bool, inSearchMode);
    showStrip(800);
    for (const QString& text : texts) {
        m_strip->SetText(text);
    }
    QCOMPARE(m_log, log);
    QCOMPARE(m_strip->GetSearchFieldState(), inSearchMode);
    // The clear button's state follows whether the field holds text.
    QCOMPARE(m_strip->GetSearchFieldXState(), !texts.last().isEmpty());

    // SetStatus outside 0..3, or with the value shown, raises nothing.
    m_log.clear();
    m_strip->SetStatus(4);
    m_strip->SetStatus(-1);
    m_strip->SetStatus(0);
    QCOMPARE(m_log, QStringList());
    QCOMPARE(m_strip->GetStatus(), 0);
    // A status set by code raises StatusChanged without MouseDownInStatusSlider, and does so here
    // although the slider was left disabled.
    m_strip->SetStatus(2);
    QCOMPARE(m_log, QStringList { "StatusChanged 2" });
}

void TestTopStrip::returnKey()
{
    showStrip(800);
    m_host->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    m_strip->SetSearchFieldFocus();
    auto* edit = m_strip->searchField();
    QTRY_VERIFY(edit->hasFocus());
    m_log.clear();
    // Return in an empty field reports the key but no search, so SearchFieldHitReturn is missing.
    // Releasing the key logs no SearchFieldKeyUp either.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(m_log, QStringList { "SearchFieldKeyDown <return>" });
    QVERIFY(!m_strip->GetSearchFieldState());

    QTest::keyClicks(edit, QStringLiteral("kind"));
    // Typing raised signals of its own, which would otherwise stand before those of the Enter key.
    m_log.clear();
    QTest::keyClick(edit, Qt::Key_Enter);
    // The search is raised before the key that caused it. The text stays in the field and is
    // selected, so further typing would replace it.
    QCOMPARE(m_log, (QStringList { "SearchFieldHitReturn kind", "SearchFieldKeyDown <enter>" }));
    QVERIFY(m_strip->GetSearchFieldState());
    QCOMPARE(edit->selectedText(), QStringLiteral("kind"));
    QCOMPARE(edit->text(), QStringLiteral("kind"));
}

void TestTopStrip::simulatedClicks()
{
    showStrip(800);
    allEnabled();
    QStringList guard;
    // The strip calls this with true before clearing and false afterwards. The pair comes even for
    // an empty field, where no signal is raised.
    m_strip->setChangeEventGuard([&guard](bool on) { guard.append(flag(on)); });
    m_strip->CallEvent_SearchFieldCleared();
    QCOMPARE(m_log, QStringList());
    QCOMPARE(guard, (QStringList { "true", "false" }));
    m_strip->SetText(QStringLiteral("word"));
    m_log.clear();
    m_strip->CallEvent_SearchFieldCleared();
    // By the time SearchFieldCleared is raised, the text change has already been reported.
    QCOMPARE(m_log, (QStringList { "SearchFieldTextChanged ", "SearchFieldKeyUp", "SearchFieldCleared" }));
    QVERIFY(m_strip->GetText().isEmpty());

    m_log.clear();
    // The argument counts from 1 while the status counts from 0: 3 gives "StatusChanged 2" and 4
    // gives "StatusChanged 3". For 0 nothing is raised, not even the mouse-down.
    m_strip->CallEvent_StatusSliderChanged(0);
    QCOMPARE(m_log, QStringList());
    m_strip->CallEvent_StatusSliderChanged(3);
    m_strip->CallEvent_StatusSliderChanged(4);
    QCOMPARE(
        m_log,
        (QStringList { "MouseDownInStatusSlider", "StatusChanged 2", "MouseDownInStatusSlider", "StatusChanged 3" }));

    m_log.clear();
    // The simulated clicks follow the rules of real ones: the closed lock opens and reports true,
    // while the flag reports the false it holds and keeps it.
    m_strip->CallEvent_LockBtnClicked();
    m_strip->CallEvent_FlagBtnClicked();
    QCOMPARE(m_log, (QStringList { "LockChanged true", "FlagChanged false" }));
    QVERIFY(m_strip->GetLockState());
    QVERIFY(!m_strip->GetFlagState());
}

// On a strip too narrow for them the to-do toggle and the lock are not drawn
// and no press reaches them, but the menus' simulated clicks still do.
void TestTopStrip::buttonsThatGaveWayStillAnswerTheirCommands()
{
    // At this width the flag is the one toggle of the three still drawn, and it keeps its 32
    // pixels from 215 to 246.
    showStrip(455);
    allEnabled();
    QVERIFY(m_strip->ToDoRect().isEmpty());
    QVERIFY(m_strip->LockRect().isEmpty());
    QCOMPARE(m_strip->FlagRect(), QStringLiteral("215|25|47|246"));
    // Where the lock stands on a wide strip lies the search field now.
    QTest::mouseClick(m_strip, Qt::LeftButton, {}, QPoint(312, 27));
    // Looks for this one entry instead of an empty log, since the press may land on a part of the
    // search field that raises a signal of its own.
    QVERIFY(!m_log.contains(QStringLiteral("LockChanged true")));
    m_log.clear();
    m_strip->CallEvent_ToDoClicked();
    m_strip->CallEvent_LockBtnClicked();
    QCOMPARE(m_log, (QStringList { "ToDoChanged false", "LockChanged true" }));
    QVERIFY(m_strip->GetLockState());
}

void TestTopStrip::searchFieldOperations()
{
    showStrip(800);
    m_host->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    // Counts the focus signal, which the log does not hold.
    QSignalSpy focus(m_strip, &QuillmarControls::SearchFieldFocus);
    m_strip->SetText(QStringLiteral("Plan \"Big Day\" kind:Title"));
    // An empty text parses what the field holds, lower-cased and trimmed.
    QCOMPARE(m_strip->GetParsedSearchString(QString()),
             SearchString::GetParsedSearchString(QStringLiteral("plan \"big day\" kind:title")));
    // A text that is not empty is parsed itself, and the field's content plays no part.
    QCOMPARE(m_strip->GetParsedSearchString(QStringLiteral("one two")), (QStringList { "one", "two" }));
    m_strip->EnterIntoSearchField(true);
    QTRY_COMPARE(m_strip->HasFocus(), QStringLiteral("SearchField"));
    QCOMPARE(focus.size(), 1);
    QCOMPARE(m_strip->searchField()->selectedText(), m_strip->GetText());
    QCOMPARE(m_strip->searchField()->palette().color(QPalette::Text), QColor(0, 0, 0));
    // Moving the focus to the other field has to change the text colour from black to the greyed
    // one checked below.
    m_host->findChild<QLineEdit*>(QStringLiteral("OtherField"))->setFocus();
    QTRY_VERIFY(m_strip->HasFocus().isEmpty());
    QCOMPARE(m_strip->searchField()->palette().color(QPalette::Text), QColor(127, 127, 155));
    // The focus area keeps the value of the last drawing with the focus.
    QCOMPARE(m_strip->SearchFieldRect(), QStringLiteral("477|22|302|30"));
}

// Whatever list had the focus has it again once the refill is done; with no
// list focused the status change is raised all the same.
void TestTopStrip::sliderClickGivesTheFocusBack()
{
    // Uses a window of its own, because the strip and the lists whose focus it restores have to
    // stand together. The strip from init() is not shown in this test.
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* categories = new QListWidget(&window);
    categories->setObjectName(QStringLiteral("CategoryTable"));
    auto* titles = new QListWidget(&window);
    titles->setObjectName(QStringLiteral("TitleTable"));
    auto* strip = new QuillmarControls(&window);
    // Keeps the strip wide enough for the slider ranges listed in presses_data. Click points count
    // from the strip's own corner, so its place in the layout does not matter.
    strip->setMinimumSize(800, 70);
    layout->addWidget(strip);
    layout->addWidget(categories);
    layout->addWidget(titles);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    strip->SetStatusSliderState(true);
    QList<int> changes;
    connect(strip, &QuillmarControls::StatusChanged, this, [&](int value) {
        changes.append(value);
        categories->setFocus(); // the refill moves the focus
    });
    titles->setFocus();
    QTRY_VERIFY(titles->hasFocus());
    // x 120 lies in the zone from 108 to 151, so the status becomes 2. The handler has moved the
    // focus to the categories by then, so titles having it afterwards means the strip gave it
    // back.
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(120, 40));
    QCOMPARE(changes, QList<int> { 2 });
    QTRY_VERIFY(titles->hasFocus());

    // Takes the focus from both lists, which leaves the strip no list to return it to. The press
    // at x 30 still has to raise status 0.
    window.setFocus();
    QTRY_VERIFY(!titles->hasFocus() && !categories->hasFocus());
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(30, 40));
    QCOMPARE(changes, (QList<int> { 2, 0 }));
}

// The slider shows the hand even though pointer() leaves it disabled, while the greyed lock and
// the clear button of the empty field keep the arrow.
void TestTopStrip::pointer_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("hand");
    QTest::newRow("slider") << QPoint(100, 40) << true;
    QTest::newRow("flag") << QPoint(270, 30) << true;
    QTest::newRow("menu glyph") << QPoint(485, 30) << true;
    QTest::newRow("clear button") << QPoint(760, 30) << false;
    QTest::newRow("greyed lock") << QPoint(300, 30) << false;
    QTest::newRow("backdrop") << QPoint(5, 5) << false;
}

void TestTopStrip::pointer()
{
    QFETCH(QPoint, point);
    QFETCH(bool, hand);
    showStrip(800);
    m_strip->setElementEnabled(Element::Lock, false);
    // Sent straight to the strip: the offscreen screen is narrower than the
    // strip at twice the pixel ratio, and a move beyond it would be clamped.
    QMouseEvent move(QEvent::MouseMove, point, m_strip->mapToGlobal(point), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(m_strip, &move);
    QCOMPARE(m_strip->cursor().shape(), hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TestTopStrip::screenshots_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QColor>("windowColour");
    // The invalid colour makes screenshots() use its own default background.
    QTest::newRow("standard") << "Built-in Standard" << QColor();
    QTest::newRow("user theme") << "Meadow" << QColor(0xC8, 0xE6, 0xC9);
}

// The strip focused, with text, the slider at Other and the flag on, with the
// to-do and lock toggles greyed and one arrow enabled; kept beside the test.
void TestTopStrip::screenshots()
{
    QFETCH(QString, theme);
    QFETCH(QColor, windowColour);
    WindowThemeObject colours;
    colours.Name = theme;
    colours.WindowBackColor = windowColour.isValid() ? windowColour : QColor(0xDF, 0xE5, 0xF1);
    m_strip->setTheme(colours);
    showStrip(800);
    m_host->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
    m_strip->SetStatusSliderState(true);
    m_strip->SetStatus(2);
    m_strip->SetFlagState(true);
    m_strip->setElementEnabled(Element::ToDo, false);
    m_strip->setElementEnabled(Element::Lock, false);
    m_strip->SetEnabledHistoryButtonState(true, false);
    m_strip->SetSearchFieldFocus();
    QTest::keyClicks(m_strip->searchField(), QStringLiteral("meeting kind:title"));
    QTRY_COMPARE(m_strip->HasFocus(), QStringLiteral("SearchField"));
    QVERIFY(m_strip->GetSearchFieldXState());
    const QString name = theme == QLatin1String("Meadow") ? QStringLiteral("meadow") : QStringLiteral("standard");
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/topstrip-%1.png").arg(name);
    // Checks that the image could be written, not what it shows. Both themes get a file of their
    // own beside the executable, and the next run overwrites it.
    QVERIFY(m_strip->grab().save(path));
}

int main(int argc, char** argv)
{
    // Qt reads the scale factor while the application object is being built, so setting it after
    // the next line would have no effect. QTEST_MAIN would leave no place for this step.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestTopStrip test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_topstrip.moc"
