#pragma once

#include "core/index/IndexText.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The sort key of a shown entry: status, category and title compared as a
// tuple, letter case ignored. Keeping the parts apart means category "AB" with
// title "D" and category "A" with title "BD" never collide, and the entries of
// one category stay together within their status. The names stand as their
// ranks among the arrays' case-folded names (IndexKeyNames): a key takes 12
// bytes where two strings took 56, and compares as three numbers.
struct IndexKey
{
    int status = 0;
    quint32 category = 0; // rank of the case-folded category
    quint32 title = 0; // rank of the case-folded title

    // -1, 0 or 1, as the tuple (status, category, title) compares.
    static int compare(const IndexKey& a, const IndexKey& b);
    // Compares the (status, category) prefix only.
    static int compareCategory(const IndexKey& a, const IndexKey& b);

    friend bool operator==(const IndexKey& a, const IndexKey& b) = default;
    friend bool operator<(const IndexKey& a, const IndexKey& b) { return compare(a, b) < 0; }
};

// The case-folded names of the keys, each held once, and their order: a
// name's rank is its place among the distinct folded names (names that fold
// alike share one), so ranks compare as their names do. Names are added
// first and ranked after, all at once, so that a load sorts its new names
// once; a new name moves the ranks of those after it, and rank() says where
// each earlier rank went, for the keys that hold them. Names are kept until
// clear(), as the keys that held them may come back.
class IndexKeyNames
{
public:
    // Adds name (unranked, when its folded form is new) and gives its id;
    // name becomes the pool's instance of its text.
    quint32 add(QString& name);
    // The same for an entry's name, which becomes the pool's index text.
    quint32 add(IndexText& name);
    // The id of a name added before, name becoming the pool's instance: a
    // const read, for many threads at once. None when it was not added.
    std::optional<quint32> idOf(QString& name) const;
    std::optional<quint32> idOf(IndexText& name) const;
    // Ranks the names added since the last call. The new rank of each
    // earlier rank, or nothing when none moved.
    QList<quint32> rank();
    quint32 rankOf(quint32 id) const { return m_rankOf.at(id); }
    // The rank of a name as added (the written form), or of a case-folded
    // name; none when no name of it was added.
    std::optional<quint32> rankOfName(const QString& name) const;
    std::optional<quint32> rankOfName(const IndexText& name) const;
    std::optional<quint32> rankOfFolded(const QString& folded) const;
    // The folded names, in the order they were added.
    const QList<QString>& folded() const { return m_folded; }
    void clear();

private:
    QHash<QString, quint32> m_idOfName; // the name as written
    QHash<IndexText, quint32> m_idOfText; // the same, as the entries hold it
    QHash<QString, quint32> m_idOfFolded;
    QList<QString> m_folded; // by id
    QList<quint32> m_rankOf; // by id, for the ids ranked
    QList<quint32> m_byRank; // the ids ranked, in rank order
};
