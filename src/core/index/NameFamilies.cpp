/*
 * Counts how many notes share each category and title pair, in two mirrored tables: titles under
 * each category and categories under each title. Every count or uncount goes to both tables, so
 * either direction is answered by one hash lookup and a binary search. In each table a hash maps
 * the case-folded parent name to a slot in a list of families. A family that loses its last child
 * leaves an empty slot, which readers skip, until compaction renumbers the slots.
 */
#include "core/index/NameFamilies.h"

#include <algorithm>

namespace {

// Children ascend by their case-folded form; letter case alone decides last,
// so the order is total and a lookup by binary search finds a child whatever
// its case.
bool childLess(const QString& a, const QString& b)
{
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

qsizetype findChild(const QStringList& children, const QString& child)
{
    const auto it = std::lower_bound(children.cbegin(), children.cend(), child, [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    if (it != children.cend() && QString::compare(*it, child, Qt::CaseInsensitive) == 0) {
        return it - children.cbegin();
    }
    return -1;
}

} // namespace

NameFamilies::Side::Side(const Side& other)
    : m_byParent(other.m_byParent)
    , m_removed(other.m_removed)
{
    // Families are copied one by one, as copying the pointers would let a change in one copy show
    // in the other. Empty slots are copied too, because the slot numbers in m_byParent count them.
    m_list.reserve(other.m_list.size());
    for (const std::shared_ptr<ListFamily>& family : other.m_list) {
        m_list.append(family ? std::make_shared<ListFamily>(*family) : nullptr);
    }
}

NameFamilies::Side& NameFamilies::Side::operator=(const Side& other)
{
    if (this != &other) {
        *this = Side(other);
    }
    return *this;
}

// Counting adds count, while uncounting ignores it and takes off one. The first spelling filed is
// kept: Work/Plan followed by work/plan leaves one family, Work, holding Plan with a count of 2.
void NameFamilies::Side::change(int mode, const QString& parent, const QString& child, int count)
{
    const QString key = parent.toCaseFolded();
    const auto found = m_byParent.constFind(key);
    if (mode == CountPair) {
        if (found == m_byParent.cend()) {
            auto family = std::make_shared<ListFamily>();
            family->parent = parent;
            family->children.append(child);
            family->childrenCount.append(count);
            m_byParent.insert(key, m_list.size());
            m_list.append(family);
            return;
        }
        ListFamily& family = *m_list.at(*found);
        const qsizetype at = findChild(family.children, child);
        if (at >= 0) {
            family.childrenCount[at] += count;
            return;
        }
        // The two lists must change at the same position, since a child and its count are matched
        // by index alone.
        const auto place = std::upper_bound(family.children.cbegin(), family.children.cend(), child, childLess);
        const qsizetype position = place - family.children.cbegin();
        family.children.insert(position, child);
        family.childrenCount.insert(position, count);
        return;
    }
    // Uncounting an unknown parent or child changes nothing, and so does an unknown mode.
    if (mode != UncountPair || found == m_byParent.cend()) {
        return;
    }
    const qsizetype slot = *found;
    ListFamily& family = *m_list.at(slot);
    const qsizetype at = findChild(family.children, child);
    if (at < 0) {
        return;
    }
    if (family.childrenCount.at(at) > 1) {
        --family.childrenCount[at];
        return;
    }
    family.children.removeAt(at);
    family.childrenCount.removeAt(at);
    if (family.children.isEmpty()) {
        // The slot is emptied rather than erased, so the slots after it keep the numbers stored in
        // m_byParent.
        m_list[slot].reset();
        m_byParent.remove(key);
        // Compaction waits until over 64 slots, and over half of all, are empty: 65 empty of 129
        // triggers it, 65 of 130 does not.
        if (++m_removed > 64 && m_removed * 2 > m_list.size()) {
            compact();
        }
    }
}

void NameFamilies::Side::compact()
{
    QList<std::shared_ptr<ListFamily>> kept;
    kept.reserve(m_list.size() - m_removed);
    m_byParent.clear();
    for (const auto& family : std::as_const(m_list)) {
        if (family) {
            m_byParent.insert(family->parent.toCaseFolded(), kept.size());
            kept.append(family);
        }
    }
    m_list = kept;
    m_removed = 0;
}

// The pointer stays owned by the table and dies with the family's last pair.
const ListFamily* NameFamilies::Side::find(const QString& parent) const
{
    const auto found = m_byParent.constFind(parent.toCaseFolded());
    return found == m_byParent.cend() ? nullptr : m_list.at(*found).get();
}

QList<ListFamily> NameFamilies::Side::families() const
{
    QList<ListFamily> result;
    result.reserve(m_list.size() - m_removed);
    for (const auto& family : m_list) {
        if (family) {
            result.append(*family);
        }
    }
    return result;
}

QStringList NameFamilies::Side::parents() const
{
    QStringList result;
    result.reserve(m_list.size() - m_removed);
    for (const auto& family : m_list) {
        if (family) {
            result.append(family->parent);
        }
    }
    return result;
}

void NameFamilies::ManageNameLists(int mode, const QString& category, const QString& title)
{
    m_categories.change(mode, category, title);
    m_titles.change(mode, title, category);
}

void NameFamilies::ManageNameLists(int mode, const IndexText& category, const IndexText& title)
{
    // A load files every entry through here.
    thread_local QString categoryRoom;
    thread_local QString titleRoom;
    category.readInto(&categoryRoom);
    title.readInto(&titleRoom);
    ManageNameLists(mode, categoryRoom, titleRoom);
}

void NameFamilies::CountPairs(const QString& category, const QString& title, int count)
{
    m_categories.change(CountPair, category, title, count);
    m_titles.change(CountPair, title, category, count);
}

QStringList NameFamilies::GetFamily(int kind, const QString& name) const
{
    // "All" in any letter case reads the family filed under the empty name, not a union of every
    // family.
    const QString parent = name.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0 ? QString() : name;
    switch (kind) {
    case TitlesOfCategory:
    case CategoriesOfTitle: {
        const ListFamily* family = (kind == TitlesOfCategory ? m_categories : m_titles).find(parent);
        return family ? family->children : QStringList();
    }
    case AllCategories:
        return m_categories.parents();
    case AllTitles:
        return m_titles.parents();
    default:
        return {};
    }
}

// Asking the category side is enough, as both sides receive the same counts.
int NameFamilies::pairCount(const QString& category, const QString& title) const
{
    const ListFamily* family = m_categories.find(category);
    if (!family) {
        return 0;
    }
    const qsizetype at = findChild(family->children, title);
    return at < 0 ? 0 : family->childrenCount.at(at);
}
