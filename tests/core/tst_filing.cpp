/*
 * Checks where a note is stored: from its category, title, display name and encryption flag,
 * NoteFiling::place must give the expected file name, stored path and folders. The table in
 * place_data drives place(), which first creates the files said to exist, then runs the placement
 * and compares the result. Two smaller tests cover the cut of long category names and the mark for
 * moving attachments. Stored paths use colons and start below the documents folder. init() gives
 * the table rows separate folders, so files from one row can't take names in another.
 */
#include "core/model/NoteItem.h"
#include "core/notewin_base/NoteFiling.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestFiling : public QObject
{
    Q_OBJECT

private:
    // One temporary folder serves the whole run and is deleted with the test object; the tests
    // work in subfolders of it.
    QTemporaryDir m_dir;
    QString m_docs;

    // Creates a one-byte file for a stored path, with its parent folders. The leading colon turns
    // into the slash after m_docs, so ":Work:Plans:Agenda.Quillmo" becomes m_docs +
    // "/Work/Plans/Agenda.Quillmo". A failed QVERIFY here marks the test as failed but returns
    // from this helper only, so the caller runs on.
    void touch(const QString& stored)
    {
        // QString::replace changes the string in place, hence the copy of the const argument.
        const QString native = m_docs + QString(stored).replace(QLatin1Char(':'), QLatin1Char('/'));
        QDir().mkpath(QFileInfo(native).path());
        QFile file(native);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row. The row "new
    // note" gets the folder "docsnew_note"; functions without data have no tag and share plain
    // "docs". Row names must therefore stay distinct, or two rows would see each other's files.
    void init()
    {
        m_docs = m_dir.filePath(QStringLiteral("docs%1").arg(QTest::currentDataTag()).replace(u' ', u'_'));
        QDir().mkpath(m_docs);
    }

    // The values in a row must follow the column order, and place() fetches them by these names
    // and types. "previous" is the stored path of the note's last save, empty for a new note;
    // "existing" lists the files on disk beforehand. The last two columns are the expected
    // results.
    void place_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<bool>("mainWindow");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("target");
        // clang-format off
        QTest::newRow("new note") << "Work" << "Meeting notes" << "Meeting notes " << false << "" << true
            << QStringList() << "Meeting notes.Quillmo" << ":Work:Meeting notes:Meeting notes.Quillmo";
        // The plain name is taken, so the counter starts at 1, after a space and before the
        // extension.
        QTest::newRow("second new note") << "Work" << "Meeting notes" << "Meeting notes " << false << "" << true
            << QStringList { ":Work:Meeting notes:Meeting notes.Quillmo" } << "Meeting notes 1.Quillmo"
            << ":Work:Meeting notes:Meeting notes 1.Quillmo";
        QTest::newRow("blank category and title") << "" << "???" << "" << false << "" << true << QStringList()
            << "untitled note.Quillmo" << ":blank category:blank title:untitled note.Quillmo";
        // In the category "&" and "/" turn into hyphens, while the title loses its "é" and the
        // display name its colon and dots: "3.5.2024" becomes "352024".
        QTest::newRow("filtered names") << "R&D / Sales" << "Café menu" << "Meeting: 3.5.2024 notes" << false << ""
            << true << QStringList() << "Meeting 352024 notes.Quillmo" << ":R-D - Sales:Caf menu:Meeting 352024 notes.Quillmo";
        // A folder called ".." would climb out of the documents folder and a leading dot would
        // hide the file, so the dots must be gone before the path is built.
        QTest::newRow("dot names never reach the disk") << ".." << "." << ".hidden" << false << "" << true
            << QStringList() << "hidden.Quillmo" << ":blank category:blank title:hidden.Quillmo";
        // An encrypted note's path reveals nothing of its category, title or display name: all
        // three are replaced by fixed names.
        QTest::newRow("new encrypted") << "Work" << "Plans" << "Secret" << true << "" << true << QStringList()
            << "Encrypted Note.Quillmo" << ":Encrypted Notes:Encrypted Note.Quillmo";
        QTest::newRow("second encrypted") << "Work" << "Plans" << "Secret" << true << "" << true
            << QStringList { ":Encrypted Notes:Encrypted Note.Quillmo" } << "Encrypted Note 1.Quillmo"
            << ":Encrypted Notes:Encrypted Note 1.Quillmo";
        // The note already lies in the encrypted folder, so it keeps number 3 although the plain
        // name and numbers 1 and 2 are free.
        QTest::newRow("encrypted keeps its counter") << "Work" << "Plans" << "Secret" << true
            << ":Encrypted Notes:Encrypted Note 3.Quillmo" << false
            << QStringList { ":Encrypted Notes:Encrypted Note 3.Quillmo" } << "Encrypted Note 3.Quillmo"
            << ":Encrypted Notes:Encrypted Note 3.Quillmo";
        // The previous path is outside the encrypted folder, so there is no counter to keep and
        // the note gets a fresh name.
        QTest::newRow("just encrypted") << "Work" << "Plans" << "Secret" << true << ":Work:Plans:Secret.Quillmo"
            << true << QStringList { ":Work:Plans:Secret.Quillmo" } << "Encrypted Note.Quillmo"
            << ":Encrypted Notes:Encrypted Note.Quillmo";
        QTest::newRow("main window keeps a counted name") << "Work" << "Plans" << "Agenda" << false
            << ":Work:Plans:Agenda 2.Quillmo" << true << QStringList { ":Work:Plans:Agenda 2.Quillmo" }
            << "Agenda 2.Quillmo" << ":Work:Plans:Agenda 2.Quillmo";
        // Same previous path as the row above, but saved from a note window: the name is chosen
        // anew. "Agenda" is taken by another file, so the first free one is "Agenda 1", not the
        // old 2.
        QTest::newRow("note window renames a counted name") << "Work" << "Plans" << "Agenda" << false
            << ":Work:Plans:Agenda 2.Quillmo" << false
            << QStringList { ":Work:Plans:Agenda 2.Quillmo", ":Work:Plans:Agenda.Quillmo" } << "Agenda 1.Quillmo"
            << ":Work:Plans:Agenda 1.Quillmo";
        // A note's own file stands in no one's way: a copy filed with a
        // counter keeps it from one save to the next.
        QTest::newRow("note window keeps its own counted name") << "Kitchen" << "Baking" << "Mums soda bread" << false
            << ":Kitchen:Baking:Mums soda bread 1.Quillmo" << false
            << QStringList { ":Kitchen:Baking:Mums soda bread.Quillmo", ":Kitchen:Baking:Mums soda bread 1.Quillmo" }
            << "Mums soda bread 1.Quillmo" << ":Kitchen:Baking:Mums soda bread 1.Quillmo";
        // With the base name free again, the note drops its counter instead of keeping 1.
        QTest::newRow("note window, its own name freed by the base") << "Kitchen" << "Baking" << "Mums soda bread"
            << false << ":Kitchen:Baking:Mums soda bread 1.Quillmo" << false
            << QStringList { ":Kitchen:Baking:Mums soda bread 1.Quillmo" } << "Mums soda bread.Quillmo"
            << ":Kitchen:Baking:Mums soda bread.Quillmo";
        QTest::newRow("note window, a changed display name takes a free name") << "Kitchen" << "Baking"
            << "Mums rye bread" << false << ":Kitchen:Baking:Mums soda bread 1.Quillmo" << false
            << QStringList { ":Kitchen:Baking:Mums soda bread.Quillmo", ":Kitchen:Baking:Mums soda bread 1.Quillmo",
                             ":Kitchen:Baking:Mums rye bread.Quillmo" }
            << "Mums rye bread 1.Quillmo" << ":Kitchen:Baking:Mums rye bread 1.Quillmo";
        // Names that differ only in letter case count as the same. "Mums soda bread" therefore
        // blocks "mums soda bread", and the note's own file 1 still counts as its own, now written
        // in the new case.
        QTest::newRow("note window, letter case changed") << "Kitchen" << "Baking" << "mums soda bread" << false
            << ":Kitchen:Baking:Mums soda bread 1.Quillmo" << false
            << QStringList { ":Kitchen:Baking:Mums soda bread.Quillmo", ":Kitchen:Baking:Mums soda bread 1.Quillmo" }
            << "mums soda bread 1.Quillmo" << ":Kitchen:Baking:mums soda bread 1.Quillmo";
        QTest::newRow("a plain new note beside one of its name") << "Kitchen" << "Baking" << "Mums soda bread" << false
            << "" << false << QStringList { ":Kitchen:Baking:Mums soda bread.Quillmo" } << "Mums soda bread 1.Quillmo"
            << ":Kitchen:Baking:Mums soda bread 1.Quillmo";
        // The exemption for the note's own file goes by its full path. The "1" in Baking is its
        // own, but the "1" in Cakes belongs to another note, so the counter goes on to 2.
        QTest::newRow("moved to another title beside one of its name") << "Kitchen" << "Cakes" << "Mums soda bread"
            << false << ":Kitchen:Baking:Mums soda bread 1.Quillmo" << false
            << QStringList { ":Kitchen:Baking:Mums soda bread 1.Quillmo", ":Kitchen:Cakes:Mums soda bread.Quillmo",
                             ":Kitchen:Cakes:Mums soda bread 1.Quillmo" }
            << "Mums soda bread 2.Quillmo" << ":Kitchen:Cakes:Mums soda bread 2.Quillmo";
        // "Shop" is the beginning of "Shopping list", and a save from the main window then keeps
        // the longer file name.
        QTest::newRow("shorter display name from main window") << "Work" << "Plans" << "Shop" << false
            << ":Work:Plans:Shopping list.Quillmo" << true << QStringList { ":Work:Plans:Shopping list.Quillmo" }
            << "Shopping list.Quillmo" << ":Work:Plans:Shopping list.Quillmo";
        QTest::newRow("moved to another title") << "Work" << "Done" << "Agenda" << false
            << ":Work:Plans:Agenda.Quillmo" << true << QStringList { ":Work:Plans:Agenda.Quillmo" }
            << "Agenda.Quillmo" << ":Work:Done:Agenda.Quillmo";
        QTest::newRow("earlier edition") << "Work" << "Plans" << "Agenda" << false << ":Work:Plans:Agenda.brevix"
            << true << QStringList { ":Work:Plans:Agenda.brevix" } << "Agenda.Quillmo" << ":Work:Plans:Agenda.Quillmo";
        // The old extension is recognised in capitals too. The note's own file doesn't hold the
        // current name, but Agenda.Quillmo beside it does, so the counter steps to 1.
        QTest::newRow("earlier edition beside a current one") << "Work" << "Plans" << "Agenda" << false
            << ":Work:Plans:Agenda.BREVIX" << true
            << QStringList { ":Work:Plans:Agenda.BREVIX", ":Work:Plans:Agenda.Quillmo" } << "Agenda 1.Quillmo"
            << ":Work:Plans:Agenda 1.Quillmo";
        // clang-format on
    }
    void place()
    {
        QFETCH(QString, category);
        QFETCH(QString, title);
        QFETCH(QString, displayName);
        QFETCH(bool, encrypted);
        QFETCH(QString, previous);
        QFETCH(bool, mainWindow);
        QFETCH(QStringList, existing);
        QFETCH(QString, fileName);
        QFETCH(QString, target);
        // The files must be there before the placement runs, as the choice of a free name depends
        // on what is on disk.
        for (const QString& stored : existing) {
            touch(stored);
        }
        NoteItem note;
        note.Category = category;
        note.Title = title;
        note.DisplayName = displayName;
        note.Encryption = encrypted;
        NoteFiling::Input input;
        input.docsPath = m_docs;
        input.previousPath = previous;
        input.fromMainWindow = mainWindow;
        NoteFiling::Placement placement;
        QString error;
        QVERIFY2(NoteFiling::place(note, input, &placement, &error), qPrintable(error));
        QCOMPARE(placement.fileName, fileName);
        QCOMPARE(placement.targetPath, target);
        QCOMPARE(placement.attachmentsFolder, placement.noteFolder + QStringLiteral(":Attachments"));
        // The old folder is reported only when the note really changes folders: from ":Work:Plans"
        // to ":Work:Done" it must be set, while for a new note or a save in the same folder it
        // must be empty.
        const QString previousFolder = previous.left(previous.lastIndexOf(u':'));
        QCOMPARE(placement.oldFolder.isEmpty(), previous.isEmpty() || previousFolder == placement.noteFolder);
    }

    void longCategoryIsCut()
    {
        NoteItem note;
        // 47 characters go in and the first 30 come out, so the cut falls just before the space.
        note.Category = QString(30, u'a') + QStringLiteral(" and more letters");
        NoteFiling::Placement placement;
        QVERIFY(NoteFiling::place(note, { m_docs, {}, true, false }, &placement, nullptr));
        QCOMPARE(placement.categoryFolder, QString(30, u'a'));
    }

    // The note already sits in its folder, so the attachment paths alone decide the mark. The two
    // lists run in parallel: entry 0 has kind "0", entry 1 has kind "1". The bare "alias" lies
    // outside the Attachments folder and yet must not set the mark.
    void refileMarkOfRecordBasedUpdate()
    {
        touch(QStringLiteral(":Work:Plans:Agenda.Quillmo"));
        NoteItem note;
        note.Category = QStringLiteral("Work");
        note.Title = QStringLiteral("Plans");
        note.DisplayName = QStringLiteral("Agenda");
        note.AttachmentPaths = { QStringLiteral(":Work:Plans:Attachments:a.pdf"), QStringLiteral("alias") };
        note.AttachmentPathKinds = { QStringLiteral("0"), QStringLiteral("1") };
        NoteFiling::Input input { m_docs, QStringLiteral(":Work:Plans:Agenda.Quillmo"), true, true };
        NoteFiling::Placement placement;
        QVERIFY(NoteFiling::place(note, input, &placement, nullptr));
        QVERIFY(!placement.refileAttachments);
        // Now entry 0 points into another note folder, which must set the mark though the note
        // itself stays where it is.
        note.AttachmentPaths[0] = QStringLiteral(":Old:Place:Attachments:a.pdf");
        QVERIFY(NoteFiling::place(note, input, &placement, nullptr));
        QVERIFY(placement.refileAttachments);
    }
};

QTEST_GUILESS_MAIN(TestFiling)
#include "tst_filing.moc"
