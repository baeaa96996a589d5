#pragma once

#include "platform/contacts/ContactMatch.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class ContactsStore;

// The Address Book's searches: each runs the store's search on a worker
// thread and hands back typed records, sorted by name. Every search and every
// clear takes a new generation; a search that ends after a newer generation
// began is dropped, so the list only ever shows the latest one. The store
// must outlive this object, which waits for its workers when it goes.
class ContactSearch : public QObject
{
    Q_OBJECT

public:
    struct Result
    {
        quint64 generation = 0;
        QString text; // what was searched for
        QList<ContactMatch> contacts; // by name, letter case ignored
        QString error; // the search failed; contacts may be empty
        QStringList unreadable; // files the store left out, named for the user
    };

    explicit ContactSearch(ContactsStore& store, QObject* parent = nullptr);
    ~ContactSearch() override;

    // Starts a search and returns its generation at once.
    quint64 start(const QString& text);
    // Drops the result of any search under way (the search field's clear button).
    void clear();

    quint64 generation() const { return m_generation; }
    // Whether the latest generation is a search still under way (the progress wheel).
    bool isSearching() const { return m_searching; }
    // Workers not yet ended, dropped ones included.
    int workersRunning() const { return m_running; }

    // The text the copy action puts on the clipboard: "Contact Info:", the
    // name, then one line per entry, "value label", leaving out entries whose
    // value is "-". Lines end in LF, the last one in nothing.
    static QString infoText(const ContactMatch& contact);

Q_SIGNALS:
    void searchingChanged(bool searching);
    // Only for the latest generation.
    void finished(const ContactSearch::Result& result);

private:
    void setSearching(bool searching);
    void apply(const Result& result);

    ContactsStore& m_store;
    quint64 m_generation = 0;
    bool m_searching = false;
    int m_running = 0;
};
