#include "core/app/PathResolver.h"
#include "core/notewin/CloseQuestion.h"
#include "core/prefs/PrefsPages.h"
#include "core/security/NoteCipher.h"
#include "gui/app/App.h"
#include "gui/mainwin/MainWindowPrefs.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/prefswin/PrefsWindow.h"
#include "gui/text/SpellCheckEditField.h"
#include "support/EncryptedNotesStart.h"
#include "support/MenuBarItems.h"
#include "support/StoredNoteBytes.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

using Started = EncryptedNotesStart;
using Kind = ScriptedDialogs::Kind;

// One save question as the user met it: the window in front while it was
// put, and whether the question named that window's note and was shown over it.
struct Met
{
    QString frontPath; // the stored path of the front window's note; empty: no note window in front
    bool namesFront = false;
    bool overFront = false;
};

bool isSaveQuestion(const QString& message)
{
    return message.startsWith(QLatin1String("Changes have been made to the current note"));
}

void typeAtEnd(NoteWindow* window, const QString& text)
{
    SpellCheckEditField* notes = window->controls().theNotes;
    notes->setFocus(Qt::OtherFocusReason);
    notes->moveCursor(QTextCursor::End);
    QTest::keyClicks(notes, text);
}

} // namespace

// Quitting, a switch of notes folder and the lock ask about the changed note
// windows one after another: each question comes with its window in front
// and names its note, so each answer reaches the note it names.
class TestNoteWindowsInTurn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void eachQuestionFrontsAndNamesItsWindow_data();
    void eachQuestionFrontsAndNamesItsWindow();
};

void TestNoteWindowsInTurn::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestNoteWindowsInTurn::eachQuestionFrontsAndNamesItsWindow_data()
{
    QTest::addColumn<QString>("road"); // "quit", "folder switch", "lock"
    QTest::newRow("quit") << "quit";
    QTest::newRow("folder switch") << "folder switch";
    QTest::newRow("lock") << "lock";
}

void TestNoteWindowsInTurn::eachQuestionFrontsAndNamesItsWindow()
{
    QFETCH(QString, road);
    Started s;
    QVERIFY(s.start());
    const bool encrypted = road == QLatin1String("lock");
    // Only a changed encrypted note is asked about before the lock.
    QList<NoteWindow*> windows;
    if (encrypted) {
        QVERIFY(s.clickPadlock());
        for (const QString& title : { QStringLiteral("Alpha secret"), QStringLiteral("Beta secret") }) {
            windows << s.encryptedNote(QStringLiteral("Vault"), title, { QStringLiteral("first line") });
            QVERIFY(windows.last());
        }
    } else {
        for (const QString& title : { QStringLiteral("Alpha"), QStringLiteral("Beta") }) {
            windows << s.editActive(title);
            QVERIFY(windows.last());
        }
    }
    QHash<NoteWindow*, QString> words;
    QHash<NoteWindow*, QString> paths;
    QHash<NoteWindow*, QByteArray> before;
    for (NoteWindow* window : std::as_const(windows)) {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        words[window] = QStringLiteral(" edited%1").arg(window->titleText().left(1));
        typeAtEnd(window, words[window]);
        QVERIFY(window->state().shown.isNoteDirty);
        paths[window] = window->CurrentFilePath();
        before[window] = storedNoteBytes(s.app(), paths[window]);
        QVERIFY(!before[window].isEmpty());
    }
    // The window opened last is in front; the rearmost one is asked about first.
    QCOMPARE(QApplication::activeWindow(), windows.last());

    QList<Met> met;
    s.dialogs->whileAsking = [&s, &met](Kind kind) {
        if (kind != Kind::Choice || !isSaveQuestion(s.dialogs->choices.last().message)) {
            return;
        }
        const ChoiceRequest& question = s.dialogs->choices.last();
        const auto front = [] { return qobject_cast<NoteWindow*>(QApplication::activeWindow()); };
        // The desktop makes a window active a moment after it was asked to.
        QTest::qWaitFor([&] {
            NoteWindow* window = front();
            return window
                && question.message
                == CloseQuestion::saveMessage(CloseQuestion::noteName(window->categoryText(), window->titleText()));
        });
        Met one;
        if (NoteWindow* window = front()) {
            one.frontPath = window->CurrentFilePath();
            one.namesFront = question.message
                == CloseQuestion::saveMessage(CloseQuestion::noteName(window->categoryText(), window->titleText()));
            one.overFront = question.over == window;
        }
        met << one;
    };
    if (road == QLatin1String("folder switch")) {
        s.dialogs->pressCaption(QStringLiteral("Select"));
        s.dialogs->answer(Kind::Folder, s.scratch.places.path(QStringLiteral("Work")));
    }
    s.dialogs->answerChoice(Answer::Save);
    s.dialogs->answerChoice(Answer::Cancel);

    if (road == QLatin1String("quit")) {
        // File > Quit, as Ctrl+Q chooses it.
        QVERIFY(MenuBarItems::trigger(*s.app().menuBar(), QStringLiteral("FileQuit")));
    } else if (road == QLatin1String("folder switch")) {
        PrefsWindow* prefs = s.main->preferences()._EditPreferences_Action();
        QVERIFY(prefs);
        prefs->GoToPage(PrefsPages::DefaultFolders);
        QPushButton* setFolder = prefs->findChild<QPushButton*>(QStringLiteral("PushButton1"));
        QVERIFY(setFolder);
        setFolder->click();
        prefs->close();
    } else {
        QVERIFY(s.clickPadlock());
    }
    s.dialogs->whileAsking = {};

    QVERIFY(s.dialogs->allAnswersUsed());
    QCOMPARE(met.size(), 2);
    for (const Met& one : std::as_const(met)) {
        QVERIFY(!one.frontPath.isEmpty());
        QVERIFY(one.namesFront);
        QVERIFY(one.overFront);
    }
    // The rearmost first, though the other one was in front.
    QCOMPARE(met.at(0).frontPath, paths[windows.first()]);
    QCOMPARE(met.at(1).frontPath, paths[windows.last()]);
    NoteWindow* saved = windows.first(); // may be gone: only its note is read
    NoteWindow* kept = windows.last();
    const QByteArray savedFile = storedNoteBytes(s.app(), paths[saved]);
    const QByteArray keptFile = storedNoteBytes(s.app(), paths[kept]);
    QVERIFY(savedFile != before[saved]);
    QCOMPARE(keptFile, before[kept]);
    if (!encrypted) {
        QVERIFY(savedFile.contains(words[saved].trimmed().toUtf8()));
        QVERIFY(!keptFile.contains(words[kept].trimmed().toUtf8()));
    }
    // Cancel stops the road at the window it names, with its edit.
    QVERIFY(kept->isVisible());
    QVERIFY(kept->state().shown.isNoteDirty);
    QVERIFY(kept->notesText().endsWith(words[kept]));
    if (encrypted) {
        QVERIFY(s.app().noteCipher().isUnlocked());
    }
    QVERIFY(dropNoteWindows());
}

QTEST_MAIN(TestNoteWindowsInTurn)
#include "tst_notewindowsinturn.moc"
