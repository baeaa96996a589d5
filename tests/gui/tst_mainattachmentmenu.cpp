/*
 * Checks that toggling attachment flags in the main window's preview writes them to the note's
 * file at once, and that a failed save puts them back. init() builds a fresh Started for each run
 * of a test function, and cleanup() checks its scripted dialogs and destroys it. The toggle tests
 * select rows, call toggle() and then compare up to three views of the same flags: the list's
 * cells, the shown note's record and the file read back from disk. The right-click menu needs no
 * user, because a lambda put into menuExec picks the item.
 */
#include "core/attachments/AttachmentColumns.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notewin_base/SaveInteraction.h"
#include "gui/app/App.h"
#include "gui/attachments/AttachmentContextMenu.h"
#include "gui/attachments/AttachmentListModel.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowSaving.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/PreviewTextEditing.h"
#include "gui/menus/MenuBar1.h"
#include "support/AttachmentWindowsStart.h"
#include "support/FaultyFileOps.h"
#include "support/UnattendedDialogs.h"

#include <QAction>
#include <QMenu>
#include <QTest>

using namespace AttachmentColumns;

namespace {

// The preview shows Alpha with three attachments, a.txt, b.txt and c.txt.
struct Started : AttachmentWindowsStart
{
    bool start()
    {
        // The steps depend on each other: the files are attached to the note the preview shows, so
        // Alpha must be shown first. A false result from any step fails init().
        if (!AttachmentWindowsStart::start({ QStringLiteral("Alpha") })) {
            return false;
        }
        if (!main->previewPane()->showNoteAt(pathOf(QStringLiteral("Alpha")))) {
            return false;
        }
        for (const char* name : { "a.txt", "b.txt", "c.txt" }) {
            main->AttachFile(file(QLatin1String(name)), false, false);
        }
        // The note must be clean before a test begins. Otherwise a clean note after a toggle would
        // not show that the toggle itself was saved.
        return rows()->rowCount() == 3 && !main->shownNote()->isNoteDirty;
    }
    AttachmentListView* list() const { return main->controls().AttListBox; }
    AttachmentListModel* rows() const { return list()->attachments(); }
    AttachmentContextMenu* menus() const
    {
        return main->findChild<AttachmentContextMenu*>(QStringLiteral("AttachmentContextMenu"));
    }
    QStringList cells() const { return column(rows(), Flag); }
    QStringList recordFlags() const { return main->shownNote()->CurrentNoteItem->AttachmentFlags; }
    // The flags the note's file holds, one per attachment.
    QStringList fileFlags() const
    {
        // A dialogs object of its own keeps this read away from the scripted dialogs, whose
        // notices and answers the tests check.
        UnattendedDialogs quiet;
        const std::optional<NoteItem> note
            = NoteFileReader(app().QuillmarDocsPath, quiet).MakeNoteItemFromXML(pathOf(QStringLiteral("Alpha")));
        // A failed read gives "unread", which equals no expected list, so it can't pass for a note
        // without flags.
        QStringList flags = note ? note->AttachmentFlags : QStringList { "unread" };
        // The record may hold fewer flags than attachments: one flag "true" with three paths
        // becomes "true", "", "". The tests can then compare one entry per row.
        while (note && flags.size() < note->AttachmentPaths.size()) {
            flags.append(QString());
        }
        return flags;
    }
    QString nativePath() const
    {
        return app().QuillmarDocsPath + pathOf(QStringLiteral("Alpha")).replace(QLatin1Char(':'), QLatin1Char('/'));
    }
    // The toggle by the Edit menu's item, or by the list's right-click menu.
    bool toggle(const QString& via) const
    {
        if (via == QLatin1String("edit")) {
            // Enabling depends on the present selection, so it is refreshed before the item is
            // looked at.
            app().menuBar()->refreshEnabling();
            QAction* item = app().menuBar()->findItem(QStringLiteral("EditToggleAttachmentFlag"));
            if (!item || !item->isEnabled()) {
                return false;
            }
            item->trigger();
            return true;
        }
        bool chosen = false;
        // Returning the action counts as the user's choice, and returning null as closing the menu
        // without one. If the menu lacks the item, chosen stays false and toggle() reports
        // failure.
        menus()->menuExec = [&chosen](QMenu& menu, const QPoint&) -> QAction* {
            for (QAction* action : menu.actions()) {
                if (action->text() == QLatin1String("Toggle Attachment Flag")) {
                    chosen = true;
                    return action;
                }
            }
            return nullptr;
        };
        // A right-click on the list, as the user makes it.
        Q_EMIT list()->customContextMenuRequested(QPoint(5, 5));
        // The menu opens once the right-click's event has returned.
        if (!QTest::qWaitFor([this] { return !menus()->opening(); })) {
            return false;
        }
        menus()->menuExec = nullptr;
        return chosen;
    }
};

} // namespace

class TestMainAttachmentMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void listMenuItems();
    void toggleSavesAtOnce_data();
    void toggleSavesAtOnce();
    void failedSavePutsTheFlagsBack();
    void rowWithoutRecordEntryStays();

private:
    std::unique_ptr<Started> m_f;
};

void TestMainAttachmentMenu::init()
{
    // Qt Test calls init() before each data row as well, so flags set in the "Edit menu" row don't
    // carry over into "right-click".
    m_f = std::make_unique<Started>();
    QVERIFY(m_f->start());
}

void TestMainAttachmentMenu::cleanup()
{
    // This must come before the reset, which destroys the fixture. It fails a test whose queued
    // dialog answer was never asked for.
    QVERIFY(m_f->dialogs->allAnswersUsed());
    m_f.reset();
}

void TestMainAttachmentMenu::listMenuItems()
{
    QVERIFY(m_f->menus());
    QCOMPARE(m_f->menus()->AttCM(), m_f->main->controls().AttCM);
    select(m_f->list(), { 1 });
    m_f->list()->setCurrentIndex(m_f->rows()->index(1, 0));
    QStringList shown;
    // Records the captions, with "-" for a separator, and returns null so that listing the menu
    // runs no command.
    m_f->menus()->menuExec = [&shown](QMenu& menu, const QPoint&) -> QAction* {
        for (const QAction* action : menu.actions()) {
            shown.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return nullptr;
    };
    Q_EMIT m_f->list()->customContextMenuRequested(QPoint(5, 5));
    // The captions are filled in after the emit has returned, so the hook must stay in place until
    // this wait is over.
    QTRY_VERIFY(!m_f->menus()->opening());
    m_f->menus()->menuExec = nullptr;
    QVERIFY(shown.contains(QStringLiteral("Attach a File...")));
    QVERIFY(shown.contains(QStringLiteral("Show Attachments Folder")));
    QVERIFY(shown.contains(QStringLiteral("Save Attachment to...")));
    QVERIFY(shown.contains(QStringLiteral("Toggle Attachment Flag")));
    for (const char* name : { "FileSaveAttachment", "FileShowAttachmentFolder", "EditToggleAttachmentFlag" }) {
        m_f->app().menuBar()->refreshEnabling();
        // The name is the failure message too, so a failing run tells which of the three items was
        // disabled.
        QVERIFY2(m_f->app().menuBar()->findItem(QLatin1String(name))->isEnabled(), name);
    }
}

void TestMainAttachmentMenu::toggleSavesAtOnce_data()
{
    QTest::addColumn<QString>("via");
    // "edit" sends toggle() through the menu bar; with other text it takes the right-click menu.
    QTest::newRow("Edit menu") << "edit";
    QTest::newRow("right-click") << "list";
}

// Flagged, unflagged, flagged becomes the opposite, in the file at once.
void TestMainAttachmentMenu::toggleSavesAtOnce()
{
    QFETCH(QString, via);
    select(m_f->list(), { 0, 2 });
    QVERIFY(m_f->toggle(via));
    QCOMPARE(m_f->fileFlags(), (QStringList { "true", "", "true" }));
    // With all three rows selected, each flips by itself instead of taking one common value:
    // "true", "", "true" becomes "", "true", "".
    select(m_f->list(), { 0, 1, 2 });
    QVERIFY(m_f->toggle(via));
    const QStringList after { "", "true", "" };
    QCOMPARE(m_f->cells(), after);
    QCOMPARE(m_f->recordFlags(), after);
    QCOMPARE(m_f->fileFlags(), after);
    QVERIFY(!m_f->main->shownNote()->isNoteDirty);
    QVERIFY(m_f->dialogs->notices.isEmpty());
}

void TestMainAttachmentMenu::failedSavePutsTheFlagsBack()
{
    select(m_f->list(), { 1 });
    const QStringList recordBefore = m_f->recordFlags();
    const QString target = m_f->nativePath();
    {
        // The block ends the fault before the file is read back below.
        FaultyFileOps faults(*m_f->scratch.files);
        // Fails just a rename that concerns Alpha's file; other file operations go through.
        faults.failIf = [target](FaultyFileOps::Op op, const QString& path) {
            return op == FaultyFileOps::Op::Rename && FaultyFileOps::concerns(path, target);
        };
        // True here means that the item was enabled and triggered, not that the save succeeded.
        QVERIFY(m_f->toggle(QStringLiteral("edit")));
    }
    const QStringList none { "", "", "" };
    QCOMPARE(m_f->cells(), none);
    // The record is compared with its own earlier value, because recordFlags() is not padded to
    // one flag per attachment as fileFlags() is.
    QCOMPARE(m_f->recordFlags(), recordBefore);
    QCOMPARE(m_f->fileFlags(), none);
    QVERIFY(!m_f->dialogs->notices.isEmpty());
}

// A row the note's record has no entry for shows no flag the file lacks.
void TestMainAttachmentMenu::rowWithoutRecordEntryStays()
{
    QList<QStringList> rows = m_f->rows()->rows();
    // The fourth row is added to the list's model alone, with a name and a path but no flag. The
    // record still has three attachments, so row 3 has no entry there.
    rows.append({ QStringLiteral("d.txt"), QStringLiteral("/nowhere/d.txt") });
    m_f->rows()->setRows(rows);
    select(m_f->list(), { 3 });
    QVERIFY(m_f->toggle(QStringLiteral("edit")));
    QCOMPARE(m_f->cells().value(3), QString());
    // Still three entries: the extra row has not reached the file either.
    QCOMPARE(m_f->fileFlags(), (QStringList { "", "", "" }));
}

QTEST_MAIN(TestMainAttachmentMenu)
#include "tst_mainattachmentmenu.moc"
