// Measures the help as a user meets it: the "Quillmar Help" command until the
// home page is shown (the pages cut from the help text, the overview pages
// made, the help folder written, the window shown), and one search until its
// results page is shown. Users expect both at once: the targets are 100 ms.
// Prints one Markdown table of medians beside their targets; a failed check
// ends with exit code 1.
//
//   bench_help [--runs=N]
// (run with QT_QPA_PLATFORM=offscreen)
#include "BenchOutput.h"
#include "SilentDialogs.h"
#include "core/files/FileOps.h"
#include "gui/help/HelpWindow.h"
#include "gui/menus/HelpBar.h"
#include "platform/desktop/FakeDesktopServices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <algorithm>

namespace {

using BenchOutput::option;
using BenchOutput::out;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const int runs = option(application.arguments(), QStringLiteral("runs"), 15);
    QTemporaryDir home;
    FakeDesktopServices desktop;
    FileOps system;
    SilentDialogs dialogs;
    HelpBar bar;

    QList<double> opening;
    QList<double> searching;
    bool ok = true;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        auto* window = new HelpWindow(bar, desktop, dialogs, system, home.path(), QUrl());
        window->show();
        ok = ok && window->shownPage() == QLatin1String("Quillmar_help.html");
        opening.append(clock.nsecsElapsed() / 1e6);

        clock.restart();
        window->DoSearch(QStringLiteral("keyword"));
        ok = ok && window->shownPage() == QLatin1String("search_results.html")
            && window->findChild<QTextBrowser*>(QStringLiteral("htmlFld"))
                   ->toPlainText()
                   .contains(QLatin1String("How do I search by keyword?"));
        searching.append(clock.nsecsElapsed() / 1e6);
        window->close();
        delete window;
    }

    ok = ok && dialogs.notices.isEmpty();
    const double open = median(opening);
    const double search = median(searching);
    out() << "| help | median (ms) | target (ms) |\n|---|---:|---:|\n";
    out() << "| \"Quillmar Help\" to home page shown | " << QString::number(open, 'f', 1) << " | 100 |\n";
    out() << "| one search to results shown | " << QString::number(search, 'f', 1) << " | 100 |\n";
    out().flush();
    if (!ok) {
        out() << "a page was not shown\n";
    }
    return ok && open <= 100 && search <= 100 ? 0 : 1;
}
