/*
 * Runs a print from the options dialog to the finished pages. PrintNote() settles pending edits,
 * takes the user's choices, gathers notes from the index or the browser's rows, opens the
 * encrypted ones, asks for a printer and passes the result to the to-do or the note printer. Mode
 * 1 selects the to-do list throughout. Notes that cannot be opened are counted in m_leftOut while
 * files are read, and openEncrypted() adds its own to that count. What was printed is recorded in
 * m_lastRun.
 */
#include "gui/mainwin/MainWindowPrint.h"

#include "core/app/DialogSeam.h"
#include "core/browser/DetailsColumn.h"
#include "core/index/IndexQuery.h"
#include "core/output/PrintReport.h"
#include "core/output/ToDoPrintAssembly.h"
#include "core/security/NoteCipher.h"
#include "core/notebook/NoteBook.h"
#include "gui/app/App.h"
#include "gui/app/PageSetupDialogs.h"
#include "gui/app/PrintDialogs.h"
#include "gui/app/QtPageSetupDialogs.h"
#include "gui/app/SelectedRows.h"
#include "gui/app/WaitPointer.h"
#include "gui/browser/DetailsRows.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/output/NoteReportPrinter.h"
#include "gui/output/PrintJob.h"
#include "gui/output/PrintOptions.h"
#include "gui/output/ToDoListPrinter.h"
#include "gui/ui/controls/QuillmarControls.h"

#include <QDate>
#include <QPrinter>
#include <QTreeView>

#include <memory>

MainWindowPrint::MainWindowPrint(MainWindow& window, App& app)
    : m_window(window)
    , m_app(app)
{
}

bool MainWindowPrint::handles(MenuCommand command) const
{
    return command == MenuCommand::FilePrint || command == MenuCommand::FilePageSetup;
}

bool MainWindowPrint::answers(MenuCommand command) const
{
    return handles(command);
}

bool MainWindowPrint::run(MenuCommand command)
{
    switch (command) {
    case MenuCommand::FilePrint:
        // The menu command hands over no note, which sends PrintNote() to the browser for them.
        PrintNote(std::nullopt);
        return true;
    case MenuCommand::FilePageSetup:
        _FilePageSetup_Action();
        return true;
    default:
        return false;
    }
}

QString MainWindowPrint::nothingToPrintMessage()
{
    return tr("There is nothing to print. Select the notes to print first.");
}

QString MainWindowPrint::lockedNotesMessage(int count)
{
    return tr("%n encrypted note(s) left out: unlock the notes to print them.", nullptr, count);
}

void MainWindowPrint::notice(const QString& message)
{
    NoticeRequest request;
    request.message = message;
    request.icon = DialogIcon::Caution;
    m_app.dialogs().showNotice(request);
}

void MainWindowPrint::_FilePageSetup_Action()
{
    QString& pageSetup = m_window.state().PageSetup;
    // The reference points into the window's state, so a confirmed setup is kept for later prints,
    // while a cancelled dialog leaves the former one.
    if (const std::optional<QString> confirmed = m_app.pageSetupDialogs().showPageSetup(pageSetup)) {
        pageSetup = *confirmed;
    }
}

void MainWindowPrint::readInto(QList<NoteItem>& notes, QStringList& taken, const QString& path)
{
    if (path.isEmpty() || taken.contains(path, Qt::CaseInsensitive)) {
        return;
    }
    // Recorded before the read, so a path that fails is not tried, or counted as left out, a
    // second time. The comparison ignores case.
    taken.append(path);
    BrowserPane* browser = m_window.browserPane();
    if (!browser) {
        return;
    }
    // An unreadable file has been reported by the reader; the rest print.
    // An encrypted note is opened or left out, never printed sealed.
    NoteRead::Mode mode;
    mode.opened = true;
    NoteRead::Outcome read = browser->readNote(path, mode);
    if (read.note) {
        notes.append(std::move(*read.note));
    } else if (read.result == NoteRead::Result::NotOpened) {
        ++m_leftOut;
    }
}

// Collects in order of preference: the index query when all to-dos are wanted, then the browser's
// rows if that gave nothing and no note was passed, and last the passed note itself. The taken
// list spans the steps, so a path enters once.
QList<NoteItem>
MainWindowPrint::gather(const std::optional<NoteItem>& note, int mode, bool printAll, bool includeClosed)
{
    QList<NoteItem> notes;
    QStringList taken;
    const QuillmarControls* strip = m_window.controls().TopControls;
    BrowserPane* browser = m_window.browserPane();
    if (mode == 1 && printAll && browser && browser->thisIndex()) {
        IndexQuery::Request request;
        request.category = QStringLiteral("All");
        request.title = QStringLiteral("All");
        // The query ignores the browser's category and title but still follows the strip's status
        // and flag settings.
        request.status = strip->GetStatus();
        request.flaggedOnly = strip->GetFlagState();
        request.toDoCode = includeClosed ? QStringLiteral("3") : QStringLiteral("1");
        for (const dObjectPtr& entry : IndexQuery::QryIndex(*browser->thisIndex(), request).dItemList) {
            readInto(notes, taken, entry->Path);
        }
    }
    if (!note && notes.isEmpty() && browser) {
        const QTreeView* details = browser->detailsTable();
        const DetailsRows& rows = browser->detailsRows();
        const QList<int> selected = GetSelectedRowNumbers(details);
        // With rows 2 and 4 selected out of 0 to 5, mode 0 takes 2 and 4, mode 1 without printAll
        // takes 2 to 5, and mode 1 with printAll takes 2 and 4. With nothing selected the first
        // two take every row and the last takes none.
        const bool takeSelectedOnly = mode == 1 && printAll;
        const bool takeFromStart = !takeSelectedOnly && mode == 1;
        int start = 0;
        bool takeAll = false;
        if (!takeSelectedOnly) {
            if (selected.isEmpty()) {
                takeAll = true;
            } else {
                // The loop begins at this row, so the selection must list its lowest row first; a
                // selected row above it would be passed over.
                start = selected.first();
            }
        }
        for (int row = start; row < rows.rowTotal(); ++row) {
            const QString path = rows.cellText(row, int(DetailsColumn::Path));
            // The to-do view's group rows carry no path and are never taken.
            if (path.isEmpty()) {
                continue;
            }
            if (takeAll || takeFromStart || selected.contains(row)) {
                readInto(notes, taken, path);
            }
        }
    }
    // A note the index query has already taken enters once.
    if (note && (note->Path.isEmpty() || !taken.contains(note->Path, Qt::CaseInsensitive))) {
        notes.append(*note);
    }
    return notes;
}

// Removes the notes whose fields cannot be opened and returns how many are missing in all. Two
// left out while reading and one removed here give 3.
int MainWindowPrint::openEncrypted(QList<NoteItem>& notes)
{
    // Taking the count also sets it back to zero, so it cannot be reported twice.
    int leftOut = std::exchange(m_leftOut, 0);
    for (auto it = notes.begin(); it != notes.end();) {
        SecurityError error;
        if (NoteBook::openFields(*it, &m_app.noteCipher(), &error)) {
            ++it;
            continue;
        }
        ++leftOut;
        // erase() returns the iterator to the following note, so this branch must not advance it
        // as well.
        it = notes.erase(it);
    }
    return leftOut;
}

void MainWindowPrint::PrintNote(const std::optional<NoteItem>& note, const QString& pageSetup)
{
    // Cleared before anything can return, so a cancelled print does not leave the record of the
    // one before.
    m_lastRun = {};
    // A note window hands over the note it shows; the main window prints the
    // notes' files, so an edit the preview still holds is asked about first,
    // as leaving the note asks: what prints is what the preview shows.
    if (!note && !m_window.settlePreviewEdits()) {
        return;
    }
    MainWindowState& state = m_window.state();
    const bool toDoView = m_window.controls().TopControls->GetToDoState();
    BrowserPane* browser = m_window.browserPane();
    const int selectedRows = browser ? int(GetSelectedRowNumbers(browser->detailsTable()).size()) : 0;
    auto options
        = std::make_unique<PrintOptions>(state.PrintNote_LastSettings, m_app, m_app.FontList, toDoView, &m_window);
    options->preset(selectedRows, toDoView);
    if (!m_app.printDialogs().showOptions(*options) || options->HitCancel) {
        return;
    }
    // The choices are copied out while the dialog still exists; it is destroyed below, before the
    // notes are read.
    const PrintSettings chosen = options->chosen();
    const int mode = options->printMode();
    // Stored only after the dialog is accepted, and passed to the next one as its starting values.
    // Cancelling the printer dialog later does not undo this.
    state.PrintNote_LastSettings = chosen;
    options.reset();

    QList<NoteItem> notes;
    m_leftOut = 0;
    {
        // The inner block ends the wait pointer's life before a notice or the printer dialog comes
        // up.
        WaitPointer wait;
        notes = gather(note, mode, chosen.printAllToDos, chosen.includeClosedToDos);
        // Nothing gathered, nor left out: the note the preview shows.
        const QString shown = browser ? browser->shownPath() : QString();
        // The count is tested too: if the chosen notes were all left out, the shown note must not
        // be printed in their place.
        if (notes.isEmpty() && m_leftOut == 0 && !shown.isEmpty()) {
            QStringList taken;
            readInto(notes, taken, shown);
        }
    }
    if (const int leftOut = openEncrypted(notes)) {
        notice(lockedNotesMessage(leftOut));
    }
    // Only mode 0 stops on an empty list; a to-do list goes on with no notes.
    if (mode == 0 && notes.isEmpty()) {
        notice(nothingToPrintMessage());
        return;
    }
    // Recorded after opening and before the printer dialog, so the paths and texts are there even
    // if that dialog is cancelled.
    for (const NoteItem& n : notes) {
        m_lastRun.printedPaths.append(n.Path);
        m_lastRun.printedTexts.append(n.Note);
    }
    const auto grouping = PrintSettings::GroupBy(chosen.groupBy);
    QList<ToDoPrintEntry> entries;
    if (mode == 1) {
        entries = ToDoPrintAssembly::assemble(notes, m_window.controls().TopControls->GetStatus(), grouping);
        ToDoPrintAssembly::prepareForPage(entries, grouping, QDate::currentDate());
    }

    QPrinter printer;
    // A setup passed by the caller goes before the window's own. Text that yields no layout leaves
    // the printer's default.
    const QString setup = pageSetup.isEmpty() ? state.PageSetup : pageSetup;
    if (const std::optional<QPageLayout> layout = QtPageSetupDialogs::layoutFrom(setup)) {
        printer.setPageLayout(*layout);
    }
    if (!m_app.printDialogs().showPrinter(printer)) {
        return;
    }
    WaitPointer wait;
    // Made only after the printer dialog, since the job needs the printer as the user set it. From
    // here the function returns without asking anything more.
    PrintJob job(printer, m_app.DefaultPrintMarginLeft, m_app.DefaultPrintMarginTop);
    if (!job.isActive()) {
        notice(tr("The printer could not start printing."));
        return;
    }
    const QLocale locale = QLocale::system();
    if (mode == 1) {
        // Read once, so the date and the time in the footer belong to the same moment even around
        // midnight.
        const QDateTime now = QDateTime::currentDateTime();
        const QString footer = tr("To-Do List for %1 %2")
                                   .arg(locale.toString(now.date(), QLocale::LongFormat),
                                        locale.toString(now.time(), QLocale::LongFormat));
        const ToDoPageLayout::Result layout = ToDoListPrinter::print(
            job, entries, chosen.includeClosedToDos, footer, chosen.toDoFont, chosen.toDoSize.toInt());
        m_lastRun.sheets = layout.sheets;
        m_lastRun.pagesLaidOut = layout.pagesLaidOut;
        return;
    }
    PrintReport::Options report;
    report.toDoOption = chosen.toDoOption;
    report.includeAttachments = chosen.includeAttachments;
    report.font = m_app.DefaultNoteFont;
    // A size of zero or less counts as not set: 0 gives 12, while 10 stays 10.
    report.size = m_app.DefaultNoteFontSize > 0 ? m_app.DefaultNoteFontSize : 12;
    report.locale = locale;
    const NoteReportPrinter::Outcome outcome = NoteReportPrinter::print(job, notes, chosen.breakForMulti, report);
    m_lastRun.sheets = outcome.sheets;
    m_lastRun.notesComposed = outcome.notesComposed;
}
