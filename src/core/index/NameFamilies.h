#pragma once

#include "core/index/IndexText.h"
#include "core/index/ListFamily.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <memory>

// The category families (titles under each category) and the title families
// (categories under each title), each with a note count per pair. Families stay
// in the order their names were first counted; a hash finds them by name, and
// children are found by binary search, so counting stays cheap with many notes.
class NameFamilies
{
public:
    // Modes of ManageNameLists; any other mode does nothing.
    static constexpr int CountPair = 1; // one more note under the pair
    static constexpr int UncountPair = -1; // one note fewer
    void ManageNameLists(int mode, const QString& category, const QString& title);
    // The same for an entry's names, read without a QString of their own.
    void ManageNameLists(int mode, const IndexText& category, const IndexText& title);
    // As count calls of ManageNameLists(CountPair, category, title).
    void CountPairs(const QString& category, const QString& title, int count);

    // Kinds of GetFamily; any other kind gives an empty list.
    static constexpr int TitlesOfCategory = 1;
    static constexpr int CategoriesOfTitle = 2;
    static constexpr int AllCategories = 3;
    static constexpr int AllTitles = 4;
    QStringList GetFamily(int kind, const QString& name) const;

    QList<ListFamily> cFamilies() const { return m_categories.families(); }
    QList<ListFamily> tFamilies() const { return m_titles.families(); }
    // Count under one pair, 0 when not counted.
    int pairCount(const QString& category, const QString& title) const;

private:
    class Side
    {
    public:
        Side() = default;
        // A copy owns copies of the families: counting in one never shows in
        // the other (a loader counts on a copy while the installed one is read).
        Side(const Side& other);
        Side& operator=(const Side& other);
        Side(Side&&) noexcept = default;
        Side& operator=(Side&&) noexcept = default;
        ~Side() = default;

        // count applies to CountPair only: as many pairs counted at once.
        void change(int mode, const QString& parent, const QString& child, int count = 1);
        const ListFamily* find(const QString& parent) const;
        QList<ListFamily> families() const;
        QStringList parents() const;

    private:
        QList<std::shared_ptr<ListFamily>> m_list; // null where a family was removed
        QHash<QString, qsizetype> m_byParent; // case-folded parent -> position in m_list
        qsizetype m_removed = 0;
        void compact();
    };

    Side m_categories;
    Side m_titles;
};
