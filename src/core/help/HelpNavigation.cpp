#include "core/help/HelpNavigation.h"

#include "core/help/HelpStore.h"

QString HelpNavigation::pageName(const QString& location)
{
    return location.mid(location.lastIndexOf(QLatin1Char('/')) + 1);
}

std::optional<QString> HelpNavigation::outsideAddressTail(const QString& pageName)
{
    struct Row
    {
        const char* name;
        const char* tail;
    };
    // clang-format off
    static const Row rows[] = {
        { "main_window_overview.html", "/quillmar_support.html/#main_window_definition" },
        { "control_bar_overview.html", "/quillmar_support.html/#main_window_definition" },
        { "note_window_overview.html", "/quillmar_support.html/#note_window_definition" },
        { "address_book_overview.html", "/quillmar_support.html" },
    };
    // clang-format on
    for (const Row& row : rows) {
        if (pageName.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0) {
            return QString::fromLatin1(row.tail);
        }
    }
    return std::nullopt;
}

HelpNavigation::Step HelpNavigation::LoadPageWindow(const QString& location, bool noHistory)
{
    const QString page = pageName(location);
    Step step;
    step.page = page;
    if (const std::optional<QString> tail = outsideAddressTail(page)) {
        step.kind = Step::Kind::OpenBrowser;
        step.addressTail = *tail;
    } else {
        step.kind = Step::Kind::ShowPage;
    }
    if (!page.isEmpty() && !noHistory
        && (HistoryStack.isEmpty() || HistoryStack.last().compare(page, Qt::CaseInsensitive) != 0)) {
        HistoryStack.append(page);
    }
    return step;
}

HelpNavigation::Step HelpNavigation::DocumentBegin(const QString& location)
{
    if (KillEvent || location.compare(LastURL, Qt::CaseInsensitive) == 0) {
        return {};
    }
    LastURL = location;
    return LoadPageWindow(location, false);
}

HelpNavigation::Step HelpNavigation::Back()
{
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
    HistoryStack.append(ForwardStack.takeLast());
    return LoadPageWindow(HistoryStack.last(), true);
}

HelpNavigation::Step HelpNavigation::Home()
{
    return LoadPageWindow(HelpStore::homePage(), false);
}
