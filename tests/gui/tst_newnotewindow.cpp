#include "core/notefile/NoteFileParser.h"
#include "core/security/NoteCipher.h"
#include "gui/app/App.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/text/SpellCheckEditField.h"
#include "support/BrowserClicks.h"
#include "support/EncryptedNotesStart.h"
#include "support/StoredNoteBytes.h"

#include <QApplication>
#include <QCheckBox>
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

// New Note, typed in a note window or the main window: the window it gives
// steps off the one it came from, its proposed category is there to be typed
// over, and its Encrypted box holds only the user's own tick.
class TestNewNoteWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void typingReplacesTheProposedCategory();
    void cascadesFromItsWindow();
    void encryptedOnlyWhenTicked_data();
    void encryptedOnlyWhenTicked();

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

void TestNewNoteWindow::encryptedOnlyWhenTicked_data()
{
    QTest::addColumn<QString>("from"); // where Ctrl+N is typed
    QTest::newRow("the encrypted note's window") << "note window";
    QTest::newRow("the main window previewing it") << "main window";
}

// The encrypted note is open in its window and shown in the preview; a new
// note made from either, its box left as it comes, is saved plain.
void TestNewNoteWindow::encryptedOnlyWhenTicked()
{
    QFETCH(QString, from);
    EncryptedNotesStart& s = *m_start;
    QVERIFY(s.clickPadlock());
    QVERIFY(s.app().noteCipher().isUnlocked());
    NoteWindow* secret
        = s.encryptedNote(QStringLiteral("Secret"), QStringLiteral("Diary"), { QStringLiteral("hidden") });
    QVERIFY(secret);
    s.showAll();
    QTRY_VERIFY(s.rowOf(QStringLiteral("Diary")) >= 0);
    BrowserClicks::clickRow(s.details(), s.rowOf(QStringLiteral("Diary")));
    QTRY_VERIFY(s.main->CurrentNoteItem() && s.main->CurrentNoteItem()->Encryption);

    NoteWindow* made = pressNew(from == QLatin1String("note window") ? static_cast<QWidget*>(secret) : s.main);
    QVERIFY(made);
    const NoteWindowControls& c = made->controls();
    QVERIFY(!c.theEncryption->isChecked());
    QTRY_VERIFY(QTest::qWaitForWindowActive(made));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Plain"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Open words"));
    c.theNotes->setFocus();
    QTest::keyClicks(c.theNotes, QStringLiteral("nothing to hide"));
    QTest::keyClick(c.theNotes, Qt::Key_S, Qt::ControlModifier);

    QTRY_VERIFY(made->CurrentNoteItem());
    QCOMPARE(made->CurrentNoteItem()->Category, QStringLiteral("Plain"));
    QVERIFY(!made->CurrentNoteItem()->Encryption);
    QVERIFY(!c.theEncryption->isChecked());
    const QByteArray bytes = storedNoteBytes(s.app(), made->CurrentFilePath());
    QVERIFY(bytes.contains("nothing to hide"));
    const std::optional<NoteItem> stored = NoteFileParser::parseNoteFile(bytes).item;
    QVERIFY(stored);
    QVERIFY(!stored->Encryption);
    QCOMPARE(stored->Category, QStringLiteral("Plain"));
}

QTEST_MAIN(TestNewNoteWindow)
#include "tst_newnotewindow.moc"
