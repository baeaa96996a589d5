/*
 * Runs each search on a pool thread and delivers its result on this object's own thread. start()
 * takes a new generation and hands it to the worker, which searches and sorts; the watcher's
 * handler then passes the result to apply(), which drops it unless its generation is still the
 * current one. Workers are never cancelled, so a dropped search still runs to its end.
 */
#include "platform/contacts/ContactSearch.h"

#include "platform/contacts/ContactsStore.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

ContactSearch::ContactSearch(ContactsStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
}

ContactSearch::~ContactSearch()
{
    // The workers use the store, which may go right after this.
    for (auto* watcher : findChildren<QFutureWatcher<Result>*>(Qt::FindDirectChildrenOnly)) {
        // Disconnected before the wait, so that no handler runs on an object being destroyed.
        watcher->disconnect(this);
        watcher->waitForFinished();
    }
}

quint64 ContactSearch::start(const QString& text)
{
    const quint64 generation = ++m_generation;
    auto* watcher = new QFutureWatcher<Result>(this);
    connect(watcher, &QFutureWatcher<Result>::finished, this, [this, watcher] {
        --m_running;
        const Result result = watcher->result();
        watcher->deleteLater();
        apply(result);
    });
    // The worker gets a store pointer and copies of the text and generation, and so touches no
    // member of this object.
    ContactsStore* store = &m_store;
    ++m_running;
    watcher->setFuture(QtConcurrent::run([store, text, generation] {
        Result result;
        result.generation = generation;
        result.text = text;
        result.contacts = store->search(text, &result.error);
        result.unreadable = store->takeUnreadable();
        // Stable, so contacts whose names differ only in letter case keep the store's order.
        std::stable_sort(
            result.contacts.begin(), result.contacts.end(), [](const ContactMatch& a, const ContactMatch& b) {
                return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
            });
        return result;
    }));
    setSearching(true);
    return generation;
}

void ContactSearch::clear()
{
    ++m_generation;
    setSearching(false);
}

void ContactSearch::apply(const Result& result)
{
    // With searches 4 and 5 started, result 4 stops here and leaves the searching state on for 5.
    if (result.generation != m_generation) {
        return; // a newer search or a clear came after it
    }
    setSearching(false);
    Q_EMIT finished(result);
}

void ContactSearch::setSearching(bool searching)
{
    if (m_searching != searching) {
        m_searching = searching;
        Q_EMIT searchingChanged(searching);
    }
}

QString ContactSearch::infoText(const ContactMatch& contact)
{
    QStringList lines { QStringLiteral("Contact Info:"), contact.name };
    for (const ContactMatch::Item& item : contact.items) {
        if (item.value != QLatin1String("-")) {
            lines.append(item.value + QLatin1Char(' ') + item.label);
        }
    }
    return lines.join(QLatin1Char('\n'));
}
