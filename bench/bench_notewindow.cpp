// Measures note windows on a corpus made by bench_corpus (use a copy; only
// its index file is read): the index is loaded as at start-up, then
//  - open: a 20 KB styled note with ten attachments (files in a scratch
//    folder) from a new window to the window shown and laid out, with the
//    keyword rows of the loaded index and the header's category and title
//    lists filled from it;
//  - keywords: the index's keyword list rebuilt, as each opening starts it
//    once the window shows;
//  - key: one letter typed into a 200 KB note, with the dirty check it runs;
//  - find next: one in-note find step in a 2 MB note, matches 100 KB apart;
//  - contextual menu: the note text's menu built over that note with a
//    selection;
//  - calendar sheet: from the press to the "Date/Time" sheet shown over a
//    note window, laid out on a handed-over date;
//  - date digit: one digit typed into the segmented date field;
//  - the pane's due date: a digit typed into it with one of 1,000 to-dos
//    selected (the row written; the re-sort waits for a pause), and the arrow pressed until
//    the calendar sheet shows;
//  - to-do pane: a note's 1,000 to-dos filled into a shown pane, re-sorted
//    by their text and filtered to the open ones and back.
// Prints a Markdown table of medians beside their targets. Every opening is
// checked (ten rows listed, the text in place); a failed check or any dialog
// ends with exit code 1.
//
//   bench_notewindow <home folder> [--runs=N]
// (run with QT_QPA_PLATFORM=offscreen.)
#include "BenchEventLoop.h"
#include "BenchOutput.h"
#include "SilentDialogs.h"
#include "core/app/WindowThemeObject.h"
#include "core/index/IndexObject.h"
#include "core/loading/IndexLoadReader.h"
#include "core/loading/IndexUpkeep.h"
#include "core/model/NoteItem.h"
#include "core/notebook/NoteBook.h"
#include "core/rebuild/RebuildView.h"
#include "core/security/NoteCipher.h"
#include "core/storage/IndexFileName.h"
#include "core/ui/CancelToken.h"
#include "gui/app/App.h"
#include "gui/attachments/AttachmentListModel.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/FindInNote.h"
#include "gui/notewin/NoteTextMenu.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowToDos.h"
#include "gui/notewin/ToDoOpenOnlyProxy.h"
#include "gui/browser/ToDoListModel.h"
#include "core/todos/ToDoSortOrder.h"
#include "platform/desktop/FakeDesktopServices.h"
#include "support/StandInNoteWindowHost.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/controls/CalendarSheet.h"
#include "gui/ui/controls/DateEditField.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTextStream>
#include <QTextCursor>

#include <algorithm>
#include <memory>

namespace {

using BenchEventLoop::settle;

using BenchOutput::out;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

// About 20 KB of text in paragraphs, with a style run every few words.
NoteItem bigNote(const QString& docs)
{
    NoteItem note;
    note.Category = QStringLiteral("Work");
    note.Title = QStringLiteral("Budget");
    note.DisplayName = QStringLiteral("Budget for the year");
    note.Path = QStringLiteral(":Work:Budget:budget.Quillmo");
    note.CreationDateNum = QStringLiteral("2008-03-05 14:07:09");
    note.Status = 1;
    note.Keyword = QStringLiteral("money");
    QString text;
    QStringList runs;
    int paragraph = 0;
    while (text.size() < 20000) {
        const int start = int(text.size());
        const QString line = QStringLiteral("Paragraph %1: rent, heating, the car and the holidays, weighed once more.")
                                 .arg(++paragraph);
        text += line + QLatin1Char('\r');
        runs.append(QStringLiteral("#C00000,,14,1,0,0,%1,%2").arg(start).arg(9));
    }
    note.Note = text;
    note.StyleString = runs.join(QLatin1Char(';'));
    QStringList names;
    for (int i = 0; i < 10; ++i) {
        const QString name = QStringLiteral("file%1.pdf").arg(i);
        const QString stored = QStringLiteral("Work:Budget:Attachments:") + name;
        QDir().mkpath(docs + QStringLiteral("/Work/Budget/Attachments"));
        QFile file(docs + QStringLiteral("/Work/Budget/Attachments/") + name);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("attachment");
        }
        names.append(name);
        note.AttachmentPaths.append(stored);
        note.AttachmentPathKinds.append(QStringLiteral("0"));
        note.AttachmentFlags.append(QString());
    }
    note.AttachmentNames = names.join(QLatin1Char(':'));
    return note;
}

// The benchmark never rebuilds the index.
class NoRebuild : public RebuildView
{
public:
    void showRebuildProgress(std::shared_ptr<CancelToken>) override { }
    void UpdateProgressBar(const QString&, const QString&, int, int) override { }
    void PopulateInitialState() override { }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: bench_notewindow <home folder> [--runs=N]\n";
        return 2;
    }
    const QString home = args.at(1);
    int runs = 20;
    for (const QString& arg : args) {
        if (arg.startsWith(QStringLiteral("--runs="))) {
            runs = std::max(1, arg.mid(7).toInt());
        }
    }

    const QString docs = home + QStringLiteral("/Quillmar Documents");
    const IndexLoadReader::Outcome outcome
        = IndexLoadReader::read(QDir(home).filePath(indexFileName()), docs, std::make_shared<const CancelToken>());
    NoteCipher cipher;
    IndexObject index(&cipher);
    index.Initialize();
    QStringList errors;
    for (const QList<NoteItem>& batch : outcome.batches) {
        index.IndexNotes(batch, &errors);
    }
    if (outcome.rebuildNeeded || !errors.isEmpty()) {
        QTextStream(stderr) << "index load failed: " << errors.join(u' ') << '\n';
        return 1;
    }

    QTemporaryDir scratch;
    App app;
    app.setMenuBar(std::make_unique<MenuBar1>());
    WindowThemeObject::SetDefaultThemes(app);
    auto dialogs = std::make_unique<SilentDialogs>();
    SilentDialogs* silent = dialogs.get();
    app.setDialogs(std::move(dialogs));
    app.QuillmarFolderPath = scratch.path();
    app.QuillmarDocsPath = scratch.filePath(QStringLiteral("Quillmar Documents"));
    const NoteItem note = bigNote(app.QuillmarDocsPath);

    // The window reads the index's names through the note book, as it does
    // when the main window opens it.
    NoRebuild view;
    IndexUpkeep upkeep(app.noteStore(), app.dialogs(), view);
    upkeep.LoadIndexGlobal(std::shared_ptr<IndexObject>(std::shared_ptr<IndexObject>(), &index));
    NoteBook book(
        { app.noteStore(), upkeep, app, &cipher, [&app]() -> DialogSeam& { return app.dialogs(); }, {}, {}, {} });
    StandInNoteWindowHost windowHost;
    windowHost.book = &book;

    bool failed = false;
    QList<double> openMs;
    QList<double> keywordMs;
    QElapsedTimer clock;
    for (int run = 0; run < runs; ++run) {
        clock.start();
        auto* window = new NoteWindow(app, &windowHost);
        NoteWindow::OpenState open;
        open.keywordList = index.keywordList();
        window->Event_Open(open);
        const bool shown = window->ShowNote(note);
        window->show();
        settle();
        openMs.append(clock.nsecsElapsed() / 1e6);
        failed = failed || !shown || window->controls().AttListBox->attachments()->rowCount() != 10
            || !window->controls().theNotes->toPlainText().startsWith(QStringLiteral("Paragraph 1:"));

        clock.start();
        index.RebuildKeywordList();
        keywordMs.append(clock.nsecsElapsed() / 1e6);
        window->close();
        settle();
    }

    // One letter at a time at the end of a 200 KB note.
    NoteItem large = note;
    while (large.Note.size() < 200000) {
        large.Note += note.Note;
    }
    auto* window = new NoteWindow(app, &windowHost);
    NoteWindow::OpenState open;
    window->Event_Open(open);
    failed = failed || !window->ShowNote(large);
    window->show();
    settle();
    SpellCheckEditField* text = window->controls().theNotes;
    text->setFocus();
    QTextCursor end = text->textCursor();
    end.movePosition(QTextCursor::End);
    text->setTextCursor(end);
    QList<double> keyMs;
    for (int run = 0; run < runs; ++run) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        clock.start();
        QApplication::sendEvent(text, &press);
        QApplication::sendEvent(text, &release);
        keyMs.append(clock.nsecsElapsed() / 1e6);
    }
    failed = failed || !window->state().shown.isNoteDirty || !text->toPlainText().endsWith(QString(runs, u'a'));
    // Closed without the save question: the edits are the benchmark's own.
    window->state().shown.isNoteDirty = false;
    window->close();
    settle();
    // A 2 MB note: lines of filler with a match every 100 KB.
    QTextEdit bigText;
    {
        QString text;
        const QString line = QStringLiteral("Filler words of an ordinary long note line, nothing to find here.\n");
        while (text.size() < 2 * 1024 * 1024) {
            text += line;
            if (text.size() % (100 * 1024) < line.size()) {
                text += QStringLiteral("The Needle sits here.\n");
            }
        }
        bigText.setPlainText(text);
    }
    bigText.resize(600, 400);
    bigText.show();
    settle();
    FindInNote find(bigText);
    find.setBeeper([] {});
    QList<double> findMs;
    for (int run = 0; run < runs; ++run) {
        clock.start();
        find.find(QStringLiteral("needle"));
        findMs.append(clock.nsecsElapsed() / 1e6);
        failed = failed || bigText.textCursor().selectedText() != QStringLiteral("Needle");
    }
    find.end();

    FakeDesktopServices desktop;
    NoteTextMenu textMenu(bigText, desktop, app);
    QTextCursor selection = bigText.textCursor();
    selection.setPosition(1000);
    selection.setPosition(1040, QTextCursor::KeepAnchor);
    bigText.setTextCursor(selection);
    QList<double> menuMs;
    for (int run = 0; run < runs; ++run) {
        clock.start();
        std::unique_ptr<QMenu> menu(textMenu.BuildCMForNotes());
        menuMs.append(clock.nsecsElapsed() / 1e6);
        failed = failed || menu->actions().size() < 20;
    }
    // The calendar sheet over a note window, and typing into a date field.
    auto* host = new NoteWindow(app, &windowHost);
    NoteWindow::OpenState hostOpen;
    host->Event_Open(hostOpen);
    host->show();
    settle();
    QList<double> sheetMs;
    for (int run = 0; run < runs; ++run) {
        clock.start();
        DateTimeControl* sheet = CalendarSheet::openOver(host, QDateTime(QDate(2009, 3, 7), QTime(8, 0)));
        settle();
        sheetMs.append(clock.nsecsElapsed() / 1e6);
        auto* day = sheet->findChild<QWidget*>(QStringLiteral("w2d3"));
        failed = failed || !sheet->isVisible() || !day || !day->isVisible();
        sheet->reject();
        settle();
    }
    auto* dateField = new DateEditField(host);
    dateField->show();
    dateField->SetFieldFromDate(QDate(2009, 3, 7));
    QWidget* dateInner = dateField->DateField();
    dateInner->setFocus();
    QList<double> digitMs;
    for (int run = 0; run < runs; ++run) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
        clock.start();
        QApplication::sendEvent(dateInner, &press);
        QApplication::sendEvent(dateInner, &release);
        digitMs.append(clock.nsecsElapsed() / 1e6);
    }
    failed = failed || !dateField->text().startsWith(QStringLiteral("77/"));
    host->close();
    settle();

    // A note of 1,000 to-dos in a shown pane: every third done, the
    // priorities and due days mixed.
    NoteItem busy = note;
    busy.AttachmentPaths.clear();
    busy.AttachmentPathKinds.clear();
    busy.AttachmentFlags.clear();
    busy.AttachmentNames.clear();
    const QStringList priorities {
        QStringLiteral("-"), QStringLiteral("Low"), QStringLiteral("Medium"), QStringLiteral("High")
    };
    for (int i = 0; i < 1000; ++i) {
        ToDoObject item;
        item.todoText = QStringLiteral("To-do %1 of the busy note").arg((i * 7919) % 1000);
        item.status = i % 3 == 0;
        item.priority = priorities.at(i % 4);
        item.dueDate = i % 5 == 0 ? QString() : QStringLiteral("%1/%2/2009").arg(i % 12 + 1).arg(i % 28 + 1);
        busy.ToDos.append(item);
    }
    auto* pane = new NoteWindow(app, &windowHost);
    NoteWindow::OpenState paneOpen;
    pane->Event_Open(paneOpen);
    failed = failed || !pane->ShowNote(busy);
    pane->show();
    pane->ToggleToDo();
    settle();
    NoteWindowToDos& toDos = pane->toDos();
    QList<double> fillMs;
    QList<double> sortMs;
    QList<double> filterMs;
    for (int run = 0; run < runs; ++run) {
        NoteItem filled = busy;
        clock.start();
        toDos.fill(filled);
        fillMs.append(clock.nsecsElapsed() / 1e6);
        clock.start();
        toDos.model()->sortRows(ToDoSortOrder::TextOnly);
        sortMs.append(clock.nsecsElapsed() / 1e6);
        clock.start();
        toDos.shownRows()->applyFilter(true);
        const int open = toDos.shownRows()->rowCount();
        toDos.shownRows()->applyFilter(false);
        filterMs.append(clock.nsecsElapsed() / 1e6);
        failed = failed || toDos.rows().size() != 1000 || open != 666 || toDos.shownRows()->rowCount() != 1000;
    }
    // The pane's own due date with one of the 1,000 selected: a digit typed
    // into its year (the row written, the re-sort left for the pause, the note marked
    // changed) and a press on the arrow until the sheet shows.
    toDos.SelectToDoByString(QStringLiteral("To-do 7 of the busy note"));
    auto* paneDue = pane->findChild<DateEditField*>(QStringLiteral("ToDoDueDate"));
    QWidget* paneArrow = pane->findChild<QWidget*>(QStringLiteral("ToDoDueDateCalendarBtn"));
    paneDue->SetFieldFromDate(QDate(2009, 3, 7));
    QLineEdit* paneInner = paneDue->DateField();
    paneInner->setFocus();
    paneInner->setCursorPosition(8);
    settle();
    QList<double> paneDigitMs;
    for (int run = 0; run < runs; ++run) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
        clock.start();
        QApplication::sendEvent(paneInner, &press);
        QApplication::sendEvent(paneInner, &release);
        paneDigitMs.append(clock.nsecsElapsed() / 1e6);
    }
    failed = failed || !pane->state().shown.isNoteDirty;
    QList<double> paneSheetMs;
    for (int run = 0; run < runs; ++run) {
        const QPointF at(2, 5);
        QMouseEvent down(QEvent::MouseButtonPress, at, paneArrow->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        clock.start();
        QApplication::sendEvent(paneArrow, &down);
        settle();
        paneSheetMs.append(clock.nsecsElapsed() / 1e6);
        auto* sheet = pane->findChild<DateTimeControl*>();
        failed = failed || !sheet || !sheet->isVisible();
        if (sheet) {
            sheet->reject();
        }
        settle();
        // The closed sheet goes now, so that the next press finds only its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    pane->state().shown.isNoteDirty = false;
    pane->close();
    settle();
    failed = failed || !silent->notices.isEmpty();

    out() << "| step | median of " << runs << " | target |\n|---|---|---|\n";
    out() << "| open a 20 KB note with 10 attachments and the header lists, to shown (" << index.dList().size()
          << " notes) | " << QString::number(median(openMs), 'f', 1) << " ms | 100 ms |\n";
    out() << "| keyword list rebuilt (" << index.keywordList().size() << " keywords) | "
          << QString::number(median(keywordMs), 'f', 1) << " ms | 50 ms |\n";
    out() << "| a key in a " << large.Note.size() / 1000 << " KB note, with the dirty check | "
          << QString::number(median(keyMs), 'f', 2) << " ms | 5 ms |\n";
    out() << "| find next in a 2 MB note | " << QString::number(median(findMs), 'f', 1) << " ms | 50 ms |\n";
    out() << "| note text contextual menu built (2 MB note, a selection) | " << QString::number(median(menuMs), 'f', 1)
          << " ms | 30 ms |\n";
    out() << "| calendar sheet shown over a note window | " << QString::number(median(sheetMs), 'f', 1)
          << " ms | 50 ms |\n";
    out() << "| a digit typed into the date field | " << QString::number(median(digitMs), 'f', 3) << " ms | 2 ms |\n";
    out() << "| calendar sheet shown from the pane's arrow (1,000 to-dos) | "
          << QString::number(median(paneSheetMs), 'f', 1) << " ms | 50 ms |\n";
    out() << "| a digit typed into the pane's due date (1,000 to-dos) | "
          << QString::number(median(paneDigitMs), 'f', 3) << " ms | 2 ms |\n";
    out() << "| 1,000 to-dos filled into the pane | " << QString::number(median(fillMs), 'f', 1) << " ms | 20 ms |\n";
    out() << "| 1,000 to-dos re-sorted by text | " << QString::number(median(sortMs), 'f', 1) << " ms | 20 ms |\n";
    out() << "| 1,000 to-dos filtered to the open ones and back | " << QString::number(median(filterMs), 'f', 1)
          << " ms | 20 ms |\n";
    out().flush();
    if (failed) {
        QTextStream(stderr) << "a check failed or a dialog was shown\n";
        return 1;
    }
    return 0;
}
