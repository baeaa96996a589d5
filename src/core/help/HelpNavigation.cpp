/*
 * Turns locations, link reports and the Back, Forward and Home commands into steps for the window
 * to carry out. They all end in LoadPageWindow, which reduces a location to its page name, swaps
 * or sends out the names in the table, and records history. Back and Forward move names between
 * the two stacks themselves and so call it with noHistory.
 */
#include "core/help/HelpNavigation.h"

#include "core/help/HelpStore.h"

QString HelpNavigation::pageName(const QString& location)
{
    // Without a "/" lastIndexOf gives -1, so mid(0) keeps the whole name; a location that ends in
    // "/" gives an empty one.
    return location.mid(location.lastIndexOf(QLatin1Char('/')) + 1);
}

namespace {

struct OutsideName
{
    const char* name;
    const char* tail; // on the support address
    const char* own; // the help's overview of that part of the program
};

// clang-format off
const OutsideName s_outsideNames[] = {
    { "main_window_overview.html", "/quillmar_support.html/#main_window_definition", "ovr_working_w_notes.html" },
    { "control_bar_overview.html", "/quillmar_support.html/#main_window_definition", "ovr_searching_notes.html" },
    { "note_window_overview.html", "/quillmar_support.html/#note_window_definition", "ovr_working_w_notes.html" },
    { "address_book_overview.html", "/quillmar_support.html", "ovr_working_w_a_b.html" },
};
// clang-format on

const OutsideName* outsideName(const QString& pageName)
{
    for (const OutsideName& row : s_outsideNames) {
        if (pageName.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

std::optional<QString> HelpNavigation::outsideAddressTail(const QString& pageName)
{
    const OutsideName* row = outsideName(pageName);
    return row ? std::optional(QString::fromLatin1(row->tail)) : std::nullopt;
}

std::optional<QString> HelpNavigation::ownOverviewPage(const QString& pageName)
{
    const OutsideName* row = outsideName(pageName);
    return row ? std::optional(QString::fromLatin1(row->own)) : std::nullopt;
}

QUrl HelpNavigation::supportPage(const QUrl& address, const QString& tail)
{
    QString base = address.toString();
    // The tails in the table begin with "/", so each one at the end of the address has to go
    // first.
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    return QUrl(base + tail);
}

HelpNavigation::Step HelpNavigation::LoadPageWindow(const QString& location, bool noHistory)
{
    Step step;
    step.page = pageName(location);
    step.kind = Step::Kind::ShowPage;
    if (const OutsideName* outside = outsideName(step.page)) {
        if (supportAddressSet) {
            step.kind = Step::Kind::OpenBrowser;
            step.addressTail = QString::fromLatin1(outside->tail);
        } else {
            // Replaced before the history is written, so that the stack holds the page really
            // shown.
            step.page = QString::fromLatin1(outside->own);
        }
    }
    if (!step.page.isEmpty() && !noHistory
        && (HistoryStack.isEmpty() || HistoryStack.last().compare(step.page, Qt::CaseInsensitive) != 0)) {
        HistoryStack.append(step.page);
    }
    return step;
}

HelpNavigation::Step HelpNavigation::DocumentBegin(const QString& location)
{
    // LastURL changes only when a report is acted on. A report that arrives during the window's
    // own load must not reach the history.
    if (KillEvent || location.compare(LastURL, Qt::CaseInsensitive) == 0) {
        return {};
    }
    LastURL = location;
    return LoadPageWindow(location, false);
}

HelpNavigation::Step HelpNavigation::Back()
{
    // The last entry is the page on show, so it takes two to go back: from [A, B], B moves to
    // ForwardStack and A is shown. With a single entry that page is loaded again.
    if (HistoryStack.size() >= 2) {
        ForwardStack.append(HistoryStack.takeLast());
    }
    if (HistoryStack.isEmpty()) {
        return {};
    }
    return LoadPageWindow(HistoryStack.last(), true);
}

HelpNavigation::Step HelpNavigation::Forward()
{
    if (HistoryStack.isEmpty() || ForwardStack.isEmpty()) {
        return {};
    }
    // Put back on the history before loading, since the last entry must be the page on show.
    HistoryStack.append(ForwardStack.takeLast());
    return LoadPageWindow(HistoryStack.last(), true);
}

HelpNavigation::Step HelpNavigation::Home()
{
    return LoadPageWindow(HelpStore::homePage(), false);
}
