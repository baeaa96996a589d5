/*
 * Orders index keys as three numbers and keeps the name pool that supplies two of them. Adding a
 * name gives it a lasting id, shared by the spellings that fold alike; rank() then sorts the new
 * folded names into the existing order and fills the table from id to rank. An id has no rank
 * until rank() has run after its add. Ranks shift as names arrive while ids stay, so keys must be
 * updated from what rank() returns before they are compared with newer ones.
 */
#include "core/index/IndexKey.h"

#include <algorithm>

int IndexKey::compareCategory(const IndexKey& a, const IndexKey& b)
{
    if (a.status != b.status) {
        return a.status < b.status ? -1 : 1;
    }
    return a.category == b.category ? 0 : (a.category < b.category ? -1 : 1);
}

int IndexKey::compare(const IndexKey& a, const IndexKey& b)
{
    if (const int byCategory = compareCategory(a, b); byCategory != 0) {
        return byCategory;
    }
    return a.title == b.title ? 0 : (a.title < b.title ? -1 : 1);
}

namespace {

// The id of a name held, the name becoming the held instance.
template <typename Name> std::optional<quint32> takeId(const QHash<Name, quint32>& ids, Name& name)
{
    // A miss leaves name untouched; a hit replaces it with the equal key, so the caller shares the
    // pool's text.
    const auto it = ids.constFind(name);
    if (it == ids.cend()) {
        return std::nullopt;
    }
    name = it.key();
    return it.value();
}

} // namespace

quint32 IndexKeyNames::add(QString& name)
{
    auto it = m_idOfName.constFind(name);
    if (it == m_idOfName.cend()) {
        QString folded = name.toCaseFolded();
        auto known = m_idOfFolded.constFind(folded);
        if (known == m_idOfFolded.cend()) {
            // The id is the position the folded name is about to take in m_folded, so the insert
            // and the append must stay paired. "Work" and "WORK" get separate entries in
            // m_idOfName but one id through "work".
            known = m_idOfFolded.insert(folded, quint32(m_folded.size()));
            m_folded.append(folded);
        }
        it = m_idOfName.insert(name, known.value());
    }
    // Equal text, one block for every entry of the name (and no hold on
    // whatever block the entry was read into).
    name = it.key();
    return it.value();
}

std::optional<quint32> IndexKeyNames::idOf(QString& name) const
{
    return takeId(m_idOfName, name);
}

quint32 IndexKeyNames::add(IndexText& name)
{
    auto it = m_idOfText.constFind(name);
    if (it == m_idOfText.cend()) {
        QString written = name;
        // Going through the QString overload keeps one numbering for both text types, and later
        // adds of this text skip the conversion and folding.
        it = m_idOfText.insert(name, add(written));
    }
    name = it.key();
    return it.value();
}

std::optional<quint32> IndexKeyNames::idOf(IndexText& name) const
{
    return takeId(m_idOfText, name);
}

std::optional<quint32> IndexKeyNames::rankOfName(const IndexText& name) const
{
    const auto it = m_idOfText.constFind(name);
    // A name added only as a QString is absent from m_idOfText, so the lookup falls back to the
    // other map.
    return it == m_idOfText.cend() ? rankOfName(name.toString()) : std::optional<quint32>(rankOf(it.value()));
}

QList<quint32> IndexKeyNames::rank()
{
    const qsizetype ranked = m_byRank.size();
    const qsizetype all = m_folded.size();
    if (ranked == all) {
        return {};
    }
    // Ids are given in order, so the ranked ones are those below ranked.
    const auto before = [this](quint32 a, quint32 b) { return m_folded.at(a) < m_folded.at(b); };
    QList<quint32> fresh(all - ranked);
    for (qsizetype i = 0; i < fresh.size(); ++i) {
        fresh[i] = quint32(ranked + i);
    }
    std::sort(fresh.begin(), fresh.end(), before);
    // Each new name finds its place among the ranked ones by a binary
    // search: a save with a new name compares a handful of names, not all.
    QList<quint32> order;
    order.reserve(all);
    QList<quint32> moved(ranked);
    bool anyMoved = false;
    qsizetype next = 0;
    // Copies the earlier names up to a position into the new order, noting where each one lands.
    // With "apple" and "pear" ranked 0 and 1, adding "fig" copies apple, places fig, then copies
    // pear: moved becomes 0, 2.
    const auto keep = [&](qsizetype upTo) {
        for (; next < upTo; ++next) {
            moved[next] = quint32(order.size());
            anyMoved = anyMoved || moved[next] != quint32(next);
            order.append(m_byRank.at(next));
        }
    };
    for (const quint32 id : std::as_const(fresh)) {
        // The fresh names are sorted, so each search can start at next, where the previous one
        // ended.
        keep(std::lower_bound(m_byRank.cbegin() + next, m_byRank.cend(), id, before) - m_byRank.cbegin());
        order.append(id);
    }
    keep(ranked);
    m_byRank = std::move(order);
    m_rankOf.resize(all);
    for (qsizetype r = 0; r < all; ++r) {
        m_rankOf[m_byRank.at(r)] = quint32(r);
    }
    // An empty result means that no held key needs changing, even though new names may have been
    // ranked after all the earlier ones.
    return anyMoved ? moved : QList<quint32>();
}

std::optional<quint32> IndexKeyNames::rankOfName(const QString& name) const
{
    const auto it = m_idOfName.constFind(name);
    return it == m_idOfName.cend() ? std::nullopt : std::optional<quint32>(rankOf(it.value()));
}

std::optional<quint32> IndexKeyNames::rankOfFolded(const QString& folded) const
{
    const auto it = m_idOfFolded.constFind(folded);
    return it == m_idOfFolded.cend() ? std::nullopt : std::optional<quint32>(rankOf(it.value()));
}

void IndexKeyNames::clear()
{
    // Ids restart at 0 after this, so the maps and lists must be emptied together, and ids or
    // ranks taken earlier no longer apply.
    m_idOfName.clear();
    m_idOfText.clear();
    m_idOfFolded.clear();
    m_folded.clear();
    m_rankOf.clear();
    m_byRank.clear();
}
