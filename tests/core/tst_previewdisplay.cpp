/*
 * Builds preview display records from notes and compares header texts, dates, attachment rows,
 * icons and to-do labels with expected values. Most tests take a note, either read from a fixture
 * or filled in by hand, pass it with a context to PreviewDisplayBuilder::build(), and look at the
 * record or the failure that comes back. Icon placement and the edit guard are called directly,
 * without a note. initTestCase() has to succeed first, because it creates the documents folder,
 * the attachment files and the unlocked cipher that the other tests share. Expected dates also
 * depend on the locale it sets and the time zone it checks.
 */
#include "core/attachments/AttachmentColumns.h"
#include "core/attachments/AttachmentNames.h"
#include "core/attachments/AttachmentReference.h"
#include "core/attachments/AttachmentRules.h"
#include "core/notefile/NoteFileReader.h"
#include "core/preview/PreviewAttachmentList.h"
#include "core/preview/PreviewCreatedDate.h"
#include "core/preview/PreviewDisplayBuilder.h"
#include "core/preview/PreviewEditGuard.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"
#include "core/app/WindowThemeObject.h"
#include "core/todos/ToDoObject.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

// The failures_data() table stores this enum in a QVariant column and failures() fetches it back,
// which needs the type known to the meta-type system. The macro has to stand at global scope,
// outside the unnamed namespace below.
Q_DECLARE_METATYPE(PreviewDisplayBuilder::Failure)

namespace {

// The fixed clock: "today" for the date words.
const QDate s_today(2026, 1, 31);
// Unlocks the shared cipher; the "other password" case in failures() has to use a different text,
// or its note would open.
const QString s_password = QStringLiteral("preview password");

// Header geometry of the window the icons are placed in.
constexpr int s_detailsTableLeft = 400;
// The expected icon rectangles start at y = 10, which is 2 px below this top.
constexpr int s_categoryLabelTop = 8;

// Takes one cell from each row so that a whole column can be compared with a single QCOMPARE.
// QList::value() gives an empty string where a row is too short, so a missing cell shows up as a
// mismatch instead of an out-of-range access.
QStringList column(const QList<QStringList>& rows, int column)
{
    QStringList cells;
    for (const QStringList& row : rows) {
        cells.append(row.value(column));
    }
    return cells;
}

// Turns the optional colour into text, so a data row can state "none" for a colour that the record
// leaves unset. Set colours come out as lower-case "#rrggbb", the form the data rows must use.
QString colorName(const std::optional<QColor>& color)
{
    return color ? color->name() : QStringLiteral("none");
}

// Keeps three outcomes apart: no value means the attachments section stays as the user has it,
// while true and false open or fold it.
QString openState(const std::optional<bool>& open)
{
    if (!open) {
        return QStringLiteral("leave");
    }
    return *open ? QStringLiteral("open") : QStringLiteral("fold");
}

} // namespace

// Qt Test calls initTestCase() once before the other slots, so the members it fills are the common
// ground of the tests. Files written by one test or data row stay in the folder for the following
// ones, so a new test must not create a file that another row expects to be missing, such as
// gone.txt.
class TestPreviewDisplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void displayRecord_data();
    void displayRecord();
    void headerFromStyledNote();
    void attachmentColumns();
    void foundAliasNamesItsItem();
    void attachedReferenceKeepsItsName_data();
    void attachedReferenceKeepsItsName();
    void shortArraysReadAsEmpty();
    void createdDate_data();
    void createdDate();
    void iconPlacement_data();
    void iconPlacement();
    void statusRadio_data();
    void statusRadio();
    void sealedNoteOpens();
    void failures_data();
    void failures();
    void noNoteAndNewNote();
    void toDoLabel_data();
    void toDoLabel();
    void editGuard_data();
    void editGuard();

private:
    // The fixture read through the note reader from its stored place.
    NoteItem readFixture(const QString& fixture, const QString& storedPath);
    PreviewDisplayBuilder::Context context() const;
    void putFile(const QString& storedPath);

    // Owns everything the tests write; the folder and its contents are removed when the test
    // object is destroyed.
    QTemporaryDir m_dir;
    QString m_home;
    QString m_docs;
    // Unlocked in initTestCase() and lent by pointer to the contexts, which therefore must not
    // outlive the test object.
    NoteCipher m_cipher;
};

void TestPreviewDisplay::initTestCase()
{
    // The expected lines name CET and CEST, so the run needs this zone in its environment.
    // Checking it first stops the run here, since Qt Test skips the test functions when
    // initTestCase() fails, instead of leaving a row of puzzling date mismatches.
    QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Berlin"));
    // Fixes the language and the date order, so that 5 March reads "3/5/08" and "Wednesday, March
    // 5" whatever the machine is set to.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_home = m_dir.filePath(QStringLiteral("Quillmar"));
    m_docs = m_home + QStringLiteral("/Quillmar Documents");
    QVERIFY(QDir().mkpath(m_docs));
    // Attachments that are there; the fixtures name others that are not.
    putFile(QStringLiteral(":Garden:Spring:Attachments:plan.pdf"));
    // Makes the first attachment of the "one colon too many" row count as present, which that row
    // expects with its "0".
    putFile(QStringLiteral(":Home:Extra:Attachments:report.pdf"));
    // The limits and the salt path are set before unlock(), and the salt file is kept inside the
    // temporary folder, apart from any real notes.
    m_cipher.setNewSaltLimits({ 1, 8 });
    m_cipher.setSaltFilePath(m_dir.filePath(QStringLiteral("salt")));
    SecurityError error;
    QVERIFY2(m_cipher.unlock(s_password, &error), qPrintable(error.message));
}

// Creates a small file at a stored path. Stored paths separate their parts with colons and start
// with one, so ":Garden:Spring:Attachments:plan.pdf" becomes "/Garden/Spring/Attachments/plan.pdf"
// below the documents folder. Without the leading colon the first part would run into the folder's
// own name. The path is copied first because replace() changes the string it is called on.
void TestPreviewDisplay::putFile(const QString& storedPath)
{
    TestFiles::write(m_docs + QString(storedPath).replace(QLatin1Char(':'), QLatin1Char('/')), "content");
}

// Copies a fixture to the place its stored path names and reads it back through the real reader,
// so that the note carries that path and its attachments are looked for beside it. The same
// fixture can stand in different folders this way. An existing file at that place is written anew
// for each call.
NoteItem TestPreviewDisplay::readFixture(const QString& fixture, const QString& storedPath)
{
    TestFiles::write(m_docs + QString(storedPath).replace(QLatin1Char(':'), QLatin1Char('/')),
                     TestFiles::fixture(QStringLiteral("notes/") + fixture));
    ScriptedDialogs dialogs;
    NoteFileReader reader(m_docs, dialogs);
    // The reader gets the stored path with its colons, not the file system path used for writing.
    const std::optional<NoteItem> note = reader.MakeNoteItemFromXML(storedPath);
    if (!note) {
        // QVERIFY cannot be used here, as it returns without a value from a function that must
        // give a NoteItem. Aborting also keeps a broken fixture from looking like a display error.
        qFatal("fixture %s did not read", qPrintable(fixture));
    }
    return *note;
}

// Gives a fresh copy of the common settings, which a test may change before building without
// touching other tests. Auto-fit and search mode are not set here; displayRecord() sets them from
// its row.
PreviewDisplayBuilder::Context TestPreviewDisplay::context() const
{
    PreviewDisplayBuilder::Context context;
    context.docsPath = m_docs;
    context.homePath = m_home;
    context.cipher = &m_cipher;
    // A fixed day keeps "Today" and "Yesterday" from depending on when the tests run.
    context.today = s_today;
    context.detailsTableLeft = s_detailsTableLeft;
    context.categoryLabelTop = s_categoryLabelTop;
    return context;
}

// Pairs fixtures with display settings. An empty QRect in the last two columns means that the icon
// is hidden, and "none" or "leave" means that the record holds no value for the colour or the open
// state.
void TestPreviewDisplay::displayRecord_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("storedPath");
    QTest::addColumn<bool>("seal"); // stored encrypted, read as from the file
    QTest::addColumn<bool>("autoFit");
    QTest::addColumn<bool>("searching");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("labelColor");
    QTest::addColumn<QString>("attachments"); // what auto-fit does to the section
    QTest::addColumn<QRect>("flag");
    QTest::addColumn<QRect>("lock");

    const QString styled = QStringLiteral("preview-styled-three-attachments.Quillmo");
    const QString styledPath = QStringLiteral(":Garden:Spring:Spring.Quillmo");
    const QString alias = QStringLiteral("preview-missing-alias.Quillmo");
    const QString aliasPath = QStringLiteral(":Encrypted Notes:Home:Alias:Alias.Quillmo");
    // The first name belongs to a file that initTestCase() created, the second to one that is not
    // there, and the third is the placeholder for a reference whose item cannot be found.
    const QStringList styledNames { "plan.pdf", "gone.txt", "[Alias File Name Missing]" };
    const QStringList styledMissing { "0", "1", "1" };
    // The flag ends 12 px left of the details table; the lock 2 px left of the flag.
    const QRect flag(376, 10, 12, 12);
    // With the table at 400, the flag starts at 400 - 12 - 12 = 376, and the 9 px wide lock at 376
    // - 2 - 9 = 365.
    const QRect lockBesideFlag(365, 10, 9, 12);
    // Without a flag the lock moves into the place next to the table and keeps the 12 px gap
    // itself: 400 - 12 - 9 = 379.
    const QRect lockAlone(379, 10, 9, 12);
    // clang-format off
    QTest::newRow("three attachments, one missing, red")
        << styled << styledPath << false << false << false
        << styledNames << styledMissing << "3 Attachments" << "#ff0000" << "leave" << flag << QRect();
    // Same expectations as the row before apart from the lock, so sealing the note must not alter
    // any name, missing mark or label.
    QTest::newRow("flagged and encrypted")
        << styled << styledPath << true << false << false
        << styledNames << styledMissing << "3 Attachments" << "#ff0000" << "leave" << flag << lockBesideFlag;
    // Red is expected for the missing files in the other rows of this note; in search mode the
    // record must hold no colour at all, or it would paint over the marking.
    QTest::newRow("search leaves the label colour to the marking")
        << styled << styledPath << false << false << true
        << styledNames << styledMissing << "3 Attachments" << "none" << "leave" << flag << QRect();
    QTest::newRow("auto-fit opens a section with attachments")
        << styled << styledPath << false << true << false
        << styledNames << styledMissing << "3 Attachments" << "#ff0000" << "open" << flag << QRect();
    QTest::newRow("encrypted only, missing alias")
        << alias << aliasPath << true << false << false
        << QStringList { "[Alias File Name Missing]" } << QStringList { "1" } << "1 Attachment" << "#ff0000" << "leave"
        << QRect() << lockAlone;
    // Colons separate the names in the stored text, yet with one attachment there is nothing to
    // separate, so the text must not be cut into "a" and "b".
    QTest::newRow("one name holding a colon shows whole")
        << "preview-one-name-with-colon.Quillmo" << ":Home:Colon:Colon.Quillmo" << false << false << false
        << QStringList { "a:b" } << QStringList { "1" } << "1 Attachment" << "#ff0000" << "leave" << QRect() << QRect();
    // With two attachments the text must give exactly two names. One colon too many makes the
    // match between names and rows uncertain, so the stored names are dropped for both rows.
    QTest::newRow("one colon too many falls back to display names")
        << "preview-two-names-extra-colon.Quillmo" << ":Home:Extra:Extra.Quillmo" << false << false << false
        << QStringList { "report.pdf", "File Name Missing" } << QStringList { "0", "1" } << "2 Attachments" << "#ff0000"
        << "leave" << QRect() << QRect();
    // With an empty list the label carries no number and stays black, and auto-fit folds the
    // section instead of opening it.
    QTest::newRow("no attachments, auto-fit folds the section")
        << "plain-note.Quillmo" << ":Work:Plans:Plan.Quillmo" << false << true << false
        << QStringList() << QStringList() << "Attachments" << "#000000" << "fold" << flag << QRect();
    // This note lies in the same folder as the styled one, so its plan.pdf is found among the
    // files from initTestCase().
    QTest::newRow("old alias data and a missing copy")
        << "todos-attachments.Quillmo" << ":Garden:Spring:todos.Quillmo" << false << false << false
        << QStringList { "plan.pdf", "[Alias File Name Missing]", "list.txt" } << QStringList { "0", "1", "1" }
        << "3 Attachments" << "#ff0000" << "leave" << QRect() << QRect();
    // clang-format on
}

// Builds the record from a plain or freshly sealed note and holds it against the row and against
// the unsealed original. Both variants go through the same checks, so a sealed note has to display
// just like its plain form, lock icon aside.
void TestPreviewDisplay::displayRecord()
{
    QFETCH(QString, fixture);
    QFETCH(QString, storedPath);
    QFETCH(bool, seal);
    QFETCH(bool, autoFit);
    QFETCH(bool, searching);
    QFETCH(QStringList, names);
    QFETCH(QStringList, missing);
    QFETCH(QString, label);
    QFETCH(QString, labelColor);
    QFETCH(QString, attachments);
    QFETCH(QRect, flag);
    QFETCH(QRect, lock);

    NoteItem note = readFixture(fixture, storedPath);
    // Taken before sealing, because EncodeEncryptedFields() replaces the fields of the note in
    // place and the readable values are needed for the comparisons at the end.
    const NoteItem plain = note;
    if (seal) {
        note.Encryption = true;
        SecurityError error;
        QVERIFY2(EncryptedFields::EncodeEncryptedFields(note, m_cipher, &error), qPrintable(error.message));
        note.isEncoded = false; // as the reader gives it
    }
    PreviewDisplayBuilder::Context given = context();
    given.autoFitAttachments = autoFit;
    given.inSearchMode = searching;
    const PreviewDisplayBuilder::Result result
        = PreviewDisplayBuilder::build(note, PreviewDisplayBuilder::Fields::AsRead, given);
    // Has to come before the record is dereferenced: on a failure the macro leaves the function
    // and prints the builder's reason.
    QVERIFY2(result.ok(), qPrintable(result.reason));
    const PreviewDisplayRecord& record = *result.record;

    QCOMPARE(column(record.attachmentRows, AttachmentColumns::Name), names);
    QCOMPARE(column(record.attachmentRows, PreviewAttachmentList::MissingColumn), missing);
    QCOMPARE(record.attachmentLabel, label);
    QCOMPARE(colorName(record.attachmentLabelColor), labelColor);
    QCOMPARE(openState(record.attachmentsOpen), attachments);
    // A default QRect is null, so one column states both facts: whether the icon is visible and
    // where it lies. A hidden icon must also keep a null rectangle.
    QCOMPARE(record.icons.flagVisible, !flag.isNull());
    QCOMPARE(record.icons.flag, flag);
    QCOMPARE(record.icons.lockVisible, !lock.isNull());
    QCOMPARE(record.icons.lock, lock);

    // The header and the current note come from the opened fields.
    QCOMPARE(record.theCategoryDisplay, plain.Category);
    QCOMPARE(record.theTitleDisplay, plain.Title);
    QCOMPARE(record.storedPath, plain.Path);
    QCOMPARE(record.theDateCreated, plain.CreationDateNum);
    QVERIFY(record.showsNote());
    // The record carries its own opened note, so these hold for the sealed rows as well, where the
    // note passed in still has its sealed fields.
    QCOMPARE(record.note->Note, plain.Note);
    QCOMPARE(record.note->ToDos, plain.ToDos);
    QVERIFY(!record.note->isEncoded);
}

// Checks the header fields of one known note against literal texts, so that an error shared by the
// reader and the builder is noticed too, which a comparison with the note's own fields would miss.
void TestPreviewDisplay::headerFromStyledNote()
{
    const NoteItem note = readFixture(QStringLiteral("preview-styled-three-attachments.Quillmo"),
                                      QStringLiteral(":Garden:Spring:Spring.Quillmo"));
    const auto result = PreviewDisplayBuilder::build(note, PreviewDisplayBuilder::Fields::AsRead, context());
    QVERIFY(result.ok());
    const PreviewDisplayRecord& record = *result.record;
    QCOMPARE(record.theCategoryDisplay, QStringLiteral("Garden"));
    QCOMPARE(record.theTitleDisplay, QStringLiteral("Spring"));
    QCOMPARE(record.theDateCreated, QStringLiteral("2008-03-05 14:07:09"));
    QCOMPARE(record.theCreatedDisplay, QStringLiteral("3/5/08 at 2:07 PM"));
    // The first 40 characters end with the minutes. The seconds are checked separately below, and
    // the full line with its zone is left to createdDate().
    QCOMPARE(record.displayDate.left(40), QStringLiteral("Created Wednesday, March 5, 2008 at 2:07"));
    QVERIFY2(record.displayDate.contains(QLatin1String("2:07:09")), qPrintable(record.displayDate));
    QCOMPARE(record.status, 1);
    QCOMPARE(record.theKeyword, QStringLiteral("seeds"));
    // The lines are separated by a carriage return, not a newline, and the record must hand the
    // text on in that form.
    QCOMPARE(record.noteText, QStringLiteral("Sow the beans\rWater the roses"));
    QCOMPARE(record.styleString, note.StyleString);
    QCOMPARE(record.storedPath, QStringLiteral(":Garden:Spring:Spring.Quillmo"));
    QVERIFY(!record.saveImmediate);
    // For a note that is not encrypted the record's note must equal the one read, field for field.
    QCOMPARE(*record.note, note);
}

// Looks at the raw cells of the attachment rows: their number, the ones that stay empty, and how
// paths, kinds and flags are carried over from the note.
void TestPreviewDisplay::attachmentColumns()
{
    const NoteItem note = readFixture(QStringLiteral("preview-styled-three-attachments.Quillmo"),
                                      QStringLiteral(":Garden:Spring:Spring.Quillmo"));
    const auto result = PreviewDisplayBuilder::build(note, PreviewDisplayBuilder::Fields::AsRead, context());
    QVERIFY(result.ok());
    const QList<QStringList>& rows = result.record->attachmentRows;
    QCOMPARE(rows.size(), 3);
    for (const QStringList& row : rows) {
        // A fixed width lets the at() calls below, which do not accept an index out of range,
        // reach the columns safely.
        QCOMPARE(row.size(), int(AttachmentColumns::Count));
        // Columns the save fills, never the display.
        QVERIFY(row.at(AttachmentColumns::State).isEmpty());
        QVERIFY(row.at(3).isEmpty());
        QVERIFY(row.at(AttachmentColumns::MoveIn).isEmpty());
    }
    // A copy's path is the documents folder followed by the stored path; a
    // reference keeps its stored text.
    QCOMPARE(rows.at(0).at(AttachmentColumns::Path), m_docs + QStringLiteral(":Garden:Spring:Attachments:plan.pdf"));
    // The third attachment is the reference, kind "1" in the check below; the documents folder
    // must not be put in front of its text.
    QCOMPARE(rows.at(2).at(AttachmentColumns::Path), note.AttachmentPaths.at(2));
    QCOMPARE(column(rows, AttachmentColumns::Kind), QStringList({ "0", "0", "1" }));
    QCOMPARE(column(rows, AttachmentColumns::Flag), QStringList({ "true", "", "" }));
}

// Covers references whose item exists. Both kinds, "1" and "2", must show the item's file name in
// the "[... alias]" form and count as present.
void TestPreviewDisplay::foundAliasNamesItsItem()
{
    // The item lies beside the documents folder rather than in it, so it can be found through the
    // reference but not as a copy in the note's own folder.
    const QString item = m_home + QStringLiteral("/Elsewhere/Budget 2026.ods");
    TestFiles::write(item, "sheet");
    NoteItem note;
    note.Path = QStringLiteral(":Home:Budget:Budget.Quillmo");
    note.AttachmentPaths = { AttachmentReference::make(m_home, item), AttachmentReference::make(m_home, item) };
    note.AttachmentPathKinds = { QStringLiteral("1"), QStringLiteral("2") };
    note.AttachmentFlags = { QString(), QString() };
    // A reference is named after its item, whatever the names text says.
    note.AttachmentNames = QStringLiteral("stale:names");
    const auto result = PreviewDisplayBuilder::build(note, PreviewDisplayBuilder::Fields::AsRead, context());
    QVERIFY(result.ok());
    QCOMPARE(column(result.record->attachmentRows, AttachmentColumns::Name),
             QStringList({ "[Budget 2026.ods alias]", "[Budget 2026.ods alias]" }));
    QCOMPARE(column(result.record->attachmentRows, PreviewAttachmentList::MissingColumn), QStringList({ "0", "0" }));
    // Black because nothing is missing; a single missing attachment turns the label red in the
    // rows of displayRecord_data().
    QCOMPARE(result.record->attachmentLabelColor, QColor(Qt::black));
}

void TestPreviewDisplay::attachedReferenceKeepsItsName_data()
{
    QTest::addColumn<QString>("item"); // below the notes home; a trailing "/" makes a folder
    QTest::addColumn<bool>("noteDocument");
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<QString>("shown");
    QTest::newRow("file alias") << "Elsewhere/Report.pdf" << false << false << "[Report.pdf alias]";
    QTest::newRow("folder alias") << "Elsewhere/Papers/" << false << false << "[Papers alias]";
    QTest::newRow("note link") << "Elsewhere/Plans.Quillmo" << true << false << "[Plans.Quillmo alias]";
    // Differs from the row above in its encryption, which must leave no trace in the name.
    QTest::newRow("encrypted note link") << "Elsewhere/Sealed.Quillmo" << true << true << "[Sealed.Quillmo alias]";
}

// A reference row reads the same after a save and a reopen as when it was attached.
void TestPreviewDisplay::attachedReferenceKeepsItsName()
{
    QFETCH(QString, item);
    QFETCH(bool, noteDocument);
    QFETCH(bool, encrypted);
    QFETCH(QString, shown);
    // The trailing slash is just a mark in the test data. It is cut off before use, so
    // "Elsewhere/Papers/" becomes the folder "Elsewhere/Papers" and the shown name ends in
    // "Papers".
    const bool folder = item.endsWith(QLatin1Char('/'));
    const QString path = QDir(m_home).filePath(folder ? item.chopped(1) : item);
    if (folder) {
        QVERIFY(QDir().mkpath(path));
    } else {
        TestFiles::write(path, "bytes");
    }
    // The item is described by hand instead of being probed on disk, so these values must agree
    // with what was created above. The build further down does look for the real file or folder.
    AttachmentRules::Item attached;
    attached.path = path;
    attached.exists = true;
    attached.isFolder = folder;
    attached.isRegularFile = !folder;
    attached.isNoteDocument = noteDocument;
    if (noteDocument) {
        // Set for note documents alone; for other items the field keeps its initial value.
        attached.noteEncrypted = encrypted;
    }
    const AttachmentRules::Attach made = AttachmentRules::attach(attached, true, false, {}, m_home);
    QCOMPARE(made.result, AttachmentRules::AttachResult::Row);
    // The name at the time of attaching is pinned first, so that the last comparison shows whether
    // saving and reopening changed it.
    QCOMPARE(made.row.at(AttachmentColumns::Name), shown);

    // What the save writes of the row, then the note read back.
    NoteItem note;
    note.Path = QStringLiteral(":Home:Budget:Budget.Quillmo");
    note.AttachmentPaths = { made.row.at(AttachmentColumns::Path) };
    note.AttachmentPathKinds = { made.row.at(AttachmentColumns::Kind) };
    note.AttachmentFlags = { QString() };
    // gather() works from the note it is given, so the paths and kinds have to be in place before
    // this call.
    note.AttachmentNames = AttachmentNames::gather(note, m_home);
    const auto result = PreviewDisplayBuilder::build(note, PreviewDisplayBuilder::Fields::AsRead, context());
    QVERIFY(result.ok());
    QCOMPARE(column(result.record->attachmentRows, AttachmentColumns::Name), QStringList { shown });
    QCOMPARE(column(result.record->attachmentRows, PreviewAttachmentList::MissingColumn), QStringList { "0" });
}

// A note may hold fewer kinds or flags than paths. The number of rows must follow the paths, and
// each absent entry must read as an empty cell instead of dropping a row or reading past the end.
void TestPreviewDisplay::shortArraysReadAsEmpty()
{
    NoteItem note = readFixture(QStringLiteral("preview-styled-three-attachments.Quillmo"),
                                QStringLiteral(":Garden:Spring:Spring.Quillmo"));
    // Leaves one kind for three paths, so the second and third rows have none.
    note.AttachmentPathKinds = note.AttachmentPathKinds.mid(0, 1);
    note.AttachmentFlags.clear();
    const auto result = PreviewDisplayBuilder::build(note, PreviewDisplayBuilder::Fields::AsRead, context());
    QVERIFY(result.ok());
    const QList<QStringList>& rows = result.record->attachmentRows;
    QCOMPARE(rows.size(), 3);
    QCOMPARE(column(rows, AttachmentColumns::Kind), QStringList({ "0", "", "" }));
    QCOMPARE(column(rows, AttachmentColumns::Flag), QStringList({ "", "", "" }));
    // Without its kind the reference reads as a copy of that name, which is not there.
    QCOMPARE(column(rows, AttachmentColumns::Name), QStringList({ "plan.pdf", "gone.txt", "old-list.txt" }));
    QCOMPARE(column(rows, PreviewAttachmentList::MissingColumn), QStringList({ "0", "1", "1" }));
    QCOMPARE(result.record->attachmentLabel, QStringLiteral("3 Attachments"));
}

// Each row gives a stored time, the day taken as today, and the two texts expected from them: the
// short one for the header and the long "Created" line.
void TestPreviewDisplay::createdDate_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("created");
    QTest::addColumn<QString>("longLine");
    // clang-format off
    QTest::newRow("same day")            << "2008-03-05 14:07:09" << QDate(2008, 3, 5)  << "Today at 2:07 PM"     << "Created Wednesday, March 5, 2008 at 2:07:09 PM CET";
    QTest::newRow("day before")          << "2008-03-05 14:07:09" << QDate(2008, 3, 6)  << "Yesterday at 2:07 PM" << "Created Wednesday, March 5, 2008 at 2:07:09 PM CET";
    QTest::newRow("earlier")             << "2008-03-05 14:07:09" << s_today            << "3/5/08 at 2:07 PM"    << "Created Wednesday, March 5, 2008 at 2:07:09 PM CET";
    // The zone name belongs to the date shown, not to the current day: July gives CEST although
    // today is 31 January, while the March dates above still fall in winter time and give CET.
    QTest::newRow("summer names its zone") << "2008-07-05 14:07:09" << s_today          << "7/5/08 at 2:07 PM"    << "Created Saturday, July 5, 2008 at 2:07:09 PM CEST";
    QTest::newRow("midnight")            << "2026-01-31 00:00:00" << s_today            << "Today at 12:00 AM"    << "Created Saturday, January 31, 2026 at 12:00:00 AM CET";
    // A stored value that is no valid date or time is shown unchanged, and the long line just puts
    // "Created " in front. Neither month 13 nor 30 February nor hour 24 may roll over into a
    // neighbouring date.
    QTest::newRow("month 13 shown as stored") << "2008-13-05 14:07:09" << s_today       << "2008-13-05 14:07:09"  << "Created 2008-13-05 14:07:09";
    QTest::newRow("30 February")         << "2008-02-30 10:00:00" << s_today            << "2008-02-30 10:00:00"  << "Created 2008-02-30 10:00:00";
    QTest::newRow("hour 24")             << "2008-03-05 24:00:00" << s_today            << "2008-03-05 24:00:00"  << "Created 2008-03-05 24:00:00";
    QTest::newRow("letters")             << "someday"             << s_today            << "someday"              << "Created someday";
    // An empty value leaves the long line empty as well, without a lone "Created ".
    QTest::newRow("empty")               << ""                    << s_today            << ""                     << "";
    // clang-format on
}

void TestPreviewDisplay::createdDate()
{
    QFETCH(QString, stored);
    QFETCH(QDate, today);
    QFETCH(QString, created);
    QFETCH(QString, longLine);
    NoteItem note;
    note.Path = QStringLiteral(":A:B:B.Quillmo");
    note.CreationDateNum = stored;
    PreviewDisplayBuilder::Context given = context();
    // Replaces the fixed day from context(), since the choice between "Today", "Yesterday" and the
    // short date depends on this value.
    given.today = today;
    const auto result = PreviewDisplayBuilder::build(note, PreviewDisplayBuilder::Fields::AsRead, given);
    QVERIFY(result.ok());
    // The stored text has to pass through untouched even when it is no date, so that displaying a
    // note does not alter it.
    QCOMPARE(result.record->theDateCreated, stored);
    QCOMPARE(result.record->theCreatedDisplay, created);
    QCOMPARE(result.record->displayDate, longLine);
}

void TestPreviewDisplay::iconPlacement_data()
{
    QTest::addColumn<bool>("flagged");
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<int>("tableLeft");
    QTest::addColumn<QRect>("flag");
    QTest::addColumn<QRect>("lock");
    // clang-format off
    QTest::newRow("neither")            << false << false << 400 << QRect()                 << QRect();
    QTest::newRow("flag only")          << true  << false << 400 << QRect(376, 10, 12, 12) << QRect();
    QTest::newRow("lock only")          << false << true  << 400 << QRect()                 << QRect(379, 10, 9, 12);
    QTest::newRow("both")               << true  << true  << 400 << QRect(376, 10, 12, 12) << QRect(365, 10, 9, 12);
    // Moves the table to 612 to show that both icons follow it: 612 - 12 - 12 = 588 for the flag
    // and 588 - 2 - 9 = 577 for the lock.
    QTest::newRow("both, wider pane")   << true  << true  << 612 << QRect(588, 10, 12, 12) << QRect(577, 10, 9, 12);
    // clang-format on
}

// Calls the placement without a note or a builder. Besides the exact rectangles it checks the gaps
// themselves, which must hold for any table position in the data.
void TestPreviewDisplay::iconPlacement()
{
    QFETCH(bool, flagged);
    QFETCH(bool, encrypted);
    QFETCH(int, tableLeft);
    QFETCH(QRect, flag);
    QFETCH(QRect, lock);
    const PreviewHeaderIcons::Placement placement
        = PreviewHeaderIcons::place(flagged, encrypted, tableLeft, s_categoryLabelTop);
    QCOMPARE(placement.flagVisible, flagged);
    QCOMPARE(placement.flag, flag);
    QCOMPARE(placement.lockVisible, encrypted);
    QCOMPARE(placement.lock, lock);
    if (flagged) {
        // Left plus width is used because QRect::right() gives left + width - 1 and would make the
        // gap look one pixel larger.
        QCOMPARE(placement.flag.left() + placement.flag.width(), tableLeft - 12);
    }
    if (flagged && encrypted) {
        QCOMPARE(placement.lock.left() + placement.lock.width(), placement.flag.left() - 2);
    }
}

// Maps the stored status to the radio button to select, where -1 selects none. Values 0 to 2 stand
// for themselves, 3 falls back to button 2, and anything outside that range, such as 7 or -1, must
// not select a button.
void TestPreviewDisplay::statusRadio_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("radio");
    // clang-format off
    QTest::newRow("open")             << 0  << 0;
    QTest::newRow("closed")           << 1  << 1;
    QTest::newRow("other")            << 2  << 2;
    QTest::newRow("all selects other") << 3 << 2;
    QTest::newRow("damaged selects none") << 7 << -1;
    QTest::newRow("negative selects none") << -1 << -1;
    // clang-format on
}

void TestPreviewDisplay::statusRadio()
{
    QFETCH(int, status);
    QFETCH(int, radio);
    // Nothing but the status is set, so the build must also succeed for a note without path, title
    // or date.
    NoteItem note;
    note.Status = status;
    const auto result = PreviewDisplayBuilder::build(note, PreviewDisplayBuilder::Fields::AsRead, context());
    QVERIFY(result.ok());
    QCOMPARE(result.record->status, radio);
}

// Covers what happens when the caller states that the fields are already opened. A note whose
// isEncoded is set must be opened all the same, and one with readable fields must not be decrypted
// a second time.
void TestPreviewDisplay::sealedNoteOpens()
{
    const NoteItem plain = readFixture(QStringLiteral("preview-styled-three-attachments.Quillmo"),
                                       QStringLiteral(":Garden:Spring:Spring.Quillmo"));
    NoteItem opened = plain;
    opened.Encryption = true;
    // Three copies are kept apart: plain for the expected values, opened with readable fields and
    // the encryption mark, and sealed with the fields encrypted.
    NoteItem sealed = opened;
    QVERIFY(EncryptedFields::EncodeEncryptedFields(sealed, m_cipher, nullptr));

    // Sealed fields are opened whether or not the record says so; a record
    // already opened is shown as it is.
    for (const auto& [note, fields] : { std::pair { sealed, PreviewDisplayBuilder::Fields::Opened },
                                        std::pair { opened, PreviewDisplayBuilder::Fields::Opened } }) {
        const auto result = PreviewDisplayBuilder::build(note, fields, context());
        QVERIFY2(result.ok(), qPrintable(result.reason));
        QCOMPARE(result.record->theTitleDisplay, plain.Title);
        QCOMPARE(result.record->noteText, plain.Note);
        QCOMPARE(column(result.record->attachmentRows, AttachmentColumns::Name).first(), QStringLiteral("plan.pdf"));
        QVERIFY(!result.record->note->isEncoded);
        // The lock follows the note's Encryption mark and not the state of its fields, so it also
        // shows for the copy that was readable from the start.
        QVERIFY(result.record->icons.lockVisible);
    }
    // The caller's record keeps its sealed fields.
    QVERIFY(sealed.isEncoded);
    // Sealed text starts with this prefix. Finding it after the build shows that the opening was
    // done on a copy.
    QVERIFY(sealed.Title.startsWith(QLatin1String("QM1.")));
}

// Separates two failures: Locked when there is no usable cipher, NotOpened when an unlocked cipher
// cannot open the fields. The first column selects the preparation in failures().
void TestPreviewDisplay::failures_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<PreviewDisplayBuilder::Failure>("failure");
    // clang-format off
    QTest::newRow("no cipher")          << "no cipher"      << PreviewDisplayBuilder::Failure::Locked;
    QTest::newRow("notes locked")       << "locked"         << PreviewDisplayBuilder::Failure::Locked;
    QTest::newRow("other password")     << "other password" << PreviewDisplayBuilder::Failure::NotOpened;
    QTest::newRow("damaged field")      << "damaged"        << PreviewDisplayBuilder::Failure::NotOpened;
    // No branch in failures() handles "plain", so the note stays readable while Encryption is set.
    // The build must fail rather than show fields that claim to be sealed but are not.
    QTest::newRow("plain text as sealed") << "plain"        << PreviewDisplayBuilder::Failure::NotOpened;
    // clang-format on
}

// Prepares one kind of broken input per row, then checks the failure, its reason text and that the
// note is left as it was. An encrypted note that cannot be opened must give no display.
void TestPreviewDisplay::failures()
{
    QFETCH(QString, how);
    QFETCH(PreviewDisplayBuilder::Failure, failure);
    NoteItem note = readFixture(QStringLiteral("preview-missing-alias.Quillmo"),
                                QStringLiteral(":Encrypted Notes:Home:Alias:Alias.Quillmo"));
    // The rows depend on this: for a note without the mark the builder would have no need of a
    // cipher.
    QVERIFY(note.Encryption);
    // Declared outside the branches because the context holds only a pointer to the cipher, which
    // must still exist when build() runs.
    NoteCipher locked;
    NoteCipher other;
    QTemporaryDir otherDir;
    PreviewDisplayBuilder::Context given = context();
    if (how == QLatin1String("no cipher")) {
        given.cipher = nullptr;
    } else if (how == QLatin1String("locked")) {
        given.cipher = &locked;
    } else if (how == QLatin1String("other password")) {
        other.setNewSaltLimits({ 1, 8 });
        other.setSaltFilePath(otherDir.filePath(QStringLiteral("salt")));
        QVERIFY(other.unlock(QStringLiteral("another password"), nullptr));
        // Sealed with the second cipher, while the context still points to the shared one, so the
        // passwords do not match.
        QVERIFY(EncryptedFields::EncodeEncryptedFields(note, other, nullptr));
    } else if (how == QLatin1String("damaged")) {
        QVERIFY(EncryptedFields::EncodeEncryptedFields(note, m_cipher, nullptr));
        // Cuts two characters off the sealed title; one damaged field is enough to make the whole
        // build fail.
        note.Title.chop(2);
    }
    note.isEncoded = false; // as the reader gives it
    // Copied after the preparation, so the comparison at the end covers just what build() did.
    const NoteItem given_note = note;

    const auto result = PreviewDisplayBuilder::build(note, PreviewDisplayBuilder::Fields::AsRead, given);
    QVERIFY(!result.ok());
    QCOMPARE(result.failure, failure);
    QVERIFY(result.securityFailure != SecurityFailure::None);
    QVERIFY(!result.reason.isEmpty());
    // The reason must be the text derived from both failure codes, so that other callers of
    // reasonText() show the same words.
    QCOMPARE(result.reason, PreviewDisplayBuilder::reasonText(result.failure, result.securityFailure));
    // Nothing of the note was changed or emptied on the way.
    QCOMPARE(note, given_note);
}

// Covers the two records made without a stored note: the empty pane and a new note. Both report
// that no note is shown, but a new note already has a status, a creation date and a folded
// attachments section.
void TestPreviewDisplay::noNoteAndNewNote()
{
    const PreviewDisplayRecord none = PreviewDisplayBuilder::noNote();
    QVERIFY(!none.showsNote());
    QCOMPARE(none.status, -1);
    QVERIFY(none.theCategoryDisplay.isEmpty() && none.theTitleDisplay.isEmpty() && none.storedPath.isEmpty());
    QVERIFY(none.noteText.isEmpty() && none.attachmentRows.isEmpty() && none.theKeyword.isEmpty());
    QCOMPARE(none.attachmentLabel, QStringLiteral("Attachments"));
    QCOMPARE(none.attachmentLabelColor, QColor(Qt::black));
    QVERIFY(!none.icons.flagVisible && !none.icons.lockVisible);

    // A local time, so the long line below ends in CET under the zone checked in initTestCase().
    const QDateTime now(QDate(2026, 1, 31), QTime(9, 5, 3));
    const PreviewDisplayRecord fresh = PreviewDisplayBuilder::newNote(3, now);
    QVERIFY(!fresh.showsNote());
    QCOMPARE(fresh.status, 2); // All selects Other
    // Singular here, while the empty pane above uses "Attachments".
    QCOMPARE(fresh.attachmentLabel, QStringLiteral("Attachment"));
    QCOMPARE(fresh.attachmentsOpen, std::optional<bool>(false));
    QCOMPARE(fresh.theDateCreated, QStringLiteral("2026-01-31 09:05:03"));
    QCOMPARE(fresh.displayDate, QStringLiteral("Created Saturday, January 31, 2026 at 9:05:03 AM CET"));
    // The short date stays empty for a new note although the long line is already filled.
    QVERIFY(fresh.theCreatedDisplay.isEmpty() && fresh.noteText.isEmpty() && fresh.attachmentRows.isEmpty());
    QVERIFY(!fresh.icons.flagVisible && !fresh.icons.lockVisible);
    QCOMPARE(PreviewDisplayBuilder::newNote(1, now).status, 1);
}

// The first row is the sole editable one. Each later row changes exactly one input from it, which
// shows that any one of the five conditions is enough to make the pane read-only.
void TestPreviewDisplay::editGuard_data()
{
    QTest::addColumn<bool>("noNote");
    QTest::addColumn<bool>("inNoteWindow");
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("force");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("readOnly");
    // clang-format off
    QTest::newRow("editable")                  << false << false << false << false << true  << false;
    QTest::newRow("no note shown")             << true  << false << false << false << true  << true;
    QTest::newRow("open in a note window")     << false << true  << false << false << true  << true;
    QTest::newRow("index loading")             << false << false << true  << false << true  << true;
    QTest::newRow("forced")                    << false << false << false << true  << true  << true;
    // The last input works the other way round: it must be true for editing, and false locks the
    // pane.
    QTest::newRow("editing not built yet")     << false << false << false << false << false << true;
    // clang-format on
}

void TestPreviewDisplay::editGuard()
{
    QFETCH(bool, noNote);
    QFETCH(bool, inNoteWindow);
    QFETCH(bool, loading);
    QFETCH(bool, force);
    QFETCH(bool, editing);
    QFETCH(bool, readOnly);
    WindowThemeObject theme;
    // Both theme colours differ from the read-only grey and from each other, so a mixed-up colour
    // cannot pass unnoticed.
    theme.NoteFieldBackColor = QColor(250, 250, 240);
    theme.ToDoStringBackColor = QColor(240, 250, 250);
    // The values are given by position, so their order must match the fields of the input
    // structure; five bools in the wrong order would still compile.
    const PreviewEditGuard::State state
        = PreviewEditGuard::decide({ noNote, inNoteWindow, loading, force, editing }, &theme);
    QCOMPARE(state.readOnly, readOnly);
    QCOMPARE(state.notesBorderShown, readOnly);
    QCOMPARE(state.statusButtonsEnabled, !readOnly);
    // A read-only pane shows a fixed grey in place of the theme's note colour, while the to-do
    // colour below is left unset rather than replaced.
    QCOMPARE(state.notesBackColor, readOnly ? QColor(222, 222, 222) : theme.NoteFieldBackColor);
    QCOMPARE(state.toDoDisplayBackColor,
             readOnly ? std::optional<QColor>() : std::optional<QColor>(theme.ToDoStringBackColor));
}

// The label counts open to-dos, not their total: one done among three gives "2 Open To-Dos". With
// none left open it drops the number, and an empty list has a wording of its own.
void TestPreviewDisplay::toDoLabel_data()
{
    QTest::addColumn<QList<bool>>("done"); // one per to-do
    QTest::addColumn<QString>("label");
    // clang-format off
    QTest::newRow("none")                 << QList<bool> {}                    << "No To-Dos";
    QTest::newRow("one open")             << QList<bool> { false }             << "1 Open To-Do";
    QTest::newRow("two open, one done")   << QList<bool> { false, true, false } << "2 Open To-Dos";
    QTest::newRow("every one done")       << QList<bool> { true, true }        << "To-Dos";
    // clang-format on
}

void TestPreviewDisplay::toDoLabel()
{
    QFETCH(QList<bool>, done);
    NoteItem note;
    note.Category = QStringLiteral("Work");
    note.Title = QStringLiteral("Plans");
    note.Path = QStringLiteral("Work:Plans:plans.Quillmo");
    // True marks a to-do as done, so the false entries are the ones counted in the label.
    for (const bool status : done) {
        ToDoObject toDo;
        toDo.todoText = QStringLiteral("a to-do");
        toDo.status = status;
        note.ToDos.append(toDo);
    }
    const PreviewDisplayBuilder::Result result
        = PreviewDisplayBuilder::build(note, PreviewDisplayBuilder::Fields::Opened, context());
    QVERIFY(result.ok());
    // QTEST fetches the "label" column itself, which is why there is no QFETCH for it above.
    QTEST(result.record->toDoLabel, "label");
    // With no note shown the label is the plain heading, not the "No To-Dos" of a note whose list
    // is empty.
    QCOMPARE(PreviewDisplayBuilder::noNote().toDoLabel, QString("To-Dos"));
}

// Runs with a QCoreApplication, so no display is needed; a test that creates widgets or windows
// would need another main macro. The .moc include below is required because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(TestPreviewDisplay)
#include "tst_previewdisplay.moc"
