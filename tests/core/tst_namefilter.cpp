/*
 * Checks how a note's text is cleaned into a short name and joined into a window title, and what a
 * few small window services return. The table-driven slots run once per row of their _data
 * partner. No real window is opened: a lambda stands in for the titles in use, and ScriptedDialogs
 * gives the answer a user would pick.
 */
#include "core/model/NoteItem.h"
#include "core/notewin_base/NameFilter.h"
#include "core/notewin_base/NoteWindowServices.h"
#include "support/ScriptedDialogs.h"

#include <QTest>

class TestNameFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filterForWindows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filtered");
        // clang-format off
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("only dropped characters") << QStringLiteral("???") << QString();
        // Ampersand and slash turn into hyphens instead of vanishing, so the words they part stay
        // apart.
        QTest::newRow("ampersand and slash") << QStringLiteral("Q&A / Notes") << QStringLiteral("Q-A - Notes");
        QTest::newRow("backslash") << QStringLiteral("Back\\Forth/Up") << QStringLiteral("Back-Forth-Up");
        QTest::newRow("punctuation") << QStringLiteral("Rev1.2_final (copy)") << QStringLiteral("Rev12final copy");
        QTest::newRow("runs of blanks") << QStringLiteral("  Two   spaces  ") << QStringLiteral("Two spaces");
        // A dropped character ends the run of blanks, so the blanks on both sides of it stay.
        QTest::newRow("dropped mark clears the blank") << QStringLiteral("a ! b") << QStringLiteral("a  b");
        QTest::newRow("accented letter") << QStringLiteral("Café") << QStringLiteral("Caf");
        // The emoji is two UTF-16 units in a QString, and neither half may be left behind.
        QTest::newRow("emoji is one dropped character") << QStringLiteral("A😀B") << QStringLiteral("AB");
        QTest::newRow("forty letters") << QString(40, u'x') << QString(31, u'x');
        // The input has 41 characters. Cutting to 31 leaves 30 letters and a blank, which the trim
        // removes; trimming first would leave that blank at the end.
        QTest::newRow("cut before trim") << QString(30, u'a') + QStringLiteral(" bbbbbbbbbb") << QString(30, u'a');
        QTest::newRow("meeting") << QStringLiteral("Meeting: 3.5.2024 notes") << QStringLiteral("Meeting 352024 notes");
        QTest::newRow("leading dot") << QStringLiteral("..") << QString();
        // clang-format on
    }
    void filterForWindows()
    {
        QFETCH(QString, name);
        QFETCH(QString, filtered);
        QCOMPARE(NameFilter::FilterForWindows(name), filtered);
    }

    void windowTitle_data()
    {
        QTest::addColumn<QStringList>("openTitles");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<QString>("title");
        const QString bare = QStringLiteral("Work/Plans/Budget");
        QTest::newRow("free") << QStringList() << false << bare;
        QTest::newRow("taken once") << QStringList { bare } << false << bare + QStringLiteral(" 1");
        // With the bare title and number 1 both taken, the next free number is 2.
        QTest::newRow("taken twice") << QStringList { bare, bare + QStringLiteral(" 1") } << false
                                     << bare + QStringLiteral(" 2");
        QTest::newRow("case ignored") << QStringList { QStringLiteral("work/plans/budget") } << false
                                      << bare + QStringLiteral(" 1");
        QTest::newRow("plain title ignores windows") << QStringList { bare } << true << bare;
    }
    void windowTitle()
    {
        QFETCH(QStringList, openTitles);
        QFETCH(bool, plain);
        QFETCH(QString, title);
        NoteItem note;
        note.Category = QStringLiteral("Work");
        note.Title = QStringLiteral(" Plans\t");
        note.DisplayName = QStringLiteral("Budget");
        // Case is ignored here, in the predicate; the title that comes back keeps the note's own
        // spelling.
        const auto taken
            = [&](const QString& candidate) { return openTitles.contains(candidate, Qt::CaseInsensitive); };
        QCOMPARE(NameFilter::CalculateWindowTitle(note, plain, taken), title);
    }

    void bareTitleCleansLineEnds()
    {
        NoteItem note;
        note.DisplayName = QStringLiteral("Line one\rLine two\t");
        // The empty category and title still leave their slashes. The carriage return becomes a
        // blank, while the tab at the end goes.
        QCOMPARE(NameFilter::bareWindowTitle(note), QStringLiteral("//Line one Line two"));
    }

    void smallServices()
    {
        QCOMPARE(NoteWindowServices::GetFileNameLen(), 75);
        QCOMPARE(NoteWindowServices::GetAppDiv(), QStringLiteral(":"));
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(NoteWindowServices::GetDateName(today), QStringLiteral("Today"));
    }

    void indexLoadingDialog_data()
    {
        QTest::addColumn<Answer>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("cancel close") << Answer::Cancel << -1;
        QTest::newRow("close without saving") << Answer::CloseWithoutSaving << 1;
    }
    void indexLoadingDialog()
    {
        QFETCH(Answer, button);
        QFETCH(int, result);
        ScriptedDialogs dialogs;
        // The answer must be set before the call, which asks and returns in one go.
        dialogs.answerChoice(button);
        QCOMPARE(NoteWindowServices::IndexLoadingDialog(dialogs), result);
        QCOMPARE(dialogs.asked.first().message, QStringLiteral("You cannot save while the index is loading."));
    }
};

// The guiless main runs on QCoreApplication, so no display is needed. The moc include follows
// because the Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(TestNameFilter)
#include "tst_namefilter.moc"
