/*
 * Tests the parts of a note window that can be worked out without opening one. The geometry, the
 * remembered start state and the header line are functions from plain values to plain values,
 * checked by tables of rows. The display builder takes a note and a context of folders and cipher,
 * and returns either the contents to show or the reason for a failure. Its tests need
 * initTestCase() to have created the temporary documents folder. They cover the plain fields, the
 * attachment rows with their label, and notes whose fields are encrypted.
 */
#include "core/attachments/AttachmentColumns.h"
#include "core/model/NoteItem.h"
#include "core/notewin/NoteWindowDisplay.h"
#include "core/notewin/NoteWindowGeometry.h"
#include "core/notewin/NoteWindowHeaderText.h"
#include "core/notewin/NoteWindowStartState.h"
#include "core/preview/PreviewCreatedDate.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"
#include "support/TestFiles.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

// Needed for Failure to serve as a column type in encryptedNotes_data(). The macro must stand at
// global scope.
Q_DECLARE_METATYPE(NoteWindowDisplayBuilder::Failure)

namespace {

// The paths and kinds belong together by position, and the names are a single text joined by
// colons. Category and title match the folder that initTestCase() creates. Empty arguments give a
// note without attachments.
NoteItem noteWithAttachments(const QString& names, const QStringList& paths, const QStringList& kinds)
{
    NoteItem note;
    note.Category = QStringLiteral("Work");
    note.Title = QStringLiteral("Budget");
    note.Path = QStringLiteral(":Work:Budget:budget.Quillmo");
    note.CreationDateNum = QStringLiteral("2008-03-05 14:07:09");
    note.AttachmentNames = names;
    note.AttachmentPaths = paths;
    note.AttachmentPathKinds = kinds;
    return note;
}

QStringList column(const QList<QStringList>& rows, int column)
{
    QStringList cells;
    for (const QStringList& row : rows) {
        // value() gives an empty text for a row that is too short, so a missing column shows up as
        // a failed comparison and not as an access out of range.
        cells.append(row.value(column));
    }
    return cells;
}

} // namespace

class TestNoteWindowCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void arrangement_data();
    void arrangement();
    void foldedSummaryWidth_data();
    void foldedSummaryWidth();
    void rememberedSize_data();
    void rememberedSize();
    void toolbarHeaderState_data();
    void toolbarHeaderState();
    void headerLine_data();
    void headerLine();
    void cascade_data();
    void cascade();
    void shownFields_data();
    void shownFields();
    void attachmentRows_data();
    void attachmentRows();
    void encryptedNotes_data();
    void encryptedNotes();

private:
    // Lives as long as the test object, so the attachment file and the cipher's salt file are
    // shared by the tests and removed together at the end.
    QTemporaryDir m_dir;
    QString m_home;
    QString m_docs;
};

// Qt Test calls this once before the other slots. The fixed locale keeps texts that depend on it
// the same on every machine. Only plan.pdf is written: the attachment rows rely on it being there
// and on gone.pdf being absent.
void TestNoteWindowCore::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_home = m_dir.filePath(QStringLiteral("Quillmar"));
    m_docs = m_home + QStringLiteral("/Quillmar Documents");
    TestFiles::write(m_docs + QStringLiteral("/Work/Budget/Attachments/plan.pdf"), "plan");
}

// The rows show which distances stay fixed. Folding the header moves the upper items up by 66, as
// from 118 to 52 for the notes, and the notes grow by the same 66. An open attachment list takes
// 81 from the top of the notes. In each row the notes end 31 above the bottom of the window, for
// example 547 - 31 = 516 = 118 + 398, and the find field starts 41 above it.
void TestNoteWindowCore::arrangement_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("header");
    QTest::addColumn<bool>("pane");
    QTest::addColumn<bool>("list");
    QTest::addColumn<int>("rowTop");
    QTest::addColumn<QPoint>("button");
    // This point and the next one are not positions but pairs of numbers: left and width here, top
    // and height for the notes.
    QTest::addColumn<QPoint>("dateLeftWidth");
    QTest::addColumn<QPoint>("notesTopHeight");
    QTest::addColumn<int>("notesWidth");
    QTest::addColumn<int>("findTop");
    QTest::addColumn<int>("listTop");

    const QSize design(588, 547);
    // clang-format off
    QTest::newRow("design size, header shown") << design << true << false << false
        << 90 << QPoint(540, 95) << QPoint(149, 386) << QPoint(118, 398) << 588 << 506 << 111;
    QTest::newRow("header folded") << design << false << false << false
        << 24 << QPoint(540, 29) << QPoint(149, 386) << QPoint(52, 464) << 588 << 506 << 45;
    // The pane takes 300 at the right, so 888 - 300 = 588 is left, and the other values equal
    // those of the design size.
    QTest::newRow("to-do pane open at 888 wide") << QSize(888, 547) << true << true << false
        << 90 << QPoint(540, 95) << QPoint(149, 386) << QPoint(118, 398) << 588 << 506 << 111;
    // At the smaller width the button keeps its distance of 48 from the right edge (480 - 48 =
    // 432), and the date gives up the whole difference of 108, from 386 to 278.
    QTest::newRow("minimum 480 by 300") << QSize(480, 300) << true << false << false
        << 90 << QPoint(432, 95) << QPoint(149, 278) << QPoint(118, 151) << 480 << 259 << 111;
    QTest::newRow("attachment list open") << design << true << false << true
        << 90 << QPoint(540, 95) << QPoint(149, 386) << QPoint(199, 317) << 588 << 506 << 111;
    QTest::newRow("folded, attachment list open") << design << false << false << true
        << 24 << QPoint(540, 29) << QPoint(149, 386) << QPoint(133, 383) << 588 << 506 << 45;
    // clang-format on
}

void TestNoteWindowCore::arrangement()
{
    QFETCH(QSize, window);
    QFETCH(bool, header);
    QFETCH(bool, pane);
    QFETCH(bool, list);
    NoteWindowGeometry::Input in;
    in.window = window;
    in.headerShown = header;
    in.toDoPaneOpen = pane;
    in.attachmentListOpen = list;
    const NoteWindowGeometry::Output out = NoteWindowGeometry::ArrangeWindowItems(in);

    // QTEST compares the value with the named column of the current row, so that column needs no
    // QFETCH.
    QTEST(out.rowTop, "rowTop");
    QTEST(out.toggleHeaderBtn.topLeft(), "button");
    QTEST(QPoint(out.displayDateBlack.left(), out.displayDateBlack.width()), "dateLeftWidth");
    QTEST(QPoint(out.theNotes.top(), out.theNotes.height()), "notesTopHeight");
    QTEST(out.theNotes.width(), "notesWidth");
    QTEST(out.searchField.top(), "findTop");
    QTEST(out.attListBox.top(), "listTop");
    QCOMPARE(out.searchField.left(), 5);
    QCOMPARE(out.attDisclosure.top(), out.rowTop);
    QCOMPARE(out.attLabelBlack.top(), out.rowTop);
    QCOMPARE(out.attListBox.width(), out.theNotes.width());
    QCOMPARE(out.currentFontSizeStyle.left(), out.rightLimit - (207 + 26));
    // The separator has a position only while the pane is open. A failed QCOMPARE leaves the
    // function, so the value read below is known to exist.
    QCOMPARE(out.sepBarLeft.has_value(), pane);
    if (pane) {
        QCOMPARE(*out.sepBarLeft, window.width() - 300);
    }
}

// The summary ends 5 before the window edge or, with the pane open, before the separator; the 4
// passed as the last argument is taken off too. So 588 - 4 - 5 = 579, and in the second row the
// separator at 588 counts and not the window width of 888.
void TestNoteWindowCore::foldedSummaryWidth_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("sepBar"); // -1: pane closed
    QTest::addColumn<int>("width");
    QTest::newRow("pane closed: 5 short of the right edge") << 588 << -1 << 579;
    QTest::newRow("pane open: 5 short of the separator") << 888 << 588 << 579;
    QTest::newRow("minimum window") << 480 << -1 << 471;
}

void TestNoteWindowCore::foldedSummaryWidth()
{
    QFETCH(int, window);
    QFETCH(int, sepBar);
    const std::optional<int> bar = sepBar < 0 ? std::nullopt : std::optional<int>(sepBar);
    QTEST(NoteWindowGeometry::headerInfoWidth(window, bar, 4), "width");
}

// The text is read as width and height with a bar between them, and each number is kept between
// the minimum of 480 by 300 and the screen. Parts that are missing or not numbers end up at the
// minimum, and a number is read up to the first other character. Only an empty text gives no size
// at all.
void TestNoteWindowCore::rememberedSize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("given");
    QTest::addColumn<QSize>("size");
    QTest::newRow("empty: the design size stays") << "" << false << QSize();
    QTest::newRow("700|500") << "700|500" << true << QSize(700, 500);
    QTest::newRow("abc|: the minimum") << "abc|" << true << QSize(480, 300);
    QTest::newRow("below the minimum") << "100|50" << true << QSize(480, 300);
    QTest::newRow("beyond the screen") << "90000|90000" << true << QSize(1920, 1080);
    QTest::newRow("trailing text ignored") << "640|400px" << true << QSize(640, 400);
    QTest::newRow("height missing") << "640" << true << QSize(640, 300);
}

void TestNoteWindowCore::rememberedSize()
{
    QFETCH(QString, text);
    QFETCH(bool, given);
    const std::optional<QSize> size
        = NoteWindowStartState::rememberedSize(text, NoteWindowGeometry::minimumSize(), QSize(1920, 1080));
    QCOMPARE(size.has_value(), given);
    if (given) {
        QTEST(*size, "size");
    }
}

// The first number is for the toolbar, the second for the header: 1 shows, -1 hides and 0 switches
// the present state over. The value 2 leaves a shown toolbar shown and expands the header. An
// empty or unreadable text counts as 0 and so hides both.
void TestNoteWindowCore::toolbarHeaderState_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("toolbarShown");
    QTest::addColumn<bool>("headerExpanded");
    // Both are shown when a window is built.
    QTest::newRow("1,-1") << "1,-1" << true << false;
    QTest::newRow("-1,1") << "-1,1" << false << true;
    QTest::newRow("0,0 switches both over") << "0,0" << false << false;
    QTest::newRow("2,2 leaves the toolbar, expands") << "2,2" << true << true;
    QTest::newRow("1,1") << "1,1" << true << true;
    QTest::newRow("empty counts as 0,0") << "" << false << false;
    QTest::newRow("not numbers count as 0") << "x,y" << false << false;
}

void TestNoteWindowCore::toolbarHeaderState()
{
    QFETCH(QString, text);
    const NoteWindowStartState::ToolbarHeader state = NoteWindowStartState::toolbarHeaderState(text);
    // The second argument is the state before the change. It is true in both calls, so a 0 in the
    // text must come out as false.
    QTEST(NoteWindowStartState::toolbarShownAfter(state.toolbar, true), "toolbarShown");
    QTEST(NoteWindowStartState::headerExpandedAfter(state.header, true), "headerExpanded");
}

// The words for status 0, 1 and 2 are Open, Closed and Other; -1 leaves the parentheses empty.
// Separators are not dropped with their names, which explains the two spaces after the colon in
// the last row.
void TestNoteWindowCore::headerLine_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("line");
    QTest::newRow("closed") << "Work"
                            << "Budget" << 1 << "Work : Budget (Closed)";
    QTest::newRow("open") << "Work"
                          << "Budget" << 0 << "Work : Budget (Open)";
    QTest::newRow("other") << "Home"
                           << "Roses" << 2 << "Home : Roses (Other)";
    QTest::newRow("no status button on") << "Work"
                                         << "Budget" << -1 << "Work : Budget ()";
    QTest::newRow("empty names keep both separators") << ""
                                                      << "" << -1 << " :  ()";
}

void TestNoteWindowCore::headerLine()
{
    QFETCH(QString, category);
    QFETCH(QString, title);
    QFETCH(int, status);
    QTEST(NoteWindowHeaderText::UpdateHeaderInfo(category, title, status), "line");
}

// A new window goes 20 right of and 20 below the last one, and each direction restarts on its own,
// 20 inside the area. From y 1050 the next would be 1070, so it becomes 30 + 20 = 50 while x goes
// on to 120. A y of 1060 still stays, so the limit lies a little above the area's bottom at 1080.
// A position above the area restarts in the same way.
void TestNoteWindowCore::cascade_data()
{
    QTest::addColumn<QPoint>("last");
    QTest::addColumn<QPoint>("next");
    const QRect available(0, 30, 1920, 1050);
    QTest::newRow("20 right and below") << QPoint(100, 100) << QPoint(120, 120);
    QTest::newRow("bottom edge restarts the top") << QPoint(100, 1050) << QPoint(120, 50);
    QTest::newRow("right edge restarts the left") << QPoint(1900, 100) << QPoint(20, 120);
    QTest::newRow("above the available area") << QPoint(100, -100) << QPoint(120, 50);
    QTest::newRow("just inside stays") << QPoint(1880, 1040) << QPoint(1900, 1060);
}

void TestNoteWindowCore::cascade()
{
    QFETCH(QPoint, last);
    QTEST(NoteWindowStartState::cascadeFrom(last, QRect(0, 30, 1920, 1050)), "next");
}

// Only 0, 1 and 2 select a status button; another stored number is shown as -1. A date that cannot
// be read, such as 31 February, is not corrected but shown as stored after the word "Created".
void TestNoteWindowCore::shownFields_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("created");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("dateLine");
    // Taken from the function of the preview, so the note window has to show a date in the same
    // wording.
    const QString line = PreviewCreatedDate::longLine(QDateTime(QDate(2008, 3, 5), QTime(14, 7, 9)));
    QTest::newRow("closed note, full date") << 1 << "2008-03-05 14:07:09" << 1 << line;
    QTest::newRow("status 3 selects none") << 3 << "2008-03-05 14:07:09" << -1 << line;
    QTest::newRow("status -1 selects none") << -1 << "2008-03-05 14:07:09" << -1 << line;
    QTest::newRow("no such day: shown as stored") << 0 << "2008-02-31 10:00:00" << 0 << "Created 2008-02-31 10:00:00";
    QTest::newRow("damaged date: shown as stored") << 2 << "theCreationDate" << 2 << "Created theCreationDate";
}

void TestNoteWindowCore::shownFields()
{
    QFETCH(int, stored);
    QFETCH(QString, created);
    NoteItem note = noteWithAttachments(QString(), {}, {});
    note.Status = stored;
    note.CreationDateNum = created;
    note.Keyword = QStringLiteral("money");
    note.Flag = true;
    note.Note = QStringLiteral("First line\rSecond");
    // The note is not encrypted, so the context gets no cipher.
    NoteWindowDisplayBuilder::Context context { m_docs, m_home, nullptr };
    const NoteWindowDisplayBuilder::Result result
        = NoteWindowDisplayBuilder::build(note, NoteWindowDisplayBuilder::Fields::AsRead, context);
    // The display is read through a dereference below, so a failed build must stop the test here.
    QVERIFY(result.ok());
    const NoteWindowDisplay& shown = *result.display;
    QTEST(shown.status, "status");
    QTEST(shown.displayDateBlack, "dateLine");
    QCOMPARE(shown.theDateCreated, created);
    QCOMPARE(shown.theCategory, QStringLiteral("Work"));
    QCOMPARE(shown.theTitle, QStringLiteral("Budget"));
    QCOMPARE(shown.theKeyword, QStringLiteral("money"));
    QVERIFY(shown.theFlagged);
    QCOMPARE(shown.noteText, note.Note);
    // Without attachments the label has no count and stays black.
    QCOMPARE(shown.attachmentLabel, QStringLiteral("Attachments"));
    QCOMPARE(shown.attachmentLabelColor, QColor(0, 0, 0));
}

// The missing column holds "1" for an attachment that cannot be found and "0" otherwise. A single
// missing one is enough to turn the label red.
void TestNoteWindowCore::attachmentRows_data()
{
    QTest::addColumn<QString>("names");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QStringList>("shownNames");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QColor>("color");
    const QString plan = QStringLiteral("Work:Budget:Attachments:plan.pdf");
    const QString gone = QStringLiteral("Work:Budget:Attachments:gone.pdf");
    const QColor red(255, 0, 0);
    const QColor black(0, 0, 0);
    // clang-format off
    QTest::newRow("one attachment takes the whole names text") << "a:b" << QStringList { plan } << QStringList { "0" }
        << QStringList { "a:b" } << QStringList { "0" } << "1 Attachment" << black;
    // The names text is split only for more than one attachment; with a single one, the colon
    // counts as part of the name, as in the row before.
    QTest::newRow("two attachments split at the colon") << "a:b" << QStringList { plan, gone } << QStringList { "0", "0" }
        << QStringList { "a", "b" } << QStringList { "0", "1" } << "2 Attachments" << red;
    // Kind "1" is an alias, which has its own text for a missing item.
    QTest::newRow("an alias whose item is gone") << "" << QStringList { "bm9uZQ==" } << QStringList { "1" }
        << QStringList { "[Alias File Name Missing]" } << QStringList { "1" } << "1 Attachment" << red;
    // An empty kind is treated like "0", the kind for a path in the documents folder. With no
    // stored names, each name comes from the end of the path.
    QTest::newRow("three, all there") << "" << QStringList { plan, plan, plan } << QStringList { "0", "", "0" }
        << QStringList { "plan.pdf", "plan.pdf", "plan.pdf" } << QStringList { "0", "0", "0" } << "3 Attachments" << black;
    // One name for two paths cannot be matched up, so the stored text is dropped and the names
    // come from the files. The file that is gone has none to give.
    QTest::newRow("names that do not split: each is named on its own") << "only" << QStringList { plan, gone }
        << QStringList { "0", "0" } << QStringList { "plan.pdf", "File Name Missing" } << QStringList { "0", "1" }
        << "2 Attachments" << red;
    // The file does exist here; the kind alone makes the row count as missing.
    QTest::newRow("an unknown kind is missing") << "" << QStringList { plan } << QStringList { "7" }
        << QStringList { "File Name Missing" } << QStringList { "1" } << "1 Attachment" << red;
    // clang-format on
}

void TestNoteWindowCore::attachmentRows()
{
    QFETCH(QString, names);
    QFETCH(QStringList, paths);
    QFETCH(QStringList, kinds);
    const NoteItem note = noteWithAttachments(names, paths, kinds);
    NoteWindowDisplayBuilder::Context context { m_docs, m_home, nullptr };
    const NoteWindowDisplayBuilder::Result result
        = NoteWindowDisplayBuilder::build(note, NoteWindowDisplayBuilder::Fields::AsRead, context);
    QVERIFY(result.ok());
    QTEST(column(result.display->attachmentRows, AttachmentColumns::Name), "shownNames");
    QTEST(column(result.display->attachmentRows, 5), "missing");
    QTEST(column(result.display->attachmentRows, AttachmentColumns::Kind), "kinds");
    QTEST(result.display->attachmentLabel, "label");
    QTEST(result.display->attachmentLabelColor, "color");
}

// The three outcomes of building an encrypted note. The damaged row is unlocked, so that its
// failure comes from the field and not from the lock.
void TestNoteWindowCore::encryptedNotes_data()
{
    QTest::addColumn<bool>("unlocked");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<NoteWindowDisplayBuilder::Failure>("failure");
    QTest::newRow("unlocked opens") << true << false << NoteWindowDisplayBuilder::Failure::None;
    QTest::newRow("locked is refused") << false << false << NoteWindowDisplayBuilder::Failure::Locked;
    QTest::newRow("a field that does not open") << true << true << NoteWindowDisplayBuilder::Failure::NotOpened;
}

// Seals a real note first and spoils the conditions afterwards: the cipher must be unlocked while
// the fields are encoded and may be locked only after that.
void TestNoteWindowCore::encryptedNotes()
{
    QFETCH(bool, unlocked);
    QFETCH(bool, damaged);
    NoteCipher cipher;
    cipher.setNewSaltLimits({ 1, 8 });
    // Each row makes its own cipher, but they share this path in the temporary directory and use
    // the same password.
    cipher.setSaltFilePath(m_dir.filePath(QStringLiteral("salt")));
    SecurityError error;
    QVERIFY2(cipher.unlock(QStringLiteral("window password"), &error), qPrintable(error.message));
    NoteItem sealed = noteWithAttachments(QString(), {}, {});
    sealed.Note = QStringLiteral("secret text");
    sealed.SearchString = QStringLiteral("[11]secret text");
    sealed.Encryption = true;
    QVERIFY2(EncryptedFields::EncodeEncryptedFields(sealed, cipher, &error), qPrintable(error.message));
    sealed.isEncoded = false; // as read from its file
    if (damaged) {
        // Puts plain text where sealed text is expected, so opening this field must fail.
        sealed.Note = QStringLiteral("not a sealed field");
    }
    if (!unlocked) {
        cipher.lock();
    }
    // Copied after the damage and the lock, so a difference found later can only come from
    // build().
    const NoteItem before = sealed;
    NoteWindowDisplayBuilder::Context context { m_docs, m_home, &cipher };
    const NoteWindowDisplayBuilder::Result result
        = NoteWindowDisplayBuilder::build(sealed, NoteWindowDisplayBuilder::Fields::AsRead, context);
    QTEST(result.failure, "failure");
    QCOMPARE(result.ok(), result.failure == NoteWindowDisplayBuilder::Failure::None);
    // The caller's record is never opened in place.
    QCOMPARE(sealed, before);
    // A display is read only after a successful build. It shows the opened text while the
    // encryption mark stays on.
    if (result.ok()) {
        QCOMPARE(result.display->noteText, QStringLiteral("secret text"));
        QCOMPARE(result.display->theTitle, QStringLiteral("Budget"));
        QVERIFY(result.display->theEncryption);
    }
}

// A core application is enough, because the sizes, points and colors compared here are plain
// values that need no screen.
QTEST_GUILESS_MAIN(TestNoteWindowCore)
#include "tst_notewindowcore.moc"
