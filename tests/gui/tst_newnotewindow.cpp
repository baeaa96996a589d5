#include "gui/app/App.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/text/SpellCheckEditField.h"
#include "support/EncryptedNotesStart.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace {

// The note window that came up besides those open before.
NoteWindow* windowBesides(const QList<NoteWindow*>& before)
{
    for (NoteWindow* window : openNoteWindows()) {
        if (!before.contains(window)) {
            return window;
        }
    }
    return nullptr;
}

// Ctrl+N typed where the user is: in a window's own widget with the focus.
NoteWindow* pressNew(QWidget* window)
{
    const QList<NoteWindow*> before = openNoteWindows();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) {
        return nullptr;
    }
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : window, Qt::Key_N, Qt::ControlModifier);
    return windowBesides(before);
}

} // namespace

// New Note, typed in a note window: the window it gives steps off the one it
// came from, and its proposed category is there to be typed over.
class TestNewNoteWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void typingReplacesTheProposedCategory();
    void cascadesFromItsWindow();

private:
    std::unique_ptr<EncryptedNotesStart> m_start;
};

void TestNewNoteWindow::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestNewNoteWindow::init()
{
    m_start = std::make_unique<EncryptedNotesStart>();
    QVERIFY(m_start->start());
}

void TestNewNoteWindow::cleanup()
{
    QVERIFY(dropNoteWindows());
    m_start.reset();
}

void TestNewNoteWindow::typingReplacesTheProposedCategory()
{
    EncryptedNotesStart& s = *m_start;
    NoteWindow* from = s.editActive(QStringLiteral("Alpha"));
    QVERIFY(from);
    NoteWindow* made = pressNew(from);
    QVERIFY(made);
    QCOMPARE(made->categoryText(), QStringLiteral("Work"));
    QCOMPARE(made->titleText(), QStringLiteral("Alpha"));
    QTRY_VERIFY(QTest::qWaitForWindowActive(made));
    QComboBox* category = made->controls().theCategory;
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(category));
    QCOMPARE(category->lineEdit()->selectedText(), QStringLiteral("Work"));

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Plain"));
    QCOMPARE(made->categoryText(), QStringLiteral("Plain"));
    QCOMPARE(made->titleText(), QStringLiteral("Alpha"));
}

void TestNewNoteWindow::cascadesFromItsWindow()
{
    EncryptedNotesStart& s = *m_start;
    NoteWindow* from = s.editActive(QStringLiteral("Alpha"));
    QVERIFY(from);
    const QPoint origin = from->frameGeometry().topLeft();
    NoteWindow* made = pressNew(from);
    QVERIFY(made);
    QTRY_COMPARE(made->frameGeometry().topLeft(), origin + QPoint(20, 20));

    // And a new note made from that one steps on again.
    NoteWindow* next = pressNew(made);
    QVERIFY(next);
    QTRY_COMPARE(next->frameGeometry().topLeft(), origin + QPoint(40, 40));
}

QTEST_MAIN(TestNewNoteWindow)
#include "tst_newnotewindow.moc"
