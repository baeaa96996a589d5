/*
 * Applies scripted batches of index edits in several ways and compares the results: one edit after
 * another, all in one pass, through apply, and as a patch in place. A data row gives an index
 * file, a script, whether the one pass takes the case on, and the entries expected at the end. The
 * result of the edits in order is the measure for the bytes, and the expected entries are written
 * out separately, so that two ways that are wrong alike still fail. The in-place test runs over
 * the same rows and is measured against the one pass.
 */
#include "core/indexfile/IndexEntryEdits.h"
#include "core/indexfile/IndexFileCheck.h"
#include "core/indexfile/IndexFileSlack.h"
#include "core/indexfile/IndexFileWriter.h"
#include "core/storage/IndexFilePatch.h"
#include "support/IndexTestNotes.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// The apostrophe in s_ideas and the ampersand in s_amp are there because such characters may stand
// in the file in another form than in the path.
const QString s_alpha = QStringLiteral(":Work:Alpha:Alpha.Quillmo");
const QString s_beta = QStringLiteral(":Work:Beta:Beta.Quillmo");
const QString s_ideas = QStringLiteral(":Bob's Work:Ideas:Ideas.Quillmo");
const QString s_new = QStringLiteral(":Home:New:New.Quillmo");
const QString s_renamed = QStringLiteral(":Home:Renamed:Renamed.Quillmo");
const QString s_amp = QStringLiteral(":Work:A&B:A&B.Quillmo");

NoteItem noteAt(const QString& path, const QString& version)
{
    // A path starts with a colon, so section 0 is empty and section 1 is the category:
    // ":Work:Alpha:Alpha.Quillmo" gives "Work". The version goes in as the title, which lets
    // entriesOf tell which save an entry came from.
    return IndexTestNotes::note(0, path.section(QLatin1Char(':'), 1, 1), version, path);
}

// An index file as this program writes it, one entry per path.
QByteArray written(const QStringList& paths)
{
    QList<NoteItem> notes;
    for (const QString& path : paths) {
        notes.append(noteAt(path, QStringLiteral("first")));
    }
    return IndexFileWriter::document(notes, QStringLiteral("200"));
}

// An index file written by hand: another indent, a root without
// "lastrebuild", a comment before it.
QByteArray handWritten(const QStringList& paths)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- kept -->\n<QuillmarIndex>";
    for (const QString& path : paths) {
        // The ampersand is escaped here because this text goes into the file without an XML
        // writer. The title "=3D" is what marks a hand-written entry in the expected lists.
        text += "\n  <Quillmo><Title>=3D</Title><Path>"
            + IndexFileWriter::escapePath(path).toUtf8().replace("&", "&amp;") + "</Path><Status>0</Status></Quillmo>";
    }
    text += "\n</QuillmarIndex>\n";
    return text;
}

// "remove|<path>", "written|<path>", "every|<path>", "append|<path>|<title>".
IndexEntryEdits editsOf(const QStringList& script)
{
    // Edits are added in script order, which matters: a removal also has to act on entries
    // appended earlier in the batch. A verb that is none of the first three counts as an append.
    // The title is all that follows the second bar, so it may hold bars itself, but a path may
    // not.
    IndexEntryEdits edits;
    for (const QString& line : script) {
        const QString verb = line.section(QLatin1Char('|'), 0, 0);
        const QString path = line.section(QLatin1Char('|'), 1, 1);
        if (verb == QLatin1String("remove")) {
            edits.removeEntry(path);
        } else if (verb == QLatin1String("written")) {
            edits.removeWrittenEntries(path);
        } else if (verb == QLatin1String("every")) {
            edits.removeEveryEntry(path);
        } else {
            edits.appendEntry(noteAt(path, line.section(QLatin1Char('|'), 2)));
        }
    }
    return edits;
}

// What a save of a note does to the index, as the note saver asks for it.
QStringList save(const QString& previous, const QString& path, const QString& title)
{
    // An empty previous path means a new note, with nothing to remove. Otherwise save(s_alpha,
    // s_new, "v2") gives three lines: remove Alpha, remove what is written at New, append New as
    // v2. The append comes last, since an update has the same path before and after, and the
    // removals would take the fresh entry out again.
    QStringList script;
    if (!previous.isEmpty()) {
        script << QStringLiteral("remove|") + previous;
    }
    script << QStringLiteral("written|") + path << QStringLiteral("append|%1|%2").arg(path, title);
    return script;
}

// "path title" of every entry, in file order.
QStringList entriesOf(const QByteArray& bytes)
{
    // The lazy matches keep each capture inside one entry, and the dot matches line breaks because
    // an entry may span lines. Texts are read as they stand in the file, with references
    // unresolved, so expected paths must be given in that form too. The title has to come before
    // the path.
    static const QRegularExpression entry(
        QStringLiteral("<Quillmo>.*?<Title>(.*?)</Title>.*?<Path>(.*?)</Path>.*?</Quillmo>"),
        QRegularExpression::DotMatchesEverythingOption);
    QStringList entries;
    for (auto it = entry.globalMatch(QString::fromUtf8(bytes)); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        entries << match.captured(2) + QLatin1Char(' ') + match.captured(1);
    }
    return entries;
}

} // namespace

// Edits of a batch of saves and deletions applied to the index file in one
// pass give the bytes that applying them one after another gives.
class TestIndexEntryEdits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onePassMatchesOneByOne_data()
    {
        QTest::addColumn<QByteArray>("index");
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<bool>("onePass");
        QTest::addColumn<QStringList>("entries"); // "path title" after the edits

        const QByteArray three = written({ s_alpha, s_ideas, s_beta });
        // Expected paths in the form the file holds, as entriesOf compares raw text.
        const QString a = IndexFileWriter::escapePath(s_alpha);
        const QString b = IndexFileWriter::escapePath(s_beta);
        const QString i = IndexFileWriter::escapePath(s_ideas);
        const QString n = IndexFileWriter::escapePath(s_new);
        const QString r = IndexFileWriter::escapePath(s_renamed);

        QTest::newRow("a new note") << three << save({}, s_new, "v1") << true
                                    << QStringList { a + " first", i + " first", b + " first", n + " v1" };
        // An update is a removal and an append, so the entry moves from the middle to the end of
        // the file.
        QTest::newRow("an update in the middle, apostrophes in the path")
            << three << save(s_ideas, s_ideas, "v2") << true << QStringList { a + " first", b + " first", i + " v2" };
        QTest::newRow("a deletion alone keeps the root's tags")
            << three << QStringList { "remove|" + s_beta } << true << QStringList { a + " first", i + " first" };
        // With no entry to take out the one pass declines, yet applying the edits still succeeds
        // and leaves the three entries.
        QTest::newRow("a deletion of a note not in the file")
            << three << QStringList { "remove|" + s_new } << false
            << QStringList { a + " first", i + " first", b + " first" };
        // Traced: after New v1 and Alpha v2 the file holds Ideas, Beta, New v1, Alpha v2. New v2
        // moves New behind Alpha, the deletion takes Ideas out, and Alpha v3 moves Alpha to the
        // end, which leaves Beta, New v2, Alpha v3.
        QTest::newRow("a burst: saves, updates of them, a deletion") << three
                                                                     << save({}, s_new, "v1")
                + save(s_alpha, s_alpha, "v2") + save(s_new, s_new, "v2") + QStringList { "remove|" + s_ideas }
                + save(s_alpha, s_alpha, "v3") << true << QStringList { b + " first", n + " v2", a + " v3" };
        // The removal has to reach an entry that exists just in the batch and was never in the
        // file.
        QTest::newRow("a note saved and deleted in one batch")
            << three << save({}, s_new, "v1") + QStringList { "remove|" + s_new } << true
            << QStringList { a + " first", i + " first", b + " first" };
        // New is a stop on the way and must not be left behind: Alpha becomes New v2, then Renamed
        // v3.
        QTest::newRow("renamed twice in one batch")
            << three << save(s_alpha, s_new, "v2") + save(s_new, s_renamed, "v3") << true
            << QStringList { i + " first", b + " first", r + " v3" };
        QTest::newRow("every entry gone, then one added")
            << written({ s_alpha }) << QStringList { "remove|" + s_alpha } + save({}, s_new, "v1") << true
            << QStringList { n + " v1" };
        QTest::newRow("the last entry deleted after a save")
            << three << save({}, s_new, "v1") + QStringList { "remove|" + s_beta } << true
            << QStringList { a + " first", i + " first", n + " v1" };
        // The save names no previous path, so it is the "written" edit that must take out both
        // copies, before and after Alpha.
        QTest::newRow("stray copies of the new path all go")
            << written({ s_new, s_alpha, s_new }) << save({}, s_new, "v1") << true
            << QStringList { a + " first", n + " v1" };
        // "every" takes out both Alpha entries, the first and the third; for New it finds none,
        // which must not stop the pass.
        QTest::newRow("start-up: every entry of a note, then its file's")
            << written({ s_alpha, s_beta, s_alpha })
            << QStringList { "every|" + s_alpha,
                             "append|" + s_alpha + "|v2",
                             "every|" + s_new,
                             "append|" + s_new + "|v1" }
            << true << QStringList { b + " first", a + " v2", n + " v1" };
        // The one pass can do this, but the in-place test expects no plan for it, as the root's
        // start tag changes.
        QTest::newRow("written by hand: root tag rewritten, comment kept")
            << handWritten({ s_alpha, s_beta }) << save(s_alpha, s_alpha, "v2") << true
            << QStringList { b + " =3D", a + " v2" };
        // The backslash path names the same note as s_alpha. The one pass must notice that it
        // cannot settle this by itself and decline; the edits in order then replace the old entry,
        // so Alpha is not listed twice.
        QTest::newRow("an entry with the older separator: one by one")
            << handWritten({ QStringLiteral("\\Work\\Alpha\\Alpha.Quillmo"), s_beta }) << save(s_alpha, s_alpha, "v2")
            << false << QStringList { b + " =3D", a + " v2" };
        QTest::newRow("start-up, an entry with the older separator: one by one")
            << handWritten({ QStringLiteral("\\Work\\Alpha\\Alpha.Quillmo"), s_beta })
            << QStringList { "every|" + s_alpha, "append|" + s_alpha + "|v2" } << false
            << QStringList { b + " =3D", a + " v2" };
        QTest::newRow("start-up, an ampersand in the path: a parse makes sure")
            << handWritten({ s_amp, s_beta }) << QStringList { "every|" + s_amp, "append|" + s_amp + "|v2" } << true
            << QStringList { b + " =3D", QString(s_amp).replace("&", "&amp;") + " v2" };
        QTest::newRow("start-up, other paths with references and apostrophes: no doubt")
            << handWritten({ s_amp, s_ideas, s_beta }) << QStringList { "every|" + s_beta, "append|" + s_beta + "|v2" }
            << true << QStringList { QString(s_amp).replace("&", "&amp;") + " =3D", i + " =3D", b + " v2" };
        // Reference 58 is the colon, so this path equals s_alpha once parsed, though its bytes
        // differ. A plain byte search would miss it and leave a second Alpha, hence the one pass
        // must decline.
        QTest::newRow("start-up, its path with a character reference: one by one")
            << handWritten({ s_alpha, s_beta }).replace("<Path>:Work:Alpha", "<Path>&#58;Work:Alpha")
            << QStringList { "every|" + s_alpha, "append|" + s_alpha + "|v2" } << false
            << QStringList { b + " =3D", a + " v2" };
        // The same reference in an entry that is not wanted does no harm: the pass goes ahead and
        // leaves that entry's bytes as they were, reference included.
        QTest::newRow("start-up, another path with a character reference: a parse makes sure")
            << handWritten({ s_alpha, s_beta }).replace("<Path>:Work:Alpha", "<Path>&#58;Work:Alpha")
            << QStringList { "every|" + s_beta, "append|" + s_beta + "|v2" } << true
            << QStringList { "&#58;Work:Alpha:Alpha.Quillmo =3D", b + " v2" };
        // The search finds "Path" by its capital first: a text full of near
        // misses, and the wanted path itself inside other notes' texts,
        // must not be taken for entries.
        const QByteArray wordy = QByteArray(three).replace("[5]hello first Work",
                                                           "[5]PPath Paths pATH P &lt;Path&gt;" + n.toUtf8()
                                                               + "&lt;/Path&gt; " + n.toUtf8() + " Pat");
        // The path of New stands in the texts but belongs to no entry, so nothing may be removed:
        // the three entries stay and one is added.
        QTest::newRow("start-up, its path and the word Path in other notes' texts")
            << wordy << QStringList { "every|" + s_new, "append|" + s_new + "|v1" } << true
            << QStringList { a + " first", i + " first", b + " first", n + " v1" };
        QTest::newRow("a save, its path in other notes' texts")
            << wordy << save({}, s_new, "v1") + save(s_new, s_new, "v2") << true
            << QStringList { a + " first", i + " first", b + " first", n + " v2" };
        // There is no root to insert into, so the one pass declines; applying in order has to make
        // a whole index file out of nothing.
        QTest::newRow("an empty file: one by one")
            << QByteArray() << save({}, s_new, "v1") << false << QStringList { n + " v1" };
    }

    void onePassMatchesOneByOne()
    {
        QFETCH(QByteArray, index);
        QFETCH(QStringList, script);
        QFETCH(bool, onePass);
        QFETCH(QStringList, entries);
        const IndexEntryEdits edits = editsOf(script);

        QByteArray oneByOne = index;
        QString error;
        QVERIFY2(edits.applyInOrder(oneByOne, &error), qPrintable(error));
        QByteArray together;
        QCOMPARE(edits.applyInOnePass(index, &together), onePass);
        if (onePass) {
            QCOMPARE(together, oneByOne);
        }
        QByteArray applied = index;
        // Whether or not the one pass took the case on, apply must end with the same bytes as the
        // edits in order.
        QVERIFY2(edits.apply(applied, &error), qPrintable(error));
        QCOMPARE(applied, oneByOne);
        QCOMPARE(entriesOf(applied), entries);
        QVERIFY2(IndexFileCheck::isSound(applied, &error), qPrintable(error));
        // Limited to a lone removal that the one pass handled, because a save may rewrite the
        // root's start tag, which stands before the first entry.
        if (script.size() == 1 && script.first().startsWith(QLatin1String("remove")) && onePass) {
            // Only the entry's bytes went.
            QVERIFY(applied.startsWith(index.first(index.indexOf("<Quillmo>"))));
        }
    }

    void inPlaceGivesTheOnePassEntries_data() { onePassMatchesOneByOne_data(); }

    // The same edits as a change in place: the file read afterwards holds
    // what the one pass gives, in its order, only with blanks where entries
    // were; without them it is the one pass's bytes. Nothing is planned
    // where the one pass cannot be sure, nor where the root's start tag
    // would change.
    void inPlaceGivesTheOnePassEntries()
    {
        QFETCH(QByteArray, index);
        QFETCH(QStringList, script);
        QFETCH(bool, onePass);
        QFETCH(QStringList, entries);
        const IndexEntryEdits edits = editsOf(script);
        // The bare root tag comes from handWritten, and a save would have to complete it. The
        // empty file has no such tag and counts as kept, but there the one pass declines, so no
        // plan is expected either.
        const bool tagKept = !index.contains("<QuillmarIndex>");
        IndexFilePatch patch;
        bool sound = false;
        QCOMPARE(edits.planInPlace(index, &patch, &sound), onePass && tagKept);
        if (!onePass || !tagKept) {
            return;
        }
        QVERIFY(patch.fits(index.size()));
        QByteArray patched = index;
        // The undo has to be taken from the bytes before applyTo overwrites them.
        patch.keepUndo(patched);
        patch.applyTo(patched);
        QByteArray undone = patched;
        // Undone on a copy, as the patched bytes are still needed for the checks below.
        patch.undo(undone);
        QCOMPARE(undone, index);
        QCOMPARE(entriesOf(patched), entries);
        QString error;
        QVERIFY2(IndexFileCheck::isSound(patched, &error), qPrintable(error));
        QByteArray together;
        QVERIFY(edits.applyInOnePass(index, &together));
        // Blanks must be the sole difference: squeezed out, they leave the one pass's bytes, and
        // their measured amount is exactly the difference in size.
        QCOMPARE(IndexFileSlack::squeezed(patched), together);
        QCOMPARE(IndexFileSlack::measure(patched), qint64(patched.size() - together.size()));
        // What is written: blanks where entries went, the added ones and the end tag.
        qint64 added = 0;
        // Appends that a later edit in the batch cancels are counted as well, so this is an upper
        // bound. The burst row counts four, though two of them are left at the end.
        for (const QString& line : script) {
            if (line.startsWith(QLatin1String("append|"))) {
                added
                    += IndexFileWriter::appendedEntryText(noteAt(line.section('|', 1, 1), line.section('|', 2))).size();
            }
        }
        // The allowance beyond the added entries is for the end tag; a plan that rewrote the rest
        // of the file from the first change on would exceed it.
        QVERIFY2(patch.tail.size() <= added + 64, qPrintable(QString::number(patch.tail.size())));
        // Blanks may cover no more than what was taken out. If a 300-byte entry in a 900-byte file
        // gives way to one of 320 bytes, the one pass gives 920, and the limit is 900 - 920 + 320
        // = 300.
        QVERIFY(patch.blankBytes() <= index.size() - together.size() + added);
    }

    void damagedFileIsRefused_data()
    {
        QTest::addColumn<QByteArray>("index");
        QTest::addColumn<QStringList>("script");
        // Forty bytes are more than the root's end tag, so the cut file no longer closes its root.
        const QByteArray cut = written({ s_alpha, s_beta }).chopped(40);
        QTest::newRow("a save onto a cut file") << cut << save(s_alpha, s_alpha, "v2");
        // The entry's path is never closed, and it is not the path asked for: damage in another
        // note's entry must stop the deletion too.
        QTest::newRow("a deletion from an entry left open")
            << QByteArray("<?xml version=\"1.0\"?>\n<QuillmarIndex><Quillmo><Path>:z</Quillmo>")
            << QStringList { "remove|" + s_alpha };
    }

    // Nothing changes, and the reason is given, as one edit after another does.
    void damagedFileIsRefused()
    {
        QFETCH(QByteArray, index);
        QFETCH(QStringList, script);
        QByteArray bytes = index;
        QString error;
        // The bytes are edited in place, so a refusal must leave them exactly as they came in; a
        // half-done batch would show in the comparison below.
        QVERIFY(!editsOf(script).apply(bytes, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(bytes, index);
    }
};

QTEST_GUILESS_MAIN(TestIndexEntryEdits)
#include "tst_indexentryedits.moc"
