#include "core/security/NoteCipher.h"
#include "gui/app/App.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/MainWindowLock.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "platform/keystore/MemoryKeyStore.h"
#include "support/EncryptedNotesStart.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

namespace {

// Words of the encrypted notes' categories, titles and texts.
const QStringList s_noteWords { QStringLiteral("Kitchen"),
                                QStringLiteral("Recipes"),
                                QStringLiteral("soda"),
                                QStringLiteral("buttermilk"),
                                QStringLiteral("scones") };

using Started = EncryptedNotesStart;

void collect(QAccessibleInterface* node, QStringList& texts, int depth)
{
    if (!node || !node->isValid() || depth > 16) {
        return;
    }
    for (const QAccessible::Text kind :
         { QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help }) {
        texts << node->text(kind);
    }
    for (int i = 0; i < node->childCount(); ++i) {
        collect(node->child(i), texts, depth + 1);
    }
}

// Every text a window offers the eye or a screen reader beside its fields'
// contents: its title, what its accessibility tree names and describes, and
// each part's and each action's tooltip, status tip and What's This.
QStringList windowTexts(QWidget* window)
{
    QStringList texts { window->windowTitle() };
    collect(QAccessible::queryAccessibleInterface(window), texts, 0);
    for (QWidget* part : window->findChildren<QWidget*>()) {
        texts << part->toolTip() << part->statusTip() << part->whatsThis() << part->accessibleName()
              << part->accessibleDescription();
    }
    for (QAction* action : window->findChildren<QAction*>()) {
        texts << action->text() << action->toolTip() << action->statusTip() << action->whatsThis();
    }
    return texts;
}

QStringList windowMenuTexts(const App& app)
{
    QStringList texts;
    if (app.WindowMenu) {
        for (const QAction* action : app.WindowMenu->actions()) {
            texts << action->text() << action->toolTip();
        }
    }
    return texts;
}

// The texts that hold one of the notes' words.
QStringList naming(const QStringList& texts)
{
    QStringList found;
    for (const QString& text : texts) {
        for (const QString& word : s_noteWords) {
            if (text.contains(word, Qt::CaseInsensitive)) {
                found << text.left(120);
                break;
            }
        }
    }
    found.removeDuplicates();
    return found;
}

} // namespace

class TestLockedNoteWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void lockHidesEveryName_data();
    void lockHidesEveryName();

private:
    std::unique_ptr<Started> m_f;
};

void TestLockedNoteWindow::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_f = std::make_unique<Started>();
    QVERIFY(m_f->start());
}

void TestLockedNoteWindow::cleanup()
{
    QVERIFY(dropNoteWindows());
    if (m_f->app().noteCipher().isUnlocked()) {
        QVERIFY(m_f->clickPadlock());
    }
    QVERIFY(m_f->dialogs->allAnswersUsed());
    m_f->dialogs->notices.clear();
}

void TestLockedNoteWindow::lockHidesEveryName_data()
{
    QTest::addColumn<QStringList>("titles"); // one encrypted note window each
    QTest::addColumn<QStringList>("lockedTitles");
    QTest::newRow("one window") << QStringList { "Kitchen/Recipes/Mum's soda bread" } << QStringList { "Locked Note" };
    QTest::newRow("two windows, told apart")
        << QStringList { "Kitchen/Recipes/Mum's soda bread", "Kitchen/Recipes/Nan's scones" }
        << QStringList { "Locked Note", "Locked Note 1" };
}

void TestLockedNoteWindow::lockHidesEveryName()
{
    QFETCH(QStringList, titles);
    QFETCH(QStringList, lockedTitles);
    QVERIFY(m_f->clickPadlock());
    QVERIFY(m_f->app().noteCipher().isUnlocked());
    QList<NoteWindow*> windows;
    for (const QString& title : titles) {
        const QString firstLine = title.section(QLatin1Char('/'), 2);
        NoteWindow* window = m_f->encryptedNote(QStringLiteral("Kitchen"),
                                                QStringLiteral("Recipes"),
                                                { firstLine, QStringLiteral("buttermilk, flour and salt") });
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), title);
        windows << window;
    }
    // Unlocked, the names are there to be found.
    QCOMPARE(naming(windowMenuTexts(m_f->app())).size(), titles.size());
    QVERIFY(!naming(windowTexts(windows.first())).isEmpty());

    QVERIFY(m_f->clickPadlock());

    QVERIFY(!m_f->app().noteCipher().isUnlocked());
    QStringList shownTitles;
    for (NoteWindow* window : std::as_const(windows)) {
        QVERIFY(window->isEmptiedByLock());
        shownTitles << window->windowTitle();
    }
    shownTitles.sort();
    QCOMPARE(shownTitles, lockedTitles);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            const QStringList named = naming(windowTexts(window));
            QVERIFY2(named.isEmpty(), qPrintable(window->objectName() + QStringLiteral(": ") + named.join(" | ")));
        }
    }
    const QStringList menu = windowMenuTexts(m_f->app());
    QVERIFY2(naming(menu).isEmpty(), qPrintable(menu.join(QLatin1String(" | "))));
    for (const QString& locked : lockedTitles) {
        QVERIFY2(menu.contains(locked), qPrintable(menu.join(QLatin1String(" | "))));
    }

    QVERIFY(m_f->clickPadlock());

    shownTitles.clear();
    for (NoteWindow* window : std::as_const(windows)) {
        QVERIFY(!window->isEmptiedByLock());
        shownTitles << window->windowTitle();
    }
    QCOMPARE(shownTitles, titles);
    for (const QString& title : titles) {
        QVERIFY(windowMenuTexts(m_f->app()).contains(title));
    }
    // The lists offer the encrypted notes' names again.
    const QComboBox* categories = windows.first()->controls().theCategory;
    QVERIFY(categories->findText(QStringLiteral("Kitchen")) >= 0);
}

QTEST_MAIN(TestLockedNoteWindow)
#include "tst_lockednotewindow.moc"
