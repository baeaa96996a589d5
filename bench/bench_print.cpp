// Measures printing to PDF files: the note report of 1,000 notes (target
// 10 s), a to-do list of 10,000 to-dos (target 5 s), and the to-do list's
// assembly and sort over the to-dos of 100,000 notes held in memory (a
// figure, no target). The notes are made here; nothing is read from disk.
//
//   QT_QPA_PLATFORM=offscreen bench_print [--notes=1000] [--todos=10000] [--gather=100000]
#include "BenchOutput.h"
#include "core/output/PrintReport.h"
#include "core/output/ToDoPrintAssembly.h"
#include "gui/output/NoteReportPrinter.h"
#include "gui/output/PrintJob.h"
#include "gui/output/ToDoListPrinter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>

namespace {

using BenchOutput::option;
using BenchOutput::out;

NoteItem note(int i, int toDos)
{
    NoteItem n;
    n.Category = QStringLiteral("Category %1").arg(i % 40);
    n.Title = QStringLiteral("Title %1").arg(i % 300);
    n.Status = i % 3;
    n.CreationDateNum = QStringLiteral("2008-03-07 14:05:09");
    QStringList lines;
    for (int l = 0; l < 12; ++l) {
        lines.append(QStringLiteral("Line %1 of note %2, with a few words to wrap on the page.").arg(l).arg(i));
    }
    n.Note = lines.join(QLatin1Char('\r'));
    n.StyleString = QStringLiteral("#000000,Sans,12,0,0,0,0,20;#FF0000,Sans,14,1,0,0,20,30");
    for (int t = 0; t < toDos; ++t) {
        ToDoObject toDo;
        toDo.todoText = QStringLiteral("To-do %1 of note %2").arg(t).arg(i);
        // Status and priority both turn on (i + t) % 4, so the to-dos with status set are exactly
        // the "High" ones.
        toDo.status = (i + t) % 4 == 0;
        // Odd t get a date and even t an empty one, so a list ordered by due date meets both. The
        // day stays within 1 to 28 and so exists in every month: i = 30, t = 3 gives 4/3/2008.
        toDo.dueDate = (t % 2) ? QStringLiteral("%1/%2/2008").arg(1 + t % 12).arg(1 + i % 28) : QString();
        toDo.priority = QStringList { "High", "Medium", "Low", "-" }.at((i + t) % 4);
        n.ToDos.append(toDo);
    }
    return n;
}

// Call this before a PrintJob is made on the printer: QPrinter does not change its format or file
// name while it is printing.
void toPdf(QPrinter& printer, const QString& file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int noteCount = option(args, QStringLiteral("notes"), 1000);
    const int toDoCount = option(args, QStringLiteral("todos"), 10000);
    const int gatherCount = option(args, QStringLiteral("gather"), 100000);
    // Removes its folder when main returns, and the PDFs with it; the printers are declared later
    // and so are destroyed first.
    QTemporaryDir dir;

    QList<NoteItem> notes;
    for (int i = 0; i < noteCount; ++i) {
        notes.append(note(i, 3));
    }
    PrintReport::Options options;
    options.font = QStringLiteral("Sans");
    options.locale = QLocale::c();
    QPrinter reportPrinter;
    toPdf(reportPrinter, dir.filePath(QStringLiteral("report.pdf")));
    QElapsedTimer timer;
    timer.start();
    NoteReportPrinter::Outcome report;
    {
        // The block destroys the job before the clock is read, so the work of its destructor
        // counts in reportMs.
        PrintJob job(reportPrinter);
        report = NoteReportPrinter::print(job, notes, true, options);
    }
    const double reportMs = timer.nsecsElapsed() / 1e6;

    QList<NoteItem> toDoNotes;
    for (int i = 0; i < toDoCount / 10; ++i) {
        toDoNotes.append(note(i, 10));
    }
    QPrinter listPrinter;
    toPdf(listPrinter, dir.filePath(QStringLiteral("todos.pdf")));
    timer.restart();
    ToDoPageLayout::Result list;
    {
        // The clock is already running, so listMs covers assembling and preparing the entries as
        // well as printing them.
        QList<ToDoPrintEntry> entries = ToDoPrintAssembly::assemble(toDoNotes, 3, PrintSettings::ByDueDate);
        // A fixed day instead of today's keeps the result the same whenever the benchmark runs.
        ToDoPrintAssembly::prepareForPage(entries, PrintSettings::ByDueDate, QDate(2008, 3, 7));
        PrintJob job(listPrinter);
        list = ToDoListPrinter::print(job, entries, true, QStringLiteral("To-Do List for today"), QString(), 12);
    }
    const double listMs = timer.nsecsElapsed() / 1e6;

    QList<NoteItem> many;
    for (int i = 0; i < gatherCount; ++i) {
        many.append(note(i, 2));
    }
    timer.restart();
    QList<ToDoPrintEntry> gathered = ToDoPrintAssembly::assemble(many, 3, PrintSettings::ByNote);
    ToDoPrintAssembly::prepareForPage(gathered, PrintSettings::ByNote, QDate(2008, 3, 7));
    const double gatherMs = timer.nsecsElapsed() / 1e6;

    out() << "| print | size | sheets | ms | target ms |\n|---|---|---|---|---|\n";
    out() << "| note report to PDF | " << noteCount << " notes | " << report.sheets << " | " << qRound(reportMs)
          << " | 10000 |\n";
    out() << "| to-do list to PDF | " << toDoNotes.size() * 10 << " to-dos | " << list.sheets << " | " << qRound(listMs)
          << " | 5000 |\n";
    out() << "| to-do assembly and sort | " << gatherCount << " notes, " << gathered.size() << " to-dos | - | "
          << qRound(gatherMs) << " | - |\n";
    out().flush();
    // The unrounded times are compared, so 10000.4 ms shows as 10000 and still misses the target.
    // The sheet counts keep a print that produced no page from passing as a fast one. The limits
    // stay the same when the options change the sizes, and gatherMs has no say in the exit code.
    const bool met = reportMs <= 10000 && listMs <= 5000 && report.sheets > 0 && list.sheets > 0;
    return met ? 0 : 1;
}
