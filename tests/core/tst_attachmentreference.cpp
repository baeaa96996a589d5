/*
 * Checks the text that stands for a linked item: how it is written, how it is resolved to a path
 * again, and which name is shown for it. The text holds the item's path relative to the home
 * folder and its absolute path; resolving tries the relative one against the present home first
 * and falls back to the absolute one. An item found by neither gives an empty path and a fixed
 * "missing" name. The last slot shows how those names join the names of stored copies in a note.
 * Real files in temporary folders are used, because resolving depends on what exists.
 */
#include "core/attachments/AttachmentNames.h"
#include "core/attachments/AttachmentReference.h"
#include "core/model/NoteItem.h"
#include "core/text/QuotedPrintable.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestAttachmentReference : public QObject
{
    Q_OBJECT

private:
    // Shared by the slots and removed with the object. The slots keep apart by using their own
    // subfolders, such as "fmt", "abs" and "names".
    QTemporaryDir m_dir;

    // Builds a path only; the folder or file has to be created separately where a case needs it.
    QString path(const QString& relative) const { return m_dir.filePath(relative); }

private Q_SLOTS:
    void formatIsFixedText()
    {
        // Neither path is created on disk here, so the text has to come from the paths alone.
        const QString home = path(QStringLiteral("fmt/Quillmar"));
        const QString item = path(QStringLiteral("fmt/Quillmar/Quillmar Documents/Work/Plan/Plan.Quillmo"));
        const QString stored = AttachmentReference::make(home, item);
        QCOMPARE(QuotedPrintable::decodeText(stored),
                 QStringLiteral("Quillmar-Reference 1\nRelative: Quillmar Documents/Work/Plan/Plan.Quillmo\n"
                                "Absolute: ")
                     + item);
        // The line ends travel escaped.
        QVERIFY(stored.contains(QLatin1String("=0A")));
        QVERIFY(AttachmentReference::isOurs(stored));
        // An item given by a relative path yields no reference at all, since the absolute line
        // could not be filled.
        QVERIFY(AttachmentReference::make(home, QStringLiteral("relative/item")).isEmpty());
    }

    void resolvesInOrder_data()
    {
        QTest::addColumn<bool>("moveHome");
        QTest::addColumn<bool>("keepOldItem");
        QTest::addColumn<QString>("expected"); // "new", "old" or "none"
        // clang-format off
        QTest::newRow("home in place")                    << false << true  << "old";
        QTest::newRow("home moved with its items")        << true  << false << "new";
        QTest::newRow("home moved, old item still there") << true  << true  << "new";
        // clang-format on
    }

    void resolvesInOrder()
    {
        QFETCH(bool, moveHome);
        QFETCH(bool, keepOldItem);
        QFETCH(QString, expected);
        // A folder for each case, because moving the home changes what is on disk.
        QTemporaryDir dir;
        const QString oldHome = dir.filePath(QStringLiteral("old/Quillmar"));
        const QString oldItem = oldHome + QStringLiteral("/Quillmar Documents/Work/Plan/Plan.Quillmo");
        TestFiles::write(oldItem, "note");
        // The reference is made before the move, so both of its paths describe the old place.
        const QString stored = AttachmentReference::make(oldHome, oldItem);
        QString home = oldHome;
        if (moveHome) {
            home = dir.filePath(QStringLiteral("new/Quillmar"));
            // Only the parent is made: the rename below needs it to exist, but "Quillmar" itself
            // must not be there yet.
            QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("new"))));
            if (keepOldItem) {
                // A copy at the new place: the moved home's own item is meant.
                QVERIFY(QDir().mkpath(home));
                // Now both paths lead to an existing file, so this case shows that the relative
                // one is tried first.
                TestFiles::write(home + QStringLiteral("/Quillmar Documents/Work/Plan/Plan.Quillmo"), "moved");
            } else {
                // The item moves along with its home, so the absolute path is dead and the
                // relative one has to find it.
                QVERIFY(QDir().rename(oldHome, home));
            }
        }
        const QString newItem = home + QStringLiteral("/Quillmar Documents/Work/Plan/Plan.Quillmo");
        const QString want = expected == QLatin1String("old") ? oldItem : newItem;
        QCOMPARE(AttachmentReference::resolve(home, stored), want);
        QCOMPARE(AttachmentReference::displayName(home, stored), QStringLiteral("Plan.Quillmo"));
    }

    void absolutePathWhenRelativeFails()
    {
        const QString outside = path(QStringLiteral("abs/elsewhere/Projects"));
        QVERIFY(QDir().mkpath(outside));
        // The item lies beside the home, not in it, so the relative path has to climb out of
        // abs/home-a.
        const QString stored = AttachmentReference::make(path(QStringLiteral("abs/home-a")), outside);
        // Resolved against another home the relative path leads nowhere.
        QCOMPARE(AttachmentReference::resolve(path(QStringLiteral("abs/x/y/z")), stored), outside);
        // The name is the last part of the resolved path, and a folder is named just like a file.
        QCOMPARE(AttachmentReference::displayName(path(QStringLiteral("abs/x/y/z")), stored),
                 QStringLiteral("Projects"));
    }

    void unresolvableIsMissing_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("recorded"); // the name the reference still knows
        // gone/x.pdf is never created, yet a reference to it can be made and still carries its
        // name.
        const QString gone
            = AttachmentReference::make(path(QStringLiteral("gone")), path(QStringLiteral("gone/x.pdf")));
        // clang-format off
        QTest::newRow("item deleted")        << gone << "x.pdf";
        // Text that make() did not write must be turned down quietly: no path and no recorded
        // name.
        QTest::newRow("old platform alias")  << QStringLiteral("=00=00=00=00=01=12=00=02Macintosh HD") << "";
        QTest::newRow("empty")               << QString() << "";
        QTest::newRow("header only")         << QStringLiteral("Quillmar-Reference 1") << "";
        // clang-format on
    }

    void unresolvableIsMissing()
    {
        QFETCH(QString, stored);
        QVERIFY(AttachmentReference::resolve(path(QStringLiteral("gone")), stored).isEmpty());
        // The shown name is the fixed text even where the reference still knows "x.pdf"; that one
        // is available through recordedName() alone.
        QCOMPARE(AttachmentReference::displayName(path(QStringLiteral("gone")), stored),
                 QStringLiteral("Alias File Missing"));
        QTEST(AttachmentReference::recordedName(stored), "recorded");
    }

    void namesComeFromEntries()
    {
        const QString home = path(QStringLiteral("names"));
        // The folder must exist, or its reference would be shown as missing.
        QVERIFY(QDir().mkpath(home + QStringLiteral("/Projects")));
        NoteItem note;
        // Paths and kinds belong together by index. The stored copy, kind "0", gets its name from
        // the last part of the colon path without a file on disk; the links, "1" and "2", are
        // resolved.
        note.AttachmentPaths = { QStringLiteral(":Work:Plan:Attachments:Report.pdf"),
                                 AttachmentReference::make(home, home + QStringLiteral("/Projects")),
                                 QStringLiteral("=00=01old") };
        note.AttachmentPathKinds = { QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2") };
        QCOMPARE(AttachmentNames::gather(note, home), QStringLiteral("Report.pdf : Projects : Alias File Missing"));
        AttachmentNames::fill(note, home);
        QCOMPARE(note.AttachmentNames, QStringLiteral("Report.pdf : Projects : Alias File Missing"));
        // Names already held are kept.
        note.AttachmentNames = QStringLiteral("kept");
        AttachmentNames::fill(note, home);
        QCOMPARE(note.AttachmentNames, QStringLiteral("kept"));
        // A note without attachments stays without names; no "missing" text is put in.
        NoteItem none;
        AttachmentNames::fill(none, home);
        QVERIFY(none.AttachmentNames.isEmpty());
    }
};

// The temporary folders need no window system, so a core application runs the slots.
QTEST_GUILESS_MAIN(TestAttachmentReference)
#include "tst_attachmentreference.moc"
