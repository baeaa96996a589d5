#include "core/app/PathResolver.h"
#include "core/browser/DetailsColumn.h"
#include "core/prefs/PrefsPages.h"
#include "core/security/NoteCipher.h"
#include "gui/app/App.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/mainwin/MainWindowPrefs.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/prefswin/PrefsWindow.h"
#include "gui/text/SpellCheckEditField.h"
#include "support/BrowserClicks.h"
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
// put, whether the question named that window's note (as its title names it)
// and was shown over it, and its words.
struct Met
{
    QString frontPath; // the stored path of the front window's note; empty: no note window in front
    bool namesFront = false;
    bool overFront = false;
    QString message;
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
    // Two notes share a category and a title, Budget; their names, from
    // their first lines, tell them apart.
    const QStringList names { QStringLiteral("Budget review"), QStringLiteral("Forecast") };
    s.shapeNote = [](QByteArray& bytes) {
        const qsizetype start = bytes.indexOf("<Title>") + 7;
        const QByteArray name = bytes.mid(start, bytes.indexOf("</Title>") - start);
        bytes.replace("<Title>" + name + "</Title>", "<Title>Budget</Title>");
        bytes.replace("<DisplayName>First line</DisplayName>", "<DisplayName>" + name + "</DisplayName>");
        bytes.replace("<Note>First line=0D", "<Note>" + name + "=0D");
    };
    QVERIFY(s.start(names));
    const bool encrypted = road == QLatin1String("lock");
    const QString category = encrypted ? QStringLiteral("Vault") : QStringLiteral("Work");
    // Only a changed encrypted note is asked about before the lock.
    QList<NoteWindow*> windows;
    QHash<NoteWindow*, QString> asked;
    for (const QString& name : names) {
        if (encrypted) {
            if (windows.isEmpty()) {
                QVERIFY(s.clickPadlock());
            }
            windows << s.encryptedNote(category, QStringLiteral("Budget"), { name });
        } else {
            const int row = int(BrowserClicks::rowsOf(s.details(), DetailsColumn::Note).indexOf(name));
            const QString path = s.main->browserPane()->detailsModel()->cellText(row, DetailsColumn::Path);
            const std::optional<NoteItem> note = s.main->browserPane()->MakeNoteItemFromXML(path, false);
            QVERIFY(note);
            windows << s.main->noteWindows().EditNote(*note, QString(), true);
        }
        QVERIFY(windows.last());
        asked[windows.last()]
            = QStringLiteral("Changes have been made to the current note \"%1/Budget/%2\".  Click \"Save\" to "
                             "save the changes.")
                  .arg(category, name);
    }
    QHash<NoteWindow*, QString> words;
    QHash<NoteWindow*, QString> paths;
    QHash<NoteWindow*, QByteArray> before;
    for (NoteWindow* window : std::as_const(windows)) {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        words[window] = QStringLiteral(" edited%1").arg(windows.indexOf(window));
        typeAtEnd(window, words[window]);
        QVERIFY(window->state().shown.isNoteDirty);
        paths[window] = window->CurrentFilePath();
        before[window] = storedNoteBytes(s.app(), paths[window]);
        QVERIFY(!before[window].isEmpty());
    }
    // The window opened last is in front; the rearmost one is asked about first.
    QCOMPARE(QApplication::activeWindow(), windows.last());

    QList<Met> met;
    s.dialogs->whileAsking = [&s, &met, &asked](Kind kind) {
        if (kind != Kind::Choice || !isSaveQuestion(s.dialogs->choices.last().message)) {
            return;
        }
        const ChoiceRequest& question = s.dialogs->choices.last();
        const auto front = [] { return qobject_cast<NoteWindow*>(QApplication::activeWindow()); };
        // The desktop makes a window active a moment after it was asked to.
        QTest::qWaitFor([&] {
            NoteWindow* window = front();
            return window && question.message == asked.value(window);
        });
        Met one;
        one.message = question.message;
        if (NoteWindow* window = front()) {
            one.frontPath = window->CurrentFilePath();
            one.namesFront = question.message == asked.value(window);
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
        QVERIFY2(one.namesFront, qPrintable(one.message));
        QVERIFY(one.overFront);
    }
    QVERIFY(met.at(0).message != met.at(1).message);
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
