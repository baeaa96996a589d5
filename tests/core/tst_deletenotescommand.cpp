/*
 * Runs the note-deleting command on note files that are written afresh for each case, with
 * scripted answers standing in for the user. init() builds the fixture first and then the deletion
 * on the fixture's store; a test queues its answer before it runs the command, because the command
 * asks while it runs. The checks then compare the command's result with the recorded notices and
 * questions, the files left behind and the indexes. cleanup() fails a test whose queued answer was
 * not used.
 */
#include "core/deletion/DeleteNotesCommand.h"
#include "core/indexfile/IndexFileEntryRemover.h"
#include "support/DeletionFixture.h"
#include "support/FaultyFileOps.h"
#include "support/ScriptedDialogs.h"

#include <QTest>

namespace {

// Paths are colon-separated with a leading colon. The fixture's native() turns one into a file
// path, while messages show it without the first colon and with slashes, as in "Bob's
// Work/Ideas/Ideas.Quillmo".
const QString s_ideas = QStringLiteral(":Bob's Work:Ideas:Ideas.Quillmo");
const QString s_plans = QStringLiteral(":Bob's Work:Plans:Plans.Quillmo");

} // namespace

class TestDeleteNotesCommand : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void refusals_data();
    void refusals();
    void asksNamingEveryNote_data();
    void asksNamingEveryNote();
    void encryptedNotesNamedByTheirTitles();
    void cancelDeletesNothing();
    void nothingGivenDeletesNothing();
    void failureIsTold();
    void unknownNoteListedIsDroppedQuietly();
    void unknownNoteNotListedIsTold();

private:
    // Returns what the command returns: true after a deletion or a quietly dropped row, false
    // after a cancel, an empty request, a failure or an unknown note the user is told of.
    bool run(const QStringList& paths);

    // Declared before m_deletion, which is built on this fixture's store. Members are destroyed in
    // reverse order, so the deletion goes first even without cleanup().
    std::unique_ptr<DeletionFixture> m_fx;
    std::unique_ptr<TestNoteDeletion> m_deletion;
    ScriptedDialogs m_dialogs;
    QStringList m_droppedRows;
    // The answer the row callback gives the command: whether the list had a row for the path.
    bool m_rowListed = false;
};

void TestDeleteNotesCommand::init()
{
    m_fx = std::make_unique<DeletionFixture>();
    m_fx->writeNote(s_ideas);
    m_fx->writeNote(s_plans);
    // The index file and the memory index both start with the two notes, so a test that wants an
    // unknown note has to empty the file's index itself.
    m_fx->writeIndex({ IndexFileEntryRemover::storedForm(s_ideas), IndexFileEntryRemover::storedForm(s_plans) });
    m_deletion = std::make_unique<TestNoteDeletion>(m_fx->store);
    m_deletion->memoryIndex = { s_ideas, s_plans };
    m_dialogs = ScriptedDialogs();
    m_droppedRows.clear();
    m_rowListed = false;
}

void TestDeleteNotesCommand::cleanup()
{
    // An answer left over means the command ended without asking the question the test had
    // prepared for.
    QVERIFY(m_dialogs.allAnswersUsed());
    m_deletion.reset();
    m_fx.reset();
}

bool TestDeleteNotesCommand::run(const QStringList& paths)
{
    // The callback stands in for the list: it records the path it is asked to drop and reports
    // m_rowListed, which decides between a quiet drop and a notice.
    DeleteNotesCommand command(m_dialogs, *m_deletion, [this](const QString& path) {
        m_droppedRows.append(path);
        return m_rowListed;
    });
    DeleteNotesCommand::Request request;
    request.paths = paths;
    return command.run(request);
}

void TestDeleteNotesCommand::refusals_data()
{
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QString>("message");
    QTest::newRow("index loading")
        << true << false
        << "You can't delete a note while the index is loading.  Wait until the index is loaded and try again.";
    QTest::newRow("previewed note open") << false << true
                                         << "This note is open.  You cannot delete a note when it's open.";
}

void TestDeleteNotesCommand::refusals()
{
    QFETCH(bool, loading);
    QFETCH(bool, open);
    QFETCH(QString, message);
    DeleteNotesCommand command(m_dialogs, *m_deletion);
    DeleteNotesCommand::Request request;
    request.paths = { s_ideas };
    request.indexLoading = loading;
    request.previewOpenInWindow = open;
    // No answer is queued, so the refusal has to come before the question. The single notice, the
    // empty list of questions and the file still on disk together show that the command stopped
    // there.
    QVERIFY(!command.run(request));
    QCOMPARE(m_dialogs.notices.size(), 1);
    QCOMPARE(m_dialogs.notices.first().message, message);
    QVERIFY(m_dialogs.asked.isEmpty());
    QVERIFY(QFileInfo::exists(m_fx->native(s_ideas)));
}

void TestDeleteNotesCommand::asksNamingEveryNote_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("question");
    QTest::newRow("one") << QStringList { s_ideas } << "Are you sure you want to delete the current note?";
    QTest::newRow("two") << QStringList { s_ideas, s_plans } << "Are you sure you want to delete the selected notes?";
}

void TestDeleteNotesCommand::asksNamingEveryNote()
{
    QFETCH(QStringList, paths);
    QFETCH(QString, question);
    QStringList explanations;
    // Keeps each explanation and then lets the base class give the queued answer. This is a
    // separate dialogs object, so the notice checks below read it and not m_dialogs.
    struct Recorder : ScriptedDialogs
    {
        QStringList* explanations = nullptr;
        Answer choose(const ChoiceRequest& request) override
        {
            explanations->append(request.explanation);
            return ScriptedDialogs::choose(request);
        }
    } dialogs;
    dialogs.explanations = &explanations;
    dialogs.answerChoice(Answer::Yes);
    DeleteNotesCommand command(dialogs, *m_deletion);
    DeleteNotesCommand::Request request;
    request.paths = paths;

    const bool refresh = command.run(request);
    // On failure the first notice is printed, since it tells why the deletion did not go through.
    QVERIFY2(refresh, qPrintable(dialogs.notices.isEmpty() ? QString() : dialogs.notices.first().message));

    QCOMPARE(dialogs.asked.first().message, question);
    QStringList names;
    for (const QString& path : paths) {
        names.append(QString(path).mid(1).replace(':', '/'));
    }
    QCOMPARE(explanations.first(), "You cannot undo this deletion.\n\n" + names.join('\n'));
    for (const QString& path : paths) {
        QVERIFY(explanations.first().contains(QString(path).mid(1).replace(':', '/')));
        QVERIFY(!QFileInfo::exists(m_fx->native(path)));
        QVERIFY(!m_deletion->memoryIndex.contains(path));
    }
    // One path leaves 2 - 1 = 1 entry and two paths leave none, so notes that were not selected
    // must stay in the memory index.
    QCOMPARE(m_deletion->memoryIndex.size(), 2 - paths.size());
    QVERIFY(dialogs.notices.isEmpty());
}

// Two encrypted notes' files tell the user nothing: each is named as the
// lists show it, beside its file; a note without a shown title by its file.
void TestDeleteNotesCommand::encryptedNotesNamedByTheirTitles()
{
    m_dialogs.answerChoice(Answer::Cancel);
    DeleteNotesCommand command(m_dialogs, *m_deletion);
    DeleteNotesCommand::Request request;
    request.paths = { s_ideas, s_plans };
    // Only the first note gets a title, so one question covers both forms. The slash inside the
    // title belongs to the title and must come through as it is.
    request.shownTitles.insert(s_ideas, QStringLiteral("Kitchen / Scones"));
    QVERIFY(!command.run(request));
    QCOMPARE(m_dialogs.choices.size(), 1);
    QCOMPARE(m_dialogs.choices.first().explanation,
             QStringLiteral("You cannot undo this deletion.\n\n"
                            "Kitchen / Scones (Bob's Work/Ideas/Ideas.Quillmo)\n"
                            "Bob's Work/Plans/Plans.Quillmo"));
    QVERIFY(QFileInfo::exists(m_fx->native(s_ideas)));
}

void TestDeleteNotesCommand::cancelDeletesNothing()
{
    // The index is compared byte for byte, so even rewriting it with the same entries in another
    // form would fail.
    const QByteArray indexBefore = m_fx->read(m_fx->index);
    m_dialogs.answerChoice(Answer::Cancel);
    QVERIFY(!run({ s_ideas, s_plans }));
    QVERIFY(QFileInfo::exists(m_fx->native(s_ideas)));
    QVERIFY(QFileInfo::exists(m_fx->native(s_plans)));
    QCOMPARE(m_fx->read(m_fx->index), indexBefore);
}

void TestDeleteNotesCommand::nothingGivenDeletesNothing()
{
    // With no paths the command must end before it asks; no answer is queued for it.
    QVERIFY(!run({}));
    QVERIFY(m_dialogs.asked.isEmpty());
    QCOMPARE(m_deletion->memoryIndex.size(), 2);
}

void TestDeleteNotesCommand::failureIsTold()
{
    FaultyFileOps ops(m_fx->files);
    ops.failErrno = ENOSPC;
    // The note file cannot go (the index file is written in the background
    // once it has, so its failures do not undo a deletion).
    const QString note = m_fx->native(s_ideas);
    // The condition holds for removing this one file and nothing else, so other file operations
    // are not failed by it.
    ops.failIf
        = [note](FaultyFileOps::Op op, const QString& path) { return op == FaultyFileOps::Op::Remove && path == note; };
    m_dialogs.answerChoice(Answer::Yes);
    QVERIFY(!run({ s_ideas }));
    QCOMPARE(m_dialogs.notices.size(), 1);
    // The second line is taken from the notice itself, because its wording depends on the system.
    // This comparison therefore fixes the first line and the line break, and the next check looks
    // for the system's error text.
    QCOMPARE(m_dialogs.notices.first().message,
             QStringLiteral("The note \"Bob's Work/Ideas/Ideas.Quillmo\" could not be deleted.\n%1")
                 .arg(m_dialogs.notices.first().message.section(QLatin1Char('\n'), 1)));
    QVERIFY(m_dialogs.notices.first().message.contains(qt_error_string(ENOSPC)));
    QVERIFY(QFileInfo::exists(m_fx->native(s_ideas)));
}

void TestDeleteNotesCommand::unknownNoteListedIsDroppedQuietly()
{
    // Only the index file is emptied; the memory index still names both notes. The file is what
    // makes the note unknown here.
    m_fx->writeIndex({});
    m_rowListed = true;
    m_dialogs.answerChoice(Answer::Yes);
    QVERIFY(run({ s_ideas }));
    QCOMPARE(m_droppedRows, QStringList { s_ideas });
    QVERIFY(m_dialogs.notices.isEmpty());
    // Dropping the row is all that happens: the note's file stays although run() returned true.
    QVERIFY(QFileInfo::exists(m_fx->native(s_ideas)));
}

void TestDeleteNotesCommand::unknownNoteNotListedIsTold()
{
    m_fx->writeIndex({});
    m_dialogs.answerChoice(Answer::Yes);
    // The same unknown note as in the test above, but init() left m_rowListed false, so there is
    // no row to drop and the user has to be told.
    QVERIFY(!run({ s_ideas }));
    QCOMPARE(m_dialogs.notices.size(), 1);
    QCOMPARE(m_dialogs.notices.first().message, NoteDeletion::notInIndexMessage());
}

QTEST_GUILESS_MAIN(TestDeleteNotesCommand)
#include "tst_deletenotescommand.moc"
