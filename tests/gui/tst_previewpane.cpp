/*
 * Drives the preview pane inside a real main window and checks what ends up in its controls, in
 * the shown-note state and on disk. A Fixture builds a temporary notes home, an app with an
 * unlocked cipher and scripted dialogs, and the window; a test then writes notes into that home,
 * hands them to the pane and looks controls up by object name. Answers to questions must be queued
 * before the call that asks them, since the dialogs reply from inside that call. Apart from the
 * setup check, the tests build their own Fixture, so no state passes from one to the next.
 */
#include "core/app/ScopedFlag.h"
#include "core/attachments/AttachmentColumns.h"
#include "core/notefile/NoteFileReader.h"
#include "core/preview/PreviewCreatedDate.h"
#include "core/preview/PreviewSectionLayout.h"
#include "core/security/EncryptedFields.h"
#include "core/security/NoteCipher.h"
#include "core/app/WindowThemeObject.h"
#include "gui/app/App.h"
#include "core/index/IndexObject.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/PreviewTextEditing.h"
#include "gui/mainwin/PreviewUndo.h"
#include "gui/menus/MenuBar1.h"
#include "gui/text/SpellCheckEditField.h"
#include "support/DeletionFixture.h"
#include "support/FakePreviewSaving.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

namespace {

const QString s_password = QStringLiteral("preview password");
// A fixed clock with single-digit hour, minute and second, so a new note's date can be compared
// exactly and lost zero padding shows: it must read 2026-01-31 09:05:03.
const QDateTime s_now(QDate(2026, 1, 31), QTime(9, 5, 3));
// The column the window's layout gives the pane: up to the splitter, down to the bottom bar.
const QRect s_pane(0, 0, 304, 483);

// Stored paths separate folders with colons and start with one. Fixture code turns them into disk
// paths with files.native() before touching a file; the index and the shown-note state are
// compared with the colon form.
const QString s_styledPath = QStringLiteral(":Garden:Spring:Spring.Quillmo");
const QString s_aliasPath = QStringLiteral(":Encrypted Notes:Home:Alias:Alias.Quillmo");
const QString s_shortKindsPath = QStringLiteral(":Work:Short Kinds:Short Kinds.Quillmo");
const QString s_otherPath = QStringLiteral(":Work:Other:Other.Quillmo");

// Records what each question explained and how the pane looked when it was asked.
class WatchingDialogs : public ScriptedDialogs
{
public:
    // Asked for a snapshot at each question. It may stay unset, in which case an empty string is
    // recorded, so explanations and paneStates keep the same length and index as the questions.
    std::function<QString()> paneState;
    QStringList explanations;
    QStringList paneStates;

    // Records first and lets the scripted base class answer afterwards, so the snapshot shows the
    // pane as it was while the question was still open.
    Answer choose(const ChoiceRequest& request) override
    {
        explanations << request.explanation;
        paneStates << (paneState ? paneState() : QString());
        return ScriptedDialogs::choose(request);
    }
};

// A main window over a notes home with a documents folder, its index and an
// unlocked cipher, the pane laid out in the column the window gives it.
struct Fixture
{
    // Declaration order matters here: members are destroyed in reverse, so the window goes before
    // the app it refers to, and the app before the files on disk.
    DeletionFixture files;
    App app;
    // Not owned: the app takes the dialogs over in the constructor, and this pointer only lets
    // tests queue answers and read the record.
    WatchingDialogs* dialogs = nullptr;
    std::unique_ptr<MainWindow> main;
    PreviewPane* pane = nullptr;

    // The app gets its menu bar, themes, dialogs, folders and an unlocked cipher before the window
    // is built over it. The pane is opened and given its rectangle last, so tests start from a
    // finished layout.
    Fixture()
    {
        app.setMenuBar(std::make_unique<MenuBar1>());
        WindowThemeObject::SetDefaultThemes(app);
        auto scripted = std::make_unique<WatchingDialogs>();
        // Taken before the move, because the unique_ptr is null once the app has the object.
        dialogs = scripted.get();
        app.setDialogs(std::move(scripted));
        app.QuillmarFolderPath = files.home + QLatin1Char('/');
        app.QuillmarDocsPath = files.docs;
        QDir().mkpath(files.docs);
        app.noteCipher().setNewSaltLimits({ 1, 8 });
        app.noteCipher().setSaltFilePath(files.root.filePath(QStringLiteral("salt")));
        SecurityError error;
        // qFatal ends the whole run. A failed QVERIFY would merely return from the constructor and
        // let the test go on with a null window and pane.
        if (!app.noteCipher().unlock(s_password, &error)) {
            qFatal("no unlock: %s", qPrintable(error.message));
        }
        main = std::make_unique<MainWindow>(app);
        pane = main->previewPane();
        // Only the clock is replaced; stripStatus stays empty unless a test sets hooks of its own.
        // Such a test must set the clock again, since it passes a whole new Hooks object.
        PreviewPane::Hooks hooks;
        hooks.clock = [] { return s_now; };
        pane->setHooks(hooks);
        pane->Open();
        pane->setPaneRect(s_pane);
        // The lambda keeps a pointer to this Fixture, so the Fixture has to stay where it was
        // built. It reads the controls themselves, and the read-only flag comes out as 0 or 1: a
        // cleared pane gives "path= title= readOnly=1".
        dialogs->paneState = [this] {
            return QStringLiteral("path=%1 title=%2 readOnly=%3")
                .arg(label("previewPanePath")->text(), line("theTitleDisplay")->text())
                .arg(notes()->isReadOnly());
        };
    }

    // Searches the window's whole object tree by name. A control of another class than W counts as
    // not found, and a missing one stops the run here rather than at a null pointer later.
    template <class W> W* find(const char* name) const
    {
        auto* w = main->findChild<W*>(QString::fromLatin1(name));
        if (!w) {
            qFatal("no control %s", name);
        }
        return w;
    }
    QLabel* label(const char* name) const { return find<QLabel>(name); }
    QLineEdit* line(const char* name) const { return find<QLineEdit>(name); }
    QWidget* widget(const char* name) const { return find<QWidget>(name); }
    QToolButton* triangle(const char* name) const { return find<QToolButton>(name); }
    QRadioButton* radio(int status) const
    {
        // The temporary byte array lives until the end of the full expression, so the pointer from
        // constData() is still valid while find() runs.
        return find<QRadioButton>(QStringLiteral("theStatus%1").arg(status).toLatin1().constData());
    }
    SpellCheckEditField* notes() const { return find<SpellCheckEditField>("theNotes"); }
    QTreeView* attachments() const { return find<QTreeView>("AttListBox"); }

    // A control's place in window coordinates.
    QRect place(const char* name) const
    {
        QWidget* w = widget(name);
        // mapTo() needs an ancestor of the widget, so this works for controls somewhere below the
        // central widget. It lets controls with different parents be compared in one coordinate
        // system.
        return QRect(w->mapTo(main->centralWidget(), QPoint(0, 0)), w->size());
    }

    // Puts a fixture note at its stored place; returns the record the reader gives.
    NoteItem put(const QString& fixture, const QString& storedPath)
    {
        TestFiles::write(files.native(storedPath), TestFiles::fixture(QStringLiteral("notes/") + fixture));
        NoteFileReader reader(files.docs, *dialogs);
        const std::optional<NoteItem> note = reader.MakeNoteItemFromXML(storedPath);
        if (!note) {
            qFatal("fixture %s did not read", qPrintable(fixture));
        }
        return *note;
    }

    // The styled note with its copies there but one (the alias is missing).
    NoteItem styledNote(bool encrypted)
    {
        NoteItem note = put(QStringLiteral("preview-styled-three-attachments.Quillmo"), s_styledPath);
        TestFiles::write(files.native(QStringLiteral(":Garden:Spring:Attachments:plan.pdf")), "plan");
        TestFiles::write(files.native(QStringLiteral(":Garden:Spring:Attachments:gone.txt")), "here after all");
        if (encrypted) {
            note.Encryption = true;
            // Seals with the app's own cipher, so ShowNote can open the fields again and the tests
            // can look for plain values such as the title Spring.
            if (!EncryptedFields::EncodeEncryptedFields(note, app.noteCipher(), nullptr)) {
                qFatal("no seal");
            }
            note.isEncoded = false; // as read from a file
        }
        return note;
    }

    // An index outside the model also gives an empty string, so a test that expects an empty cell
    // should check the row count first.
    QString cell(int row, int column) const { return attachments()->model()->index(row, column).data().toString(); }

    // Sends press and release at a point just inside the top left corner, which also falls inside
    // the small disclosure triangles.
    void click(const char* name) const { QTest::mouseClick(widget(name), Qt::LeftButton, {}, QPoint(5, 5)); }
};

// A real mouse event sent to a knob, in the knob's own coordinates.
void mouse(QWidget* knob, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    // A move has no button that caused it, so it reports NoButton there, while the buttons
    // argument still says which ones are held down. A release passes NoButton for the held ones.
    QMouseEvent event(type,
                      QPointF(at),
                      QPointF(knob->mapToGlobal(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons,
                      Qt::NoModifier);
    // Delivered before sendEvent returns, so the event can live on the stack and the caller can
    // check the effect on the next line.
    QApplication::sendEvent(knob, &event);
}

} // namespace

// Lets the enum travel in a QVariant, which is how the data table's column hands it to QFETCH.
Q_DECLARE_METATYPE(PreviewSink::FlushResult)

// The undo history holds the text shown and nothing else to go back or forward to.
template <class F> bool onlyTheSeed(const F& f)
{
    const UndoHistory& history = f.pane->editing().undoSteps().history();
    const uFamily* undo = history.undoFamily(QStringLiteral("theNotes"));
    const uFamily* redo = history.redoFamily(QStringLiteral("theNotes"));
    return undo && undo->children.size() == 1 && (!redo || redo->children.empty())
        && undo->children.front().FldText == f.notes()->toPlainText().replace(QLatin1Char('\n'), QLatin1Char('\r'));
}

// Qt Test calls these private slots in the order they are declared, with initTestCase first. A
// slot ending in _data fills the table for the slot of the same name, which then runs once per
// row.
class TestPreviewPane : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void openedPaneShowsNoNote();
    void showsStyledNoteWhole();
    void shortKindArrayReadsEmpty();
    void failureClearsThePane_data();
    void failureClearsThePane();
    void deleteRemovesOnlyTheFailingNote();
    void keptEditsLeaveThePaneUntouched_data();
    void keptEditsLeaveThePaneUntouched();
    void newNoteWithTheSliderAtAll();
    void clearingForgetsTheNote();
    void currentGlobals();
    void sectionsFoldAndOpen();
    void labelClickFoldsItsSection();
    void knobDragAsksForTheGrabbedPoint();
    void toDoKnobCallsOnlyWellInside();
    void knobPaintsItsRows();
    void screenshots();
};

// Created dates are compared as local, formatted text, so the time zone and locale must be fixed.
// The zone has to come from the environment the test is started in; if it differs, this check
// fails and Qt Test runs none of the other tests.
void TestPreviewPane::initTestCase()
{
    QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Berlin"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Covers the state between Open() and the first note: empty fields, a grey read-only text,
// disabled status buttons, and Notes as the only open section.
void TestPreviewPane::openedPaneShowsNoNote()
{
    Fixture f;
    QVERIFY(f.label("previewPanePath")->text().isEmpty());
    QVERIFY(f.line("theCategoryDisplay")->text().isEmpty());
    QVERIFY(f.line("theTitleDisplay")->text().isEmpty());
    QVERIFY(f.notes()->isReadOnly());
    QCOMPARE(f.notes()->palette().color(QPalette::Base), QColor(222, 222, 222));
    for (int status = 0; status < 3; ++status) {
        QVERIFY(!f.radio(status)->isEnabled());
        QVERIFY(!f.radio(status)->isChecked());
    }
    QVERIFY(!f.triangle("AttDisclosure")->isChecked());
    QVERIFY(f.triangle("NotesDisclosure")->isChecked());
    QVERIFY(!f.triangle("ToDoDisclosure")->isChecked());
    QVERIFY(!f.triangle("ToDoDisclosure")->isEnabled());
    // The first layout: folded Attachments under the header, folded To-Dos on the bottom bar.
    QCOMPARE(f.place("AttCanvas"), QRect(0, 113, 304, 18));
    QCOMPARE(f.place("TodoCanvas"), QRect(0, 465, 304, 18));
    // Notes takes what the two folded 18 px headers leave, with 8 px between sections: 113 + 18 +
    // 8 = 139 at the top and 465 - 8 = 457 at the bottom. QRect::bottom() is the last row inside,
    // hence the + 1.
    QCOMPARE(f.place("NotesCanvas").top(), 139);
    QCOMPARE(f.place("NotesCanvas").bottom() + 1, 457);
    QCOMPARE(f.main->preview().flushPendingEdits(PreviewSink::FlushMode::AskFirst),
             PreviewSink::FlushResult::NothingToSave);
}

// Shows a sealed note with styles, a flag, a keyword and attachments, then goes through the pane
// from header to shown-note state.
void TestPreviewPane::showsStyledNoteWhole()
{
    Fixture f;
    // Leaves an undo step and some text behind on purpose. Without them the later undo check would
    // pass even if ShowNote did not reset the history.
    f.pane->editing().undoSteps().NewUndoEntry(QStringLiteral("Typing"));
    QTextCursor(f.notes()->document()).insertText(QStringLiteral("typed before"));
    QVERIFY(f.pane->ShowNote(f.styledNote(true)));

    // Must be false again once ShowNote has returned.
    QVERIFY(!f.main->KillChangeEvent);
    QCOMPARE(f.line("theCategoryDisplay")->text(), QStringLiteral("Garden"));
    QCOMPARE(f.line("theTitleDisplay")->text(), QStringLiteral("Spring"));
    QCOMPARE(f.label("theDateCreated")->text(), QStringLiteral("2008-03-05 14:07:09"));
    // The stored time is 14:07:09; the readable line uses the twelve-hour clock, so the hour
    // appears as 2.
    QVERIFY2(f.label("theCreatedDisplay")->text().contains(QLatin1String(" at 2:07")),
             qPrintable(f.label("theCreatedDisplay")->text()));
    QVERIFY(f.label("displayDateWhite")->text().startsWith(QLatin1String("Created ")));
    QCOMPARE(f.label("displayDateBlack")->text(), f.label("displayDateWhite")->text());
    QCOMPARE(f.label("previewPanePath")->text(), s_styledPath);
    QCOMPARE(f.label("theKeyword")->text(), QStringLiteral("seeds"));
    QVERIFY(f.radio(1)->isChecked());

    // Flag rightmost, 12 px left of the details table; the lock 2 px left of it.
    const int tableLeft = f.place("DetailsTable").left();
    // isVisibleTo() asks whether the control would be visible if the window were, so the check
    // works without putting the window on screen.
    QVERIFY(f.widget("theFlaggedCanvas")->isVisibleTo(f.main.get()));
    QVERIFY(f.widget("theEncryptedCanvas")->isVisibleTo(f.main.get()));
    QCOMPARE(f.place("theFlaggedCanvas").right() + 1, tableLeft - 12);
    QCOMPARE(f.place("theEncryptedCanvas").right() + 1, f.place("theFlaggedCanvas").left() - 2);
    QCOMPARE(f.place("theFlaggedCanvas").top(), f.place("StaticText1").top() + 2);

    // Styled text, with no undo step of its own or of the text before.
    QCOMPARE(f.notes()->toPlainText(), QStringLiteral("Sow the beans\nWater the roses"));
    QTextCursor first(f.notes()->document());
    // A cursor reports the format of the character before it, so position 1 reads the first letter
    // of the text.
    first.setPosition(1);
    QVERIFY(first.charFormat().font().bold());
    QVERIFY(onlyTheSeed(f));

    // Three rows, the alias missing: the label is red.
    QCOMPARE(f.attachments()->model()->rowCount(), 3);
    QCOMPARE(f.cell(0, AttachmentColumns::Name), QStringLiteral("plan.pdf"));
    // Column 5 marks a missing file. styledNote() wrote plan.pdf, so row 0 reads 0, while the
    // alias in row 2 has no file and reads 1.
    QCOMPARE(f.cell(2, 5), QStringLiteral("1"));
    QCOMPARE(f.cell(0, 5), QStringLiteral("0"));
    QCOMPARE(f.label("AttLabelBlack")->text(), QStringLiteral("3 Attachments"));
    QCOMPARE(f.label("AttLabelBlack")->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    // The note may be edited; the To-Dos header is usable.
    QVERIFY(!f.notes()->isReadOnly());
    QVERIFY(f.radio(0)->isEnabled());
    QVERIFY(f.triangle("ToDoDisclosure")->isEnabled());

    const ShownNoteState& shown = *f.main->shownNote();
    QCOMPARE(shown.CurrentFilePath, s_styledPath);
    QVERIFY(shown.CurrentNoteItem);
    QCOMPARE(shown.CurrentNoteItem->Title, QStringLiteral("Spring")); // opened
    // Filling the fields must not count as typing, or the next command would find edits to save in
    // a note nobody has touched.
    QVERIFY(!shown.isNoteDirty && !shown.KeyDownByUser && shown.ModFieldNames.isEmpty());
    QCOMPARE(f.main->CurrentFilePath(), s_styledPath);
}

// The path list decides how many rows there are; shorter side arrays must neither drop a row nor
// be read past their end.
void TestPreviewPane::shortKindArrayReadsEmpty()
{
    Fixture f;
    // The reader pads the arrays of a file; a record made elsewhere may not be.
    NoteItem note = f.put(QStringLiteral("preview-short-kinds.Quillmo"), s_shortKindsPath);
    // Two paths but one kind and no flags: row 1 has a name and no entry in either side array.
    note.AttachmentPathKinds.resize(1);
    note.AttachmentFlags.clear();
    QCOMPARE(note.AttachmentPaths.size(), 2);
    QVERIFY(f.pane->ShowNote(note));
    // Checked before the cells, because an empty Kind means something only if row 1 exists.
    QCOMPARE(f.attachments()->model()->rowCount(), 2);
    QCOMPARE(f.cell(1, AttachmentColumns::Name), QStringLiteral("second.txt"));
    QCOMPARE(f.cell(1, AttachmentColumns::Kind), QString());
    QCOMPARE(f.label("AttLabelBlack")->text(), QStringLiteral("2 Attachments"));
    QVERIFY(f.dialogs->asked.isEmpty());
}

// Both rows make ShowNote fail. The pane asks about a field that does not decrypt, but locked
// notes are refused without a question.
void TestPreviewPane::failureClearsThePane_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("asked");
    QTest::newRow("field does not decrypt") << false << true;
    QTest::newRow("notes locked") << true << false;
}

void TestPreviewPane::failureClearsThePane()
{
    QFETCH(bool, locked);
    QFETCH(bool, asked);
    Fixture f;
    // Shown while the cipher is still unlocked, so the pane is full of a note's data and the
    // checks below prove that it was cleared rather than never filled.
    QVERIFY(f.pane->ShowNote(f.styledNote(true)));
    // Plain fields in a note marked encrypted do not open.
    const NoteItem broken = f.put(QStringLiteral("preview-missing-alias.Quillmo"), s_aliasPath);
    if (locked) {
        f.app.noteCipher().lock();
    } else {
        // Queued only for the row that asks; a leftover answer would fail the allAnswersUsed()
        // check at the end.
        f.dialogs->answerChoice(Answer::Ignore);
    }
    QVERIFY(!f.pane->ShowNote(broken));

    QCOMPARE(f.dialogs->asked.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(f.dialogs->asked.first().message,
                 QStringLiteral("There is a problem with the note you selected to display"));
        // Cleared before the question was asked.
        QCOMPARE(f.dialogs->paneStates.first(), QStringLiteral("path= title= readOnly=1"));
    }
    // After the failure no trace of the earlier note may remain: fields, text, undo history,
    // attachments, badges, status and the shown-note state are all checked, since any of them
    // could still point at it.
    QVERIFY(f.label("previewPanePath")->text().isEmpty());
    QVERIFY(f.line("theCategoryDisplay")->text().isEmpty());
    QVERIFY(f.notes()->toPlainText().isEmpty());
    QVERIFY(!f.notes()->placeholderText().isEmpty());
    QVERIFY(f.notes()->isReadOnly());
    QVERIFY(onlyTheSeed(f));
    QCOMPARE(f.attachments()->model()->rowCount(), 0);
    QCOMPARE(f.label("AttLabelBlack")->text(), QStringLiteral("Attachments"));
    QVERIFY(f.widget("theFlaggedCanvas")->isHidden());
    QVERIFY(f.widget("theEncryptedCanvas")->isHidden());
    for (int status = 0; status < 3; ++status) {
        QVERIFY(!f.radio(status)->isChecked() && !f.radio(status)->isEnabled());
    }
    QVERIFY(!f.main->shownNote()->CurrentNoteItem);
    QVERIFY(f.main->shownNote()->CurrentFilePath.isEmpty());
    QVERIFY(f.dialogs->allAnswersUsed());
}

// Follows the failure question through to a real deletion and checks that the file and the index
// entry of the failing note go, while the neighbouring note keeps both.
void TestPreviewPane::deleteRemovesOnlyTheFailingNote()
{
    Fixture f;
    f.files.writeIndex({ s_aliasPath, s_otherPath });
    f.files.writeNote(s_otherPath);
    f.put(QStringLiteral("preview-missing-alias.Quillmo"), s_aliasPath);
    // The deletion is the note book's, over the index the window loads.
    QVERIFY(f.main->loading().startLoad());
    // The load finishes through the event loop, which QTRY_VERIFY keeps running while it waits.
    // The index must not be fetched before this.
    QTRY_VERIFY(!f.main->loading().isLoading());
    const IndexObject* index = f.main->loading().thisIndex();
    // GetPathIndex gives a position from 0 up, or -1 for a path not in the index. Both paths must
    // be present now, or the -1 after the deletion would prove nothing.
    QVERIFY(index && index->GetPathIndex(s_aliasPath) >= 0 && index->GetPathIndex(s_otherPath) >= 0);
    // Answers are used in order: Delete for the question about the unreadable note, then Yes for
    // the confirmation.
    f.dialogs->answerChoice(Answer::Delete);
    f.dialogs->answerChoice(Answer::Yes);

    // Goes by path, so the pane reads the file itself instead of getting a finished record.
    QVERIFY(!f.pane->showNoteAt(s_aliasPath));

    QCOMPARE(f.dialogs->asked.size(), 2);
    QCOMPARE(f.dialogs->asked.at(1).message, QStringLiteral("Are you sure you want to delete the current note?"));
    // The confirmation names the file with slashes, not in the stored colon form.
    QVERIFY2(f.dialogs->explanations.at(1).contains(QLatin1String("Encrypted Notes/Home/Alias/Alias.Quillmo")),
             qPrintable(f.dialogs->explanations.at(1)));
    QVERIFY(!QFile::exists(f.files.native(s_aliasPath)));
    QVERIFY(QFile::exists(f.files.native(s_otherPath)));
    QCOMPARE(index->GetPathIndex(s_aliasPath), -1);
    QVERIFY(index->GetPathIndex(s_otherPath) >= 0);
    QVERIFY(f.label("previewPanePath")->text().isEmpty());
}

// The outcomes of asking about unsaved edits: Cancelled and Failed must stop the command,
// Discarded and Saved let it go on.
void TestPreviewPane::keptEditsLeaveThePaneUntouched_data()
{
    QTest::addColumn<PreviewSink::FlushResult>("answer");
    QTest::addColumn<bool>("proceeds");
    QTest::newRow("cancelled") << PreviewSink::FlushResult::Cancelled << false;
    QTest::newRow("failed") << PreviewSink::FlushResult::Failed << false;
    QTest::newRow("discarded") << PreviewSink::FlushResult::Discarded << true;
    QTest::newRow("saved") << PreviewSink::FlushResult::Saved << true;
}

void TestPreviewPane::keptEditsLeaveThePaneUntouched()
{
    QFETCH(PreviewSink::FlushResult, answer);
    QFETCH(bool, proceeds);
    // Declared before the Fixture so that it is destroyed after it; the pane is given a plain
    // pointer to it.
    FakePreviewSaving saving; // outlives the window
    Fixture f;
    QVERIFY(f.pane->ShowNote(f.styledNote(false)));
    const NoteItem other = f.put(QStringLiteral("preview-short-kinds.Quillmo"), s_shortKindsPath);
    int flushes = 0;
    PreviewPane::Hooks hooks;
    hooks.clock = [] { return s_now; };
    f.pane->setHooks(hooks);
    // Stands in for the save question: counts the calls and gives the row's answer whatever the
    // mode.
    saving.flush = [&flushes, answer](PreviewSink::FlushMode) {
        ++flushes;
        return answer;
    };
    f.pane->setSaving(&saving);
    // Set by hand to mark the note as edited. If the command is refused, both flags must survive
    // so the edits are still known.
    f.main->shownNote()->isNoteDirty = true;
    f.main->shownNote()->KeyDownByUser = true;

    // Each command asks once and goes on only after Saved or Discarded.
    QCOMPARE(f.pane->ShowNote(other), proceeds);
    QCOMPARE(f.label("previewPanePath")->text(), proceeds ? s_shortKindsPath : s_styledPath);
    QCOMPARE(f.main->shownNote()->isNoteDirty, !proceeds);
    // Set again because a ShowNote that went ahead has reset it; NewNote then starts from an
    // edited note in the rows that proceed too.
    f.main->shownNote()->isNoteDirty = true;
    QCOMPARE(f.pane->NewNote(), proceeds);
    QCOMPARE(f.label("previewPanePath")->text().isEmpty(), proceeds);
    QCOMPARE(f.line("theTitleDisplay")->text(), proceeds ? QString() : QStringLiteral("Spring"));
    QCOMPARE(f.main->shownNote()->isNoteDirty, !proceeds);
    QCOMPARE(f.pane->ClearPreviewPane(), proceeds);
    // One question for each of the three commands. In the rows that proceed the last one comes
    // when isNoteDirty is already false, so the pane asks the saving side regardless of the flag.
    QCOMPARE(flushes, 3);
    if (!proceeds) {
        QCOMPARE(f.attachments()->model()->rowCount(), 3);
        QCOMPARE(f.main->shownNote()->CurrentFilePath, s_styledPath);
        QVERIFY(f.main->shownNote()->isNoteDirty && f.main->shownNote()->KeyDownByUser);
    }
}

// Starts from a shown, encrypted note with Attachments open, so what NewNote resets is visible as
// a change.
void TestPreviewPane::newNoteWithTheSliderAtAll()
{
    Fixture f;
    QVERIFY(f.pane->ShowNote(f.styledNote(true)));
    f.click("AttDisclosure");
    QVERIFY(f.triangle("AttDisclosure")->isChecked());
    PreviewPane::Hooks hooks;
    hooks.clock = [] { return s_now; };
    // The status buttons go from 0 to 2, so 3 matches none of them. NewNote has to fall back to
    // button 2, which is checked yet stays disabled.
    hooks.stripStatus = [] { return 3; };
    f.pane->setHooks(hooks);

    QVERIFY(f.pane->NewNote());

    QVERIFY(f.radio(2)->isChecked());
    QVERIFY(!f.radio(2)->isEnabled());
    // A new note has the singular label without a number, unlike the plural left by a failed show.
    QCOMPARE(f.label("AttLabelBlack")->text(), QStringLiteral("Attachment"));
    QCOMPARE(f.attachments()->model()->rowCount(), 0);
    QVERIFY(!f.triangle("AttDisclosure")->isChecked());
    QCOMPARE(f.label("theDateCreated")->text(), QStringLiteral("2026-01-31 09:05:03"));
    // Both copies of the date line must come from the hooked clock through the same formatter,
    // while theCreatedDisplay stays empty.
    QCOMPARE(f.label("displayDateWhite")->text(), PreviewCreatedDate::longLine(s_now));
    QCOMPARE(f.label("displayDateBlack")->text(), PreviewCreatedDate::longLine(s_now));
    QVERIFY(f.label("theCreatedDisplay")->text().isEmpty());
    QVERIFY(f.line("theCategoryDisplay")->text().isEmpty());
    QVERIFY(f.widget("theFlaggedCanvas")->isHidden() && f.widget("theEncryptedCanvas")->isHidden());
    QVERIFY(f.notes()->toPlainText().isEmpty());
    QVERIFY(f.notes()->isReadOnly());
    QCOMPARE(f.notes()->palette().color(QPalette::Base), QColor(222, 222, 222));
    QVERIFY(onlyTheSeed(f));
    QCOMPARE(f.notes()->textCursor().position(), 0);
    QVERIFY(f.label("previewPanePath")->text().isEmpty());
    QVERIFY(!f.main->shownNote()->CurrentNoteItem);
}

// Clears through the window's preview interface instead of calling the pane directly, and expects
// the same empty state.
void TestPreviewPane::clearingForgetsTheNote()
{
    Fixture f;
    QVERIFY(f.pane->ShowNote(f.styledNote(false)));
    f.main->shownNote()->isNoteDirty = true;
    f.main->preview().clearToNoNote();
    QVERIFY(f.label("previewPanePath")->text().isEmpty());
    QVERIFY(f.label("theKeyword")->text().isEmpty());
    QVERIFY(f.label("theDateCreated")->text().isEmpty());
    QVERIFY(f.label("displayDateBlack")->text().isEmpty());
    QVERIFY(f.notes()->toPlainText().isEmpty() && f.notes()->isReadOnly());
    QVERIFY(onlyTheSeed(f));
    QVERIFY(!f.radio(1)->isChecked() && !f.radio(1)->isEnabled());
    QVERIFY(!f.main->shownNote()->CurrentNoteItem);
    QVERIFY(!f.main->shownNote()->isNoteDirty); // the edits were flushed first
}

// Checks the numbered modes one after another on the same state, so the order of the calls is part
// of the test.
void TestPreviewPane::currentGlobals()
{
    Fixture f;
    QVERIFY(f.pane->ShowNote(f.styledNote(false)));
    ShownNoteState& shown = *f.main->shownNote();
    // A copy, so changing its path does not alter the record the pane holds.
    NoteItem saved = *shown.CurrentNoteItem;
    saved.Path = QStringLiteral(":Garden:Summer:Summer.Quillmo");
    // Mode 1 takes over the path of the given record but leaves the controls alone, so label and
    // state differ until the note is shown again.
    f.pane->ManageCurrentGlobals(1, &saved);
    QCOMPARE(shown.CurrentFilePath, saved.Path);
    QCOMPARE(f.label("previewPanePath")->text(), s_styledPath); // until shown again
    // Modes 0 and 2 with no record must leave the path set by mode 1 as it is.
    f.pane->ManageCurrentGlobals(0, nullptr);
    f.pane->ManageCurrentGlobals(2, nullptr);
    QCOMPARE(shown.CurrentFilePath, saved.Path);
    shown.isNoteDirty = true;
    shown.ModFieldNames = QStringList { QStringLiteral("theNotes") };
    // Mode -1 drops the path, the record and the changed field names and empties the path label.
    // The dirty flag is not part of that and must stay true.
    f.pane->ManageCurrentGlobals(-1, nullptr);
    QVERIFY(shown.CurrentFilePath.isEmpty() && !shown.CurrentNoteItem && shown.ModFieldNames.isEmpty());
    QVERIFY(f.label("previewPanePath")->text().isEmpty());
    QVERIFY(shown.isNoteDirty);
}

// Checks the layout arithmetic for opening, moving a border and folding, relative to the top of
// the Attachments canvas.
void TestPreviewPane::sectionsFoldAndOpen()
{
    Fixture f;
    const int attTop = f.place("AttCanvas").top();
    QCOMPARE(attTop, 113);

    // First opening: 100 px.
    f.click("AttDisclosure");
    // The knob sits directly under the canvas, so its top equals the canvas top plus the height:
    // 113 + 100 = 213.
    QCOMPARE(f.place("KnobCanvasAttNotes").top(), attTop + 100);
    QCOMPARE(f.place("AttCanvas").height(), 100);
    QVERIFY(f.widget("KnobCanvasAttNotes")->isVisibleTo(f.main.get()));
    QVERIFY(f.attachments()->isVisibleTo(f.main.get()));

    // A border 40 px below the canvas top is refused, 41 accepted.
    f.pane->HandlePreviewPaneControls(QStringLiteral("KnobCanvasAttNotes"), false, attTop + 40);
    QCOMPARE(f.place("KnobCanvasAttNotes").top(), attTop + 100);
    f.pane->HandlePreviewPaneControls(QStringLiteral("KnobCanvasAttNotes"), false, attTop + 41);
    QCOMPARE(f.place("KnobCanvasAttNotes").top(), attTop + 41);
    // The 8 px knob lies between the two canvases: 41 + 8 = 49.
    QCOMPARE(f.place("NotesCanvas").top(), attTop + 49);

    // Folded To-Dos: 18 px on the bottom bar.
    QCOMPARE(f.place("TodoCanvas"), QRect(0, s_pane.bottom() + 1 - 18, 304, 18));

    // All folded: headers 26 px apart, nothing below them.
    f.click("AttDisclosure");
    f.click("NotesDisclosure");
    QCOMPARE(f.place("AttDisclosure").top(), attTop);
    // A folded section takes its 18 px header and an 8 px gap, so the next one starts 26 px lower
    // and the third 52.
    QCOMPARE(f.place("NotesDisclosure").top(), attTop + 26);
    QCOMPARE(f.place("ToDoDisclosure").top(), attTop + 52);
    QVERIFY(!f.notes()->isVisibleTo(f.main.get()));
    QVERIFY(f.place("NotesCanvas").height() >= 0);
}

// A click on a label must act like one on its triangle, and must be ignored as long as the
// triangle is disabled.
void TestPreviewPane::labelClickFoldsItsSection()
{
    Fixture f;
    // Before the first note the To-Dos header takes no click.
    QTest::mouseClick(f.widget("ToDoLabelBlack"), Qt::LeftButton, {}, QPoint(10, 5));
    QVERIFY(!f.triangle("ToDoDisclosure")->isChecked());

    // Notes starts open and Attachments folded, so the same kind of click closes the one and opens
    // the other.
    QTest::mouseClick(f.widget("NotesLabelBlack"), Qt::LeftButton, {}, QPoint(10, 5));
    QVERIFY(!f.triangle("NotesDisclosure")->isChecked());
    QTest::mouseClick(f.widget("AttLabelBlack"), Qt::LeftButton, {}, QPoint(10, 5));
    QVERIFY(f.triangle("AttDisclosure")->isChecked());
    QCOMPARE(f.place("AttCanvas").height(), 100);

    // Showing a note is what enables the To-Dos header, so the click ignored above now opens the
    // section.
    QVERIFY(f.pane->ShowNote(f.styledNote(false)));
    QTest::mouseClick(f.widget("ToDoLabelBlack"), Qt::LeftButton, {}, QPoint(10, 5));
    QVERIFY(f.triangle("ToDoDisclosure")->isChecked());
    QVERIFY(f.widget("ToDoListBox")->isVisibleTo(f.main.get()));
    QCOMPARE(f.find<QTreeView>("ToDoListBox")->model()->rowCount(), 0); // to-dos come later
}

// Follows one drag from press to release. The distance between the knob's top and the grabbed
// point must be kept, or the knob would jump at the first move.
void TestPreviewPane::knobDragAsksForTheGrabbedPoint()
{
    Fixture f;
    f.click("AttDisclosure");
    f.pane->HandlePreviewPaneControls(QStringLiteral("KnobCanvasAttNotes"), false, 200);
    QWidget* knob = f.widget("KnobCanvasAttNotes");
    QCOMPARE(f.place("KnobCanvasAttNotes").top(), 200);
    // Created after the direct layout call above, so the count covers the drag alone.
    QSignalSpy asked(f.pane, &PreviewPane::layoutAsked);

    mouse(knob, QEvent::MouseButtonPress, QPoint(20, 3), Qt::LeftButton);
    QVERIFY(f.main->state().MouseDownByUser);
    // The row where the knob was grabbed, kept for the whole drag and subtracted from later
    // pointer positions.
    QCOMPARE(f.main->state().y_offset, 3);
    QCOMPARE(knob->cursor().shape(), Qt::ClosedHandCursor);

    // The pointer on the knob's topmost row makes no call.
    mouse(knob, QEvent::MouseMove, QPoint(20, 0), Qt::LeftButton);
    QCOMPARE(asked.count(), 0);
    // Window y 250 while the knob is at 200.
    mouse(knob, QEvent::MouseMove, QPoint(20, 50), Qt::LeftButton);
    QCOMPARE(asked.count(), 1);
    // The pointer is at 200 + 50 = 250 in the window; less the 3 px grab offset, the border asked
    // for is 247.
    QCOMPARE(asked.first(), (QVariantList { QStringLiteral("KnobCanvasAttNotes"), false, 247 }));
    QCOMPARE(f.place("KnobCanvasAttNotes").top(), 247);

    mouse(knob, QEvent::MouseButtonRelease, QPoint(20, 3), Qt::NoButton);
    QVERIFY(!f.main->state().MouseDownByUser);
    QCOMPARE(knob->cursor().shape(), Qt::OpenHandCursor);
}

// The pointer must be more than 100 px below the top of the To-Dos canvas and more than 50 px
// above its bottom. The steps test the last refused and first accepted position at both ends.
void TestPreviewPane::toDoKnobCallsOnlyWellInside()
{
    Fixture f;
    QVERIFY(f.pane->ShowNote(f.styledNote(false)));
    f.click("ToDoDisclosure");
    QWidget* knob = f.widget("KnobCanvasToDoElements");
    QVERIFY(knob->isVisibleTo(f.main.get()));
    // Measured once before the drag; the four pointer positions are counted from this rectangle.
    const QRect canvas = f.place("TodoCanvas");
    QSignalSpy asked(f.pane, &PreviewPane::layoutAsked);
    mouse(knob, QEvent::MouseButtonPress, QPoint(20, 4), Qt::LeftButton);

    struct Step
    {
        int pointerY;
        bool calls;
    };
    const Step steps[] = {
        { canvas.top() + 100, false },
        { canvas.top() + 101, true },
        { canvas.top() + canvas.height() - 51, true },
        { canvas.top() + canvas.height() - 50, false },
    };
    for (const Step& step : steps) {
        const int before = int(asked.count());
        // Read afresh for each step, because an accepted step moves the knob and the event's
        // position is relative to it.
        const int knobTop = f.place("KnobCanvasToDoElements").top();
        mouse(knob, QEvent::MouseMove, QPoint(20, step.pointerY - knobTop), Qt::LeftButton);
        // The difference from the count before the step shows whether this very move asked for a
        // layout.
        QCOMPARE(asked.count() - before, step.calls ? 1 : 0);
        if (step.calls) {
            // The third signal argument is the border asked for: the pointer less the 4 px at
            // which the knob was grabbed.
            QCOMPARE(asked.last().at(2).toInt(), step.pointerY - 4);
            QCOMPARE(f.place("KnobCanvasToDoElements").top(), step.pointerY - 4);
        }
    }
    mouse(knob, QEvent::MouseButtonRelease, QPoint(20, 4), Qt::NoButton);
}

void TestPreviewPane::knobPaintsItsRows()
{
    Fixture f;
    f.click("AttDisclosure");
    QWidget* knob = f.widget("KnobCanvasAttNotes");
    QCOMPARE(knob->height(), 8);
    // grab() renders the widget into a pixmap, so the colours can be read without showing the
    // window.
    const QImage image = knob->grab().toImage();
    const int dpr = int(image.devicePixelRatio());
    // The image is in device pixels while y counts logical rows: at a ratio of 2, row 3 is read at
    // pixel row 6.
    const auto row = [&](int y) { return QColor(image.pixel(0, y * dpr)).name(); };
    QCOMPARE(row(0), QStringLiteral("#8c8c8c"));
    QCOMPARE(row(2), QStringLiteral("#fcfcfc"));
    QCOMPARE(row(3), QStringLiteral("#f5f5f5"));
    QCOMPARE(row(6), QStringLiteral("#e0e0e0"));
    QCOMPARE(row(7), QStringLiteral("#555555"));
}

// Writes two pictures next to the test program for looking at. Nothing compares them; the test
// fails only if the window does not appear, the note is not shown, To-Dos is open or a file cannot
// be saved.
void TestPreviewPane::screenshots()
{
    Fixture f;
    f.main->show();
    // Waits until the window system has exposed the window, so the picture is taken of a window
    // that is really up.
    QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
    const QString dir = QCoreApplication::applicationDirPath();
    QVERIFY(f.main->grab().save(dir + QStringLiteral("/previewpane-nonote.png")));

    QVERIFY(f.pane->ShowNote(f.styledNote(true)));
    f.click("AttDisclosure");
    QVERIFY(!f.triangle("ToDoDisclosure")->isChecked());
    QVERIFY(f.main->grab().save(dir + QStringLiteral("/previewpane-note.png")));
}

// Supplies main() with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in a source file rather than a header.
QTEST_MAIN(TestPreviewPane)
#include "tst_previewpane.moc"
