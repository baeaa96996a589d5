/*
 * Checks IndexObject::ToggleCryption_Old, which seals or opens entries through a callback passed
 * to it. A fixture indexes two notes, one under Work and one under Home, and then marks the Home
 * entry; fakeCrypt serves as the callback. The tests take text snapshots of entries and families
 * before the toggle and compare them afterwards. One test goes through hiding and showing again,
 * the other makes one entry fail while its neighbour succeeds.
 */
#include "core/index/IndexObject.h"
#include "support/IndexTestNotes.h"

#include <QTest>

// The earlier, uncalled form of the index's encryption toggle: names and
// search texts of encrypted entries sealed and opened where they stand.
class TestToggleCryptionOld : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sealsAndOpensEncryptedEntries_data();
    void sealsAndOpensEncryptedEntries();
    void aFailingEntryStaysWhole_data();
    void aFailingEntryStaysWhole();
};

namespace {

// "enc:" + text seals, taking "enc:" off opens; "boom" cannot be sealed, and
// "blank" seals to nothing.
bool fakeCrypt(const QString& text, int mode, QString* result, QString* why)
{
    if (text.contains(QLatin1String("boom"))) {
        *why = QStringLiteral("refused");
        return false;
    }
    // For "blank" this reports success with an empty result, so the toggle itself has to notice
    // that the text would be lost.
    if (mode == IndexObject::HideEncrypted) {
        *result = text.contains(QLatin1String("blank")) ? QString() : IndexTestNotes::seal(text);
        return true;
    }
    // A non-empty text without the prefix is refused, since cutting four characters off it would
    // damage plain text. Empty text passes and stays empty.
    if (!text.isEmpty() && !text.startsWith(QLatin1String("enc:"))) {
        *why = QStringLiteral("not sealed");
        return false;
    }
    *result = text.mid(4);
    return true;
}

struct Fixture
{
    IndexTestNotes::FakeCipher cipher { true };
    // Takes the address of cipher while being built. Members are built in the order of their
    // declaration, so cipher has to stay above index.
    IndexObject index { &cipher };

    // A test can swap the second title for one that fails to seal; the path stays the same, so
    // lookups still work.
    Fixture(const QString& secondMark, const QString& secondTitle = QStringLiteral("Diary"))
    {
        NoteItem plain = IndexTestNotes::note(
            0, QStringLiteral("Work"), QStringLiteral("Plans"), QStringLiteral("Work:Plans:a.Quillmo"));
        plain.Keyword = QStringLiteral("kw");
        NoteItem second
            = IndexTestNotes::note(0, QStringLiteral("Home"), secondTitle, QStringLiteral("Home:Diary:b.Quillmo"));
        // Holds a tab and a line end so that their change into blanks can be seen.
        second.SearchString = QStringLiteral("[5]hello\tworld\r\nx");
        second.Keyword = QStringLiteral("private");
        second.ToDos = { IndexTestNotes::toDo(QStringLiteral("call"), false) };
        QStringList errors;
        index.IndexNotes({ plain, second }, &errors);
        Q_ASSERT(errors.isEmpty());
        // Set after indexing, straight on the entry, so the mark under test is exactly the given
        // text.
        entry(QStringLiteral("Home:Diary:b.Quillmo"))->Encrypted = secondMark;
    }

    // Entry and search record are read at the same position, which relies on both lists running in
    // parallel. The path has to be an indexed one.
    dObjectPtr entry(const QString& path) const { return index.dList().at(index.GetPathIndex(path)); }
    const ssObject* record(const QString& path) const { return index.sList().at(index.GetPathIndex(path)); }

    // "cName|tName|DisplayName|search cName|search tName|SearchString|Keyword|to-do"
    QString describe(const QString& path) const
    {
        // Keyword and to-do texts are part of the snapshot because they must stay readable when
        // the names are sealed.
        const dObjectPtr e = entry(path);
        const ssObject* r = record(path);
        return QStringList { e->cName,       e->tName,
                             e->DisplayName, r->cName(),
                             r->tName(),     r->SearchString.toString(),
                             e->Keyword,     e->toDoStrings().join(QLatin1Char(',')) }
            .join(QLatin1Char('|'));
    }
    QString families() const
    {
        return IndexTestNotes::describeFamilies(index.cFamilies()) + QStringLiteral(" / ")
            + IndexTestNotes::describeFamilies(index.tFamilies());
    }
};

const QString s_plainPath = QStringLiteral("Work:Plans:a.Quillmo");
const QString s_secondPath = QStringLiteral("Home:Diary:b.Quillmo");

} // namespace

void TestToggleCryptionOld::sealsAndOpensEncryptedEntries_data()
{
    QTest::addColumn<QString>("mark");
    QTest::addColumn<bool>("sealed");

    QTest::newRow("marked true") << "true" << true;
    QTest::newRow("marked false") << "false" << false;
    QTest::newRow("false in capitals") << "FALSE" << false;
    QTest::newRow("no mark counts as encrypted") << "" << true;
}

void TestToggleCryptionOld::sealsAndOpensEncryptedEntries()
{
    QFETCH(QString, mark);
    QFETCH(bool, sealed);

    Fixture f(mark);
    const QString plainBefore = f.describe(s_plainPath);
    const QString secondBefore = f.describe(s_secondPath);
    const QString familiesBefore = f.families();
    const QStringList pathsBefore = f.index.pathsList();
    // Tabs and line ends of the search text become blanks.
    QString blanked = f.record(s_secondPath)->SearchString.toString();
    // If the tab were already gone after indexing, the check for blanks would prove nothing.
    QVERIFY(blanked.contains(QLatin1Char('\t')));
    // Characters are replaced one by one, so "world\r\nx" ends up with two blanks before the x.
    for (const char c : { '\t', '\n', '\r' }) {
        blanked.replace(QLatin1Char(c), QLatin1Char(' '));
    }
    const QString sealedSecond
        = QStringLiteral("enc:Home|enc:Diary|enc:Diary|enc:Home|enc:Diary|enc:%1|private|call").arg(blanked);

    QString error;
    QVERIFY(f.index.ToggleCryption_Old(IndexObject::HideEncrypted, fakeCrypt, &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(f.describe(s_plainPath), plainBefore);
    QCOMPARE(f.describe(s_secondPath), sealed ? sealedSecond : secondBefore);
    // Sealed names no longer count in the families.
    QCOMPARE(f.families().contains(QLatin1String("Home")), !sealed);
    // Paths stay readable, and the lookups by path in this test depend on that after sealing.
    QCOMPARE(f.index.pathsList(), pathsBefore);

    QVERIFY(f.index.ToggleCryption_Old(IndexObject::ShowEncrypted, fakeCrypt, &error));
    QCOMPARE(f.describe(s_plainPath), plainBefore);
    // Back to plain names; the search text keeps its blanks for tabs and line ends.
    QCOMPARE(f.describe(s_secondPath),
             sealed ? QStringLiteral("Home|Diary|Diary|Home|Diary|%1|private|call").arg(blanked) : secondBefore);
    QCOMPARE(f.families(), familiesBefore);
}

void TestToggleCryptionOld::aFailingEntryStaysWhole_data()
{
    QTest::addColumn<QString>("title");

    QTest::newRow("a field cannot be sealed") << "boom";
    QTest::newRow("a field seals to nothing") << "blank";
}

void TestToggleCryptionOld::aFailingEntryStaysWhole()
{
    QFETCH(QString, title);

    // The category "Home" can be sealed and the title cannot, so an unchanged snapshot shows that
    // no half-sealed entry is left behind.
    Fixture f(QStringLiteral("true"), title);
    f.entry(s_plainPath)->Encrypted = QStringLiteral("true");
    const QString before = f.describe(s_secondPath);
    const QString familiesBefore = f.families();

    QString error;
    // One failing entry makes the whole call return false, even though the other entry was sealed.
    // The error names the path of the failing entry alone.
    QVERIFY(!f.index.ToggleCryption_Old(IndexObject::HideEncrypted, fakeCrypt, &error));
    QVERIFY2(error.contains(s_secondPath), qPrintable(error));
    QVERIFY2(!error.contains(s_plainPath), qPrintable(error));
    QCOMPARE(f.describe(s_secondPath), before);
    // The other encrypted entry changed all the same.
    QVERIFY(f.describe(s_plainPath).startsWith(QLatin1String("enc:Work|enc:Plans|")));
    QVERIFY(f.families().contains(title));
    QVERIFY(!f.families().contains(QLatin1String("Work")));
    // Shows that Work was listed before the toggle, without which its absence above would mean
    // nothing.
    QVERIFY(familiesBefore.contains(QLatin1String("Work")));
}

QTEST_GUILESS_MAIN(TestToggleCryptionOld)
#include "tst_togglecryptionold.moc"
