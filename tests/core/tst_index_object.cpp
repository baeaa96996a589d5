/*
 * Drives IndexObject through indexing, removing, hiding and showing notes, and compares its lists
 * after each change. Shown entries live in two parallel lists with one position per path, while
 * encrypted notes without a key wait in a separate pair of lists and count in no family.
 * ToggleCryption moves entries between the two pairs as FakeCipher is locked or unlocked.
 * checkConsistent verifies that positions, paths and family counts agree, and other tests use a
 * slower or fuller way to the same result as their reference, such as indexing one by one or
 * rebuilding the keyword list.
 */
#include "core/index/IndexObject.h"
#include "support/IndexTestNotes.h"

#include <QTest>

using namespace IndexTestNotes;

namespace {

// Shown order, each as "status/category/title".
QString shown(const IndexObject& index)
{
    QStringList parts;
    for (const dObjectPtr& entry : index.dList()) {
        parts.append(QString::number(entry->Status) + QLatin1Char('/') + entry->cName + QLatin1Char('/')
                     + entry->tName);
    }
    return parts.join(QLatin1Char(' '));
}

// Every shown entry stands at the position its path gives, and the families
// count exactly the shown entries.
void checkConsistent(const IndexObject& index)
{
    // A failing QCOMPARE leaves only this helper and not the test that called it. The test is
    // still marked as failed, but its later checks run on.
    QCOMPARE(index.sList().size(), index.dList().size());
    QCOMPARE(index.pathsList().size(), index.dList().size());
    // GetCount is the last valid position, so an empty index gives -1.
    QCOMPARE(index.GetCount(), int(index.dList().size()) - 1);
    QHash<QString, int> pairs;
    for (int i = 0; i < index.dList().size(); ++i) {
        const dObjectPtr& entry = index.dList().at(i);
        QCOMPARE(index.sList().at(i)->ID(), entry->ID);
        QCOMPARE(index.GetPathIndex(entry->Path), i);
        // Names are folded because families ignore letter case, and the line break keeps AB with D
        // apart from A with BD.
        ++pairs[entry->cName.toCaseFolded() + QLatin1Char('\n') + entry->tName.toCaseFolded()];
    }
    int counted = 0;
    for (const ListFamily& family : index.cFamilies()) {
        for (qsizetype i = 0; i < family.children.size(); ++i) {
            const QString key = family.parent.toCaseFolded() + QLatin1Char('\n') + family.children.at(i).toCaseFolded();
            // A pair that no shown entry has gives 0 here, so a child left behind in a family with
            // a count fails.
            QCOMPARE(family.childrenCount.at(i), pairs.value(key));
            counted += family.childrenCount.at(i);
        }
    }
    // The loop sees only pairs that the families hold. A pair missing from them altogether shows
    // up here, as a total that is too small.
    QCOMPARE(counted, int(index.dList().size()));
}

} // namespace

class TestIndexObject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newAndInitialize();
    void indexRemoveReindex_data();
    void indexRemoveReindex();
    void bulkEqualsOneByOne();
    void removeMissingPath();
    void familyChildCount();
    void entryFields();
    void searchTextOfPlainNote_data();
    void searchTextOfPlainNote();
    void encryptedWhileLocked();
    void encryptedWhileUnlocked();
    void hideAndShow();
    void showWithoutKey();
    void showWithDamagedField();
    void otherDirectionsOnlyRebuildKeywords();
    void keywordList();
    void keywordListAfterSaves_data();
    void keywordListAfterSaves();
    void toDoRows_data();
    void toDoRows();
    void updateIndexCollectsChunks();
};

void TestIndexObject::newAndInitialize()
{
    IndexObject index;
    QCOMPARE(index.GetCount(), -1);
    QCOMPARE(index.SerialNumber(), 0);
    QVERIFY(!index.CheckIndexIntegrity());
    QVERIFY(index.IndexNote(note(0, "Work", "Plans", ":Work:Plans:a.Quillmo"), nullptr));
    // A new index gives its first entry the ID 1, an initialized one gives 0. An ID therefore says
    // nothing about an entry's position; it only ties the two lists together.
    QCOMPARE(index.dList().first()->ID, 1);
    QCOMPARE(index.GetCount(), 0);
    index.Initialize();
    QCOMPARE(index.GetCount(), -1);
    QCOMPARE(index.cFamilies().size(), 1); // families and keywords stay for the caller to drop
    QVERIFY(index.IndexNote(note(0, "Work", "Plans", ":Work:Plans:a.Quillmo"), nullptr));
    QCOMPARE(index.dList().first()->ID, 0);
    QCOMPARE(index.sList().first()->ID(), 0);
}

void TestIndexObject::indexRemoveReindex_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QString>("categories");
    QTest::addColumn<QString>("titles");

    // Steps: "+status/category/title/name" indexes, "-name" removes.
    // clang-format off
    QTest::newRow("Ideas twice and Plans once")
        << "+0/Work/Ideas/a,+0/Work/Ideas/b,+0/Work/Plans/c"
        << "0/Work/Ideas 0/Work/Ideas 0/Work/Plans"
        << "Work: Ideas=2 Plans=1" << "Ideas: Work=2; Plans: Work=1";
    QTest::newRow("removing the last Plans drops its family")
        << "+0/Work/Ideas/a,+0/Work/Ideas/b,+0/Work/Plans/c,-c"
        << "0/Work/Ideas 0/Work/Ideas"
        << "Work: Ideas=2" << "Ideas: Work=2";
    // The note comes back under its old path with status 1. Status sorts before category and
    // title, so it now stands behind the note with status 0.
    QTest::newRow("re-indexing after removal")
        << "+0/Work/Ideas/a,+0/Work/Plans/c,-c,+1/Work/Plans/c"
        << "0/Work/Ideas 1/Work/Plans"
        << "Work: Ideas=1 Plans=1" << "Ideas: Work=1; Plans: Work=1";
    QTest::newRow("the only note of a category")
        << "+0/Home/List/h,+2/Work/Plans/w,-h"
        << "2/Work/Plans"
        << "Work: Plans=1" << "Plans: Work=1";
    // Paths are matched without regard to case, and removing the last note leaves no empty family
    // on either side.
    QTest::newRow("removal by other letter case")
        << "+0/Work/Ideas/Note,-NOTE"
        << "" << "" << "";
    // Entries are shown by status, category and title, so A/BD comes first, while the families
    // keep the order in which they were met, with AB in front. Under A, the child BD is sorted
    // before Z although it was added later.
    QTest::newRow("AB+D and A+BD")
        << "+0/AB/D/x,+0/A/Z/z,+0/A/BD/y"
        << "0/A/BD 0/A/Z 0/AB/D"
        << "AB: D=1; A: BD=1 Z=1" << "D: AB=1; Z: A=1; BD: A=1";
    // clang-format on
}

void TestIndexObject::indexRemoveReindex()
{
    QFETCH(QString, steps);
    QFETCH(QString, order);
    QFETCH(QString, categories);
    QFETCH(QString, titles);
    IndexObject index;
    for (const QString& step : steps.split(QLatin1Char(','))) {
        if (step.startsWith(QLatin1Char('-'))) {
            // A step names the note without its colon. Both branches put it in front, so a removal
            // asks for the very path that indexing stored.
            QVERIFY(index.RemoveNote(QLatin1Char(':') + step.mid(1), nullptr));
        } else {
            const QStringList f = step.mid(1).split(QLatin1Char('/'));
            QVERIFY(index.IndexNote(note(f.at(0).toInt(), f.at(1), f.at(2), QLatin1Char(':') + f.at(3)), nullptr));
        }
        // Checking after each step catches a state that is wrong halfway and that a later step
        // would cover up.
        checkConsistent(index);
    }
    QCOMPARE(shown(index), order);
    QCOMPARE(describeFamilies(index.cFamilies()), categories);
    QCOMPARE(describeFamilies(index.tFamilies()), titles);
}

void TestIndexObject::bulkEqualsOneByOne()
{
    QList<NoteItem> notes;
    const QStringList names { QStringLiteral("A"), QStringLiteral("AB"), QStringLiteral("b") };
    for (int i = 0; i < 60; ++i) {
        // Status and category change with every note and the title with every third, which gives
        // nine combinations. Sixty notes put six or seven into each, so many entries sort equal
        // and the order among them matters.
        notes.append(note((i * 7) % 3, names.at(i % 3), names.at((i / 3) % 3), QStringLiteral(":n%1").arg(i)));
    }
    IndexObject oneByOne;
    for (const NoteItem& item : notes) {
        QVERIFY(oneByOne.IndexNote(item, nullptr));
    }
    IndexObject bulk;
    QStringList errors;
    bulk.IndexNotes(notes, &errors);
    QVERIFY(errors.isEmpty());
    // Paths are unique here, so this also compares the order of entries whose status, category and
    // title are the same.
    QCOMPARE(bulk.pathsList(), oneByOne.pathsList());
    QCOMPARE(describeFamilies(bulk.cFamilies()), describeFamilies(oneByOne.cFamilies()));
    // Indexing in bulk still uses up one number per note, just like single calls.
    QCOMPARE(bulk.SerialNumber(), 60);
    checkConsistent(bulk);
}

void TestIndexObject::removeMissingPath()
{
    IndexObject index;
    QVERIFY(index.IndexNote(note(0, "Work", "Plans", ":Work:Plans:a.Quillmo"), nullptr));
    QVERIFY(index.RemoveNote(QStringLiteral(":Work:Plans:a.Quillmo"), nullptr));
    QString error;
    // The path was never indexed. Removal has to say so instead of passing silently, since a note
    // outside the index means that the two no longer agree.
    QVERIFY(!index.RemoveNote(QStringLiteral(":Work:Plans:note.Quillmo"), &error));
    QCOMPARE(
        error,
        QStringLiteral("RemoveNote could not find this note in the index to delete it "
                       "(path=:Work:Plans:note.Quillmo).  Your index is out of sync.  Rebuild the index immediately."));
}

void TestIndexObject::familyChildCount()
{
    IndexObject index;
    index.IndexNotes({ note(0, "ab", "c", ":1"),
                       note(0, "a", "bc", ":2"),
                       note(0, "ab", "C", ":3"),
                       note(1, "ab", "c", ":4"),
                       note(2, "AB", "c", ":5") },
                     nullptr);
    // Status 0 counts :1 and :3, which differ only in the case of the title. Notes :2, :4 and :5
    // are left out for their names or their status.
    QCOMPARE(index.GetFamilyChildCount(QStringLiteral("ab"), QStringLiteral("c"), 0), 2);
    QCOMPARE(index.GetFamilyChildCount(QStringLiteral("a"), QStringLiteral("bc"), 0), 1);
    // Status 3 means any status, so :4 and :5 are added to those two and make 4.
    QCOMPARE(index.GetFamilyChildCount(QStringLiteral("ab"), QStringLiteral("c"), 3), 4);
    QCOMPARE(index.GetFamilyChildCount(QStringLiteral("ab"), QStringLiteral("x"), 3), 0);
}

void TestIndexObject::entryFields()
{
    // The path arrives with its apostrophe in the stored form. The entry has to hold the plain
    // one, because later lookups use the real path.
    NoteItem item = note(1, "Work", "Plans", ":Work:Bob!!??apos;s Plans:a.Quillmo");
    item.DisplayName = QStringLiteral("one\rtwo\tthree\nfour");
    item.Flag = true;
    item.Keyword = QStringLiteral("Home");
    item.AttachmentNames = QStringLiteral("a.pdf:b.doc");
    item.ToDos = { toDo("buy", true), toDo("call", false), toDo("mail", true) };
    IndexObject index;
    QVERIFY(index.IndexNote(item, nullptr));
    const dObjectPtr entry = index.dList().first();
    const ssObject* record = index.sList().first();
    QCOMPARE(entry->Path, QStringLiteral(":Work:Bob's Plans:a.Quillmo"));
    QCOMPARE(entry->DisplayName, QStringLiteral("one two three four"));
    QCOMPARE(entry->Encrypted, QStringLiteral("false"));
    QCOMPARE(entry->eState, QStringLiteral("false"));
    // One open to-do among three is enough for the state "1"; further down, a note whose only
    // to-do is done gets "2".
    QCOMPARE(entry->toDoState, QStringLiteral("1"));
    QCOMPARE(entry->toDoStrings(), QStringList({ "buy", "call", "mail" }));
    QCOMPARE(entry->toDoStatuses(), QList<bool>({ true, false, true }));
    QCOMPARE(entry->toDoPriorities().size(), 3);
    QCOMPARE(entry->ToDoLastModDates().size(), 3);
    QVERIFY(entry->hasAttachments && record->hasAttachments());
    QCOMPARE(record->attNames, QStringLiteral("a.pdf b.doc"));
    // Comparing the pointers shows that the entry and its search record share one list of to-dos,
    // not two copies that could drift apart.
    QCOMPARE(record->toDos().get(), entry->toDos.get());
    QVERIFY(record->Flag);
    QCOMPARE(record->dID(), entry->ID);
    QCOMPARE(index.keywordList(), QStringList { QStringLiteral("Home") });
    QCOMPARE(index.GetPathIndex(QStringLiteral(":Work:Bob's Plans:a.Quillmo")), 0);

    item.ToDos = { toDo("buy", true) };
    // A path of its own makes this a second note beside the first.
    item.Path = QStringLiteral(":other");
    QVERIFY(index.IndexNote(item, nullptr));
    // The new note's place depends on the sorting, so it is looked up by path and not by a fixed
    // position.
    QCOMPARE(index.dList().at(index.GetPathIndex(QStringLiteral(":other")))->toDoState, QStringLiteral("2"));
}

void TestIndexObject::searchTextOfPlainNote_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("attachments");
    QTest::addColumn<QString>("searchString");
    QTest::addColumn<int>("noteLen");

    // Indexed while locked, as at start-up before an unlock.
    // clang-format off
    QTest::newRow("prefix removed")       << "[5]hello Plans Work" << ""            << "hello Plans Work"  << 5;
    // Only the brackets and the number go. The blank behind them belongs to the text and stays,
    // and the length is the 0 they gave.
    QTest::newRow("zero words")           << "[0] Plans"            << ""            << " Plans"            << 0;
    // Brackets without a number are no prefix, so the text stays whole and its five characters are
    // counted.
    QTest::newRow("empty brackets")       << "[]abc"                << ""            << "[]abc"             << 5;
    QTest::newRow("no prefix")            << "abc"                  << ""            << "abc"               << 3;
    // Attachment names are put directly behind the text, with a blank for each colon, and add
    // nothing to the length, which stays at the 2 from the prefix.
    QTest::newRow("attachments appended") << "[2]hi"                << "a.pdf:b.doc" << "hia.pdf b.doc"     << 2;
    // The emoji takes two UTF-16 units, so the QString's size is 3. The length counts characters
    // and gives 2.
    QTest::newRow("emoji counted once")   << QString::fromUtf8("\U0001F600x") << ""  << QString::fromUtf8("\U0001F600x") << 2;
    // clang-format on
}

void TestIndexObject::searchTextOfPlainNote()
{
    QFETCH(QString, stored);
    QFETCH(QString, attachments);
    QFETCH(QString, searchString);
    QFETCH(int, noteLen);
    NoteItem item = note(0, "Work", "Plans", ":a");
    item.SearchString = stored;
    item.AttachmentNames = attachments;
    IndexObject index;
    QVERIFY(index.IndexNote(item, nullptr));
    QCOMPARE(index.sList().first()->SearchString, searchString);
    QCOMPARE(index.sList().first()->noteLen, noteLen);
}

void TestIndexObject::encryptedWhileLocked()
{
    // Made without an argument, the cipher starts locked, so the note can't be decoded and goes to
    // the hidden lists.
    FakeCipher cipher;
    IndexObject index(&cipher);
    NoteItem item = encryptedNote(0, "Secret", "Plan", ":Secret:Plan:s.Quillmo");
    item.Keyword = seal(QStringLiteral("Hidden"));
    QVERIFY(index.IndexNote(item, nullptr));
    QCOMPARE(index.GetCount(), -1);
    QCOMPARE(index.eDItems().size(), 1);
    QCOMPARE(index.eSItems().size(), 1);
    // While hidden, an entry keeps its texts just as they were stored, here with the mark that the
    // test cipher puts in front.
    QCOMPARE(index.eDItems().first()->cName, QStringLiteral("enc:Secret"));
    QCOMPARE(index.eDItems().first()->Encrypted, QStringLiteral("true"));
    // Only shown entries can be found by path; a hidden one gives -1, the same as an unknown one.
    QCOMPARE(index.GetPathIndex(QStringLiteral(":Secret:Plan:s.Quillmo")), -1);
    QVERIFY(index.cFamilies().isEmpty());
    QVERIFY(index.keywordList().isEmpty());
    QVERIFY(index.ePaths().isEmpty());
    QString error;
    // Removal searches the shown entries only, so it fails here and has to leave the hidden entry
    // where it is.
    QVERIFY(!index.RemoveNote(QStringLiteral(":Secret:Plan:s.Quillmo"), &error));
    QCOMPARE(index.eDItems().size(), 1);
}

void TestIndexObject::encryptedWhileUnlocked()
{
    FakeCipher cipher(true);
    IndexObject index(&cipher);
    NoteItem item = encryptedNote(0, "Secret", "Plan", ":Secret:Plan:s.Quillmo");
    // The text of the to-do is sealed separately, so decoding must reach into the list and not
    // stop at the note's own fields.
    item.ToDos = { toDo(seal(QStringLiteral("hide it")), false) };
    QVERIFY(index.IndexNote(item, nullptr));
    QCOMPARE(shown(index), QStringLiteral("0/Secret/Plan"));
    QCOMPARE(index.ePaths(), QStringList { QStringLiteral(":Secret:Plan:s.Quillmo") });
    const ssObject* record = index.sList().first();
    // The stored search text is decoded, with its plain "[n]".
    QCOMPARE(record->SearchString, QStringLiteral("secret Plan Secret"));
    // The search text runs on into title and category; this gives back the part that came from the
    // note.
    QCOMPARE(record->GetVal(QStringLiteral("notes")), QStringLiteral("secret"));
    QCOMPARE(index.dList().first()->toDoStrings(), QStringList { QStringLiteral("hide it") });
    QCOMPARE(describeFamilies(index.cFamilies()), QStringLiteral("Secret: Plan=1"));

    // The path in another letter case has to clear the list of encrypted paths as well, not just
    // the entry.
    QVERIFY(index.RemoveNote(QStringLiteral(":secret:plan:S.quillmo"), nullptr));
    QVERIFY(index.ePaths().isEmpty());
    QVERIFY(index.cFamilies().isEmpty());
}

void TestIndexObject::hideAndShow()
{
    FakeCipher cipher(true);
    IndexObject index(&cipher);
    // Category and title are the same as the plain note's, so hiding has to lower a shared count
    // from 2 to 1 instead of dropping the family.
    NoteItem secret = encryptedNote(0, "Work", "Plans", ":Work:Plans:s.Quillmo");
    secret.Keyword = seal(QStringLiteral("Private"));
    secret.ToDos = { toDo(seal(QStringLiteral("shred")), false) };
    QVERIFY(index.IndexNote(note(0, "Work", "Plans", ":Work:Plans:p.Quillmo"), nullptr));
    QVERIFY(index.IndexNote(secret, nullptr));
    QCOMPARE(index.keywordList(), QStringList { QStringLiteral("Private") });

    cipher.unlocked = false; // locking needs no key: the stored texts come back
    QString error;
    QVERIFY2(index.ToggleCryption(IndexObject::HideEncrypted, &error), qPrintable(error));
    QCOMPARE(shown(index), QStringLiteral("0/Work/Plans"));
    QCOMPARE(index.eDItems().size(), 1);
    const dObjectPtr hidden = index.eDItems().first();
    QCOMPARE(hidden->cName, QStringLiteral("enc:Work"));
    QCOMPARE(hidden->Keyword, QStringLiteral("enc:Private"));
    QCOMPARE(hidden->toDoStrings(), QStringList { QStringLiteral("enc:shred") });
    QCOMPARE(index.eSItems().first()->cName(), QStringLiteral("enc:Work"));
    // The search record goes back to its stored text as well; a decoded copy left there would keep
    // the note readable after locking.
    QCOMPARE(index.eSItems().first()->SearchString, QStringLiteral("enc:secret Plans Work"));
    QVERIFY(index.ePaths().isEmpty());
    // The plain note has no keyword, so none may remain: a leftover would still show the word from
    // the hidden note.
    QVERIFY(index.keywordList().isEmpty());
    QCOMPARE(describeFamilies(index.cFamilies()), QStringLiteral("Work: Plans=1"));
    checkConsistent(index);
    QVERIFY(index.ToggleCryption(IndexObject::HideEncrypted, &error)); // again: nothing moves
    QCOMPARE(index.eDItems().size(), 1);

    cipher.unlocked = true;
    QVERIFY2(index.ToggleCryption(IndexObject::ShowEncrypted, &error), qPrintable(error));
    QVERIFY(index.eDItems().isEmpty() && index.eSItems().isEmpty());
    QCOMPARE(shown(index), QStringLiteral("0/Work/Plans 0/Work/Plans"));
    QCOMPARE(index.ePaths(), QStringList { QStringLiteral(":Work:Plans:s.Quillmo") });
    // Both notes share status, category and title, so only the path can tell which entry is the
    // one that came back.
    const dObjectPtr back = index.dList().at(index.GetPathIndex(QStringLiteral(":Work:Plans:s.Quillmo")));
    QCOMPARE(back->Keyword, QStringLiteral("Private"));
    QCOMPARE(back->toDoStrings(), QStringList { QStringLiteral("shred") });
    QCOMPARE(index.keywordList(), QStringList { QStringLiteral("Private") });
    QCOMPARE(describeFamilies(index.cFamilies()), QStringLiteral("Work: Plans=2"));
    checkConsistent(index);
}

void TestIndexObject::showWithoutKey()
{
    FakeCipher cipher;
    IndexObject index(&cipher);
    QVERIFY(index.IndexNote(encryptedNote(0, "Work", "Plans", ":s"), nullptr));
    QString error;
    // The whole call is refused before any entry moves, and the message says that the notes are
    // locked.
    QVERIFY(!index.ToggleCryption(IndexObject::ShowEncrypted, &error));
    QVERIFY(error.contains(QStringLiteral("locked")));
    QCOMPARE(index.eDItems().size(), 1);
    QCOMPARE(index.eDItems().first()->cName, QStringLiteral("enc:Work")); // never blanked
    QCOMPARE(index.GetCount(), -1);
}

void TestIndexObject::showWithDamagedField()
{
    FakeCipher cipher;
    IndexObject index(&cipher);
    NoteItem damaged = encryptedNote(0, "Work", "Plans", ":bad");
    // The title lacks the mark of a sealed text, so it can't be decoded, while the note's other
    // fields still can.
    damaged.Title = QStringLiteral("tampered");
    QVERIFY(index.IndexNote(damaged, nullptr));
    QVERIFY(index.IndexNote(encryptedNote(0, "Home", "List", ":good"), nullptr));
    cipher.unlocked = true;
    QString error;
    // One bad entry makes the call report failure but doesn't hold back the rest: the note at
    // :good is shown all the same.
    QVERIFY(!index.ToggleCryption(IndexObject::ShowEncrypted, &error));
    QVERIFY(error.contains(QStringLiteral(":bad")));
    QCOMPARE(shown(index), QStringLiteral("0/Home/List"));
    QCOMPARE(index.eDItems().size(), 1);
    // The category could have been decoded, yet it is still in its stored form. An entry is either
    // opened completely or left as it was, never half of each.
    QCOMPARE(index.eDItems().first()->cName, QStringLiteral("enc:Work"));
    QCOMPARE(index.eDItems().first()->tName, QStringLiteral("tampered"));

    // Indexing such a note while unlocked keeps it hidden too, and says so.
    QVERIFY(!index.IndexNote(damaged, &error));
    QVERIFY(error.contains(QStringLiteral(":bad")));
    // Indexing adds a hidden entry and doesn't replace the one with the same path, so :bad is now
    // there twice.
    QCOMPARE(index.eDItems().size(), 2);
}

void TestIndexObject::otherDirectionsOnlyRebuildKeywords()
{
    IndexObject index;
    NoteItem item = note(0, "Work", "Plans", ":a");
    item.Keyword = QStringLiteral("Zed");
    QVERIFY(index.IndexNote(item, nullptr));
    QVERIFY(index.RemoveNote(QStringLiteral(":a"), nullptr));
    QCOMPARE(index.keywordList(), QStringList { QStringLiteral("Zed") }); // removal leaves the list alone
    // A direction that neither hides nor shows moves no entry and succeeds. The rebuilt list loses
    // Zed, because no note is left that carries it.
    QVERIFY(index.ToggleCryption(0, nullptr));
    QVERIFY(index.keywordList().isEmpty());
    QVERIFY(index.ToggleCryption(2, nullptr));
}

void TestIndexObject::keywordList()
{
    IndexObject index;
    // The empty keyword must not be listed, and "home" must add nothing beside "Home".
    const QStringList keywords { "Home", "", "Work", "home", "Alpha" };
    for (int i = 0; i < keywords.size(); ++i) {
        NoteItem item = note(0, "C", QStringLiteral("T%1").arg(i), QStringLiteral(":%1").arg(i));
        item.Keyword = keywords.at(i);
        QVERIFY(index.IndexNote(item, nullptr));
    }
    QCOMPARE(index.keywordList(), QStringList({ "Home", "Work", "Alpha" })); // met order, case ignored
    // A rebuild sorts the list, so Alpha moves from last to first.
    index.RebuildKeywordList();
    QCOMPARE(index.keywordList(), QStringList({ "Alpha", "Home", "Work" }));
}

void TestIndexObject::keywordListAfterSaves_data()
{
    QTest::addColumn<QStringList>("keywords"); // of notes :0, :1... titled T0, T1...
    QTest::addColumn<bool>("rebuiltFirst");
    QTest::addColumn<QStringList>("saves"); // "path|title|keyword", or "path|-" for a note taken out

    // clang-format off
    QTest::newRow("keyword added")        << QStringList { "Home", "", "Work" } << true << QStringList { ":1|T1|Alpha" };
    QTest::newRow("keyword changed")      << QStringList { "Home", "", "Work" } << true << QStringList { ":0|T0|Garden" };
    QTest::newRow("keyword removed")      << QStringList { "Home", "", "Work" } << true << QStringList { ":2|T2|" };
    QTest::newRow("same keyword")         << QStringList { "Home", "Work" }     << true << QStringList { ":0|T0|Home" };
    // One of two notes with Home changes its keyword. Home has to stay, because the other note
    // still carries it.
    QTest::newRow("shared, one leaves")   << QStringList { "Home", "Home", "Work" } << true << QStringList { ":0|T0|Other" };
    QTest::newRow("shared, both leave")   << QStringList { "Home", "Home", "Work" } << true << QStringList { ":0|T0|Other", ":1|T1|Zoo" };
    QTest::newRow("shared by a new note") << QStringList { "Home", "Work" }     << true << QStringList { ":9|T9|Work" };
    // The two notes spell the keyword differently. When one of them leaves, the word has to stay,
    // in the spelling a full rebuild would choose.
    QTest::newRow("case variant leaves")  << QStringList { "home", "Home", "Work" } << true << QStringList { ":0|T0|Work" };
    // No keyword changes here, only a title from T1 to A1. That moves the note ahead of the other
    // one, which can decide which spelling is met first.
    QTest::newRow("case variant moves")   << QStringList { "home", "Home", "Work" } << true << QStringList { ":1|A1|Home" };
    QTest::newRow("case variant changed") << QStringList { "home", "Home" }     << true << QStringList { ":0|T0|HOME" };
    QTest::newRow("case variant added")   << QStringList { "Home", "Work" }     << true << QStringList { ":1|T1|HOME" };
    QTest::newRow("note taken out")       << QStringList { "Home", "Work" }     << true << QStringList { ":1|-" };
    QTest::newRow("title only")           << QStringList { "b", "a", "c" }      << true << QStringList { ":2|A2|c" };
    // The saves build on one another: :5 is added by the third and saved again with another title
    // and keyword by the last.
    QTest::newRow("several saves")        << QStringList { "Home", "work", "Alpha" } << true
                                          << QStringList { ":0|T0|Work", ":1|T1|", ":5|T5|alpha", ":2|-", ":5|A5|Beta" };
    // Without a rebuild beforehand the list is still in the order in which the words were met, and
    // the update has to cope with that too.
    QTest::newRow("never rebuilt")        << QStringList { "Home", "", "Work" } << false << QStringList { ":0|T0|Garden" };
    // clang-format on
}

void TestIndexObject::keywordListAfterSaves()
{
    QFETCH(QStringList, keywords);
    QFETCH(bool, rebuiltFirst);
    QFETCH(QStringList, saves);

    IndexObject index;
    for (int i = 0; i < keywords.size(); ++i) {
        NoteItem item = note(0, "C", QStringLiteral("T%1").arg(i), QStringLiteral(":%1").arg(i));
        item.Keyword = keywords.at(i);
        QVERIFY(index.IndexNote(item, nullptr));
    }
    if (rebuiltFirst) {
        index.RebuildKeywordList();
    }
    for (const QString& save : std::as_const(saves)) {
        const QStringList parts = save.split(QLatin1Char('|'));
        // A save takes the old entry out and indexes the new one. The result is not checked, since
        // a note such as :9 is new and has nothing to remove.
        index.RemoveNote(parts.at(0), nullptr);
        if (parts.at(1) != QLatin1String("-")) {
            NoteItem item = note(0, "C", parts.at(1), parts.at(0));
            item.Keyword = parts.at(2);
            QVERIFY(index.IndexNote(item, nullptr));
        }
    }
    index.UpdateKeywordList();
    // The updated list is copied before the rebuild replaces it. The rebuild is the reference: the
    // quicker update has to give the same words, spelling and order.
    const QStringList updated = index.keywordList();
    index.RebuildKeywordList();
    QCOMPARE(updated, index.keywordList());

    // A second round on the list the update left.
    const dObjectPtr first = index.dList().constFirst();
    // The variable holds its own pointer to the entry and not a reference into the list, so the
    // path can still be read after the removal.
    index.RemoveNote(first->Path, nullptr);
    NoteItem item = note(0, "C", QStringLiteral("Z"), first->Path);
    // In capitals, the word meets rows that already list Alpha or alpha and is a new one for the
    // others.
    item.Keyword = QStringLiteral("ALPHA");
    QVERIFY(index.IndexNote(item, nullptr));
    index.UpdateKeywordList();
    const QStringList again = index.keywordList();
    index.RebuildKeywordList();
    QCOMPARE(again, index.keywordList());
}

void TestIndexObject::toDoRows_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("rows");

    // clang-format off
    QTest::newRow("open")      << "1"    << QStringList { "A:call", "A:undated", "B:plan" };
    QTest::newRow("done")      << "2"    << QStringList { "A:buy", "B:ship" };
    // Code "3" and a word that is no code both give every to-do, finished or not, in the order of
    // the notes and of the to-dos within each.
    QTest::newRow("all")       << "3"    << QStringList { "A:buy", "A:call", "A:undated", "B:plan", "B:ship" };
    QTest::newRow("any word")  << "word" << QStringList { "A:buy", "A:call", "A:undated", "B:plan", "B:ship" };
    // clang-format on
}

void TestIndexObject::toDoRows()
{
    QFETCH(QString, code);
    QFETCH(QStringList, rows);
    IndexObject index;
    NoteItem first = note(0, "Work", "A", ":A");
    first.ToDos
        = { toDo("buy", true, "2024-06-01", "uid-1"), toDo("call", false, "2024-06-02"), toDo("undated", false) };
    NoteItem second = note(0, "Work", "B", ":B");
    second.ToDos = { toDo("plan", false, "2024-07-01"), toDo("ship", true) };
    QVERIFY(index.IndexNote(first, nullptr));
    QVERIFY(index.IndexNote(second, nullptr));
    QVERIFY(index.IndexNote(note(0, "Work", "C", ":C"), nullptr)); // no to-dos: no rows

    const QList<dObjectPtr> result = IndexObject::BuildToDoArray(index.dList(), code);
    QStringList got;
    for (const dObjectPtr& entry : result) {
        const ToDoEntry* row = entry->asToDoEntry();
        // The row is used right below, so an entry of another type has to end the test here.
        QVERIFY(row);
        got.append(row->tName + QLatin1Char(':') + row->toDoDisplayName);
        const dObjectPtr& note = index.dList().at(index.GetPathIndex(row->Path));
        // A row shares the to-do list of its note, yet it has to be an object of its own, or
        // filling in the row would change the entry in the index.
        QCOMPARE(row->toDos.get(), note->toDos.get());
        QVERIFY(row != note.get());
        // The to-do is found by its text, which works because no text occurs twice within a note.
        const int j = int(note->toDoStrings().indexOf(row->toDoDisplayName));
        QCOMPARE(row->toDoStatus, note->toDoStatuses().at(j));
        QCOMPARE(row->toDoDueDate, note->toDoDueDates().at(j));
        QCOMPARE(row->toDoExternalUID, note->toDoExternalUIDs().at(j));
        // No to-do in this test sets a change time, so every row has to carry the same one, with
        // its half second.
        QCOMPARE(row->toDoLastModDate, 3786912000.5);
    }
    QCOMPARE(got, rows);
    for (const dObjectPtr& entry : index.dList()) {
        QVERIFY(!entry->asToDoEntry()); // the input is left alone
    }
    QVERIFY(IndexObject::BuildToDoArray({}, code).isEmpty());
}

void TestIndexObject::updateIndexCollectsChunks()
{
    IndexObject index;
    NoteItem item = note(0, "Work", "Plans", ":a");
    // Return, line feed and tab are all turned into blanks in the caller's own note, not just in a
    // copy, as the check after the call shows.
    item.DisplayName = QStringLiteral("line\rnext\nlast\tend");
    QVERIFY(index.UpdateIndex(item, nullptr, nullptr));
    QCOMPARE(item.DisplayName, QStringLiteral("line next last end"));
    // Without a store there is no file to write to, so the entry is kept as one chunk, a complete
    // document with its own root.
    QCOMPARE(index.TempXMLIndex().size(), 1);
    QVERIFY(index.TempXMLIndex().first().contains(QStringLiteral("<QuillmarIndex>")));
    QVERIFY(index.TempXMLIndex().first().contains(QStringLiteral("</QuillmarIndex>")));
    // The note is in the index as well; collecting the chunk doesn't replace indexing.
    QCOMPARE(index.GetCount(), 0);
}

QTEST_GUILESS_MAIN(TestIndexObject)
#include "tst_index_object.moc"
