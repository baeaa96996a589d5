#pragma once

#include "core/index/IndexText.h"

#include <QSet>
#include <QStringList>

// A list of names in order of first appearance, letter case ignored: the first
// form met is the one kept. A set of folded names keeps each add cheap.
class DistinctNames
{
public:
    explicit DistinctNames(QStringList* names)
        : m_names(names)
    {
    }

    void add(const QString& name)
    {
        // The index lists names in runs (entries sorted by category and
        // title), so most adds repeat the one before and need no folding.
        // Names shared between entries are equal without reading their text.
        const bool sameText = name.constData() == m_last.constData() && name.size() == m_last.size();
        if (m_hasLast && (sameText || name == m_last)) {
            return;
        }
        m_last = name;
        m_hasLast = true;
        const QString folded = name.toCaseFolded();
        if (!m_seen.contains(folded)) {
            m_seen.insert(folded);
            m_names->append(name);
        }
    }

    // An entry's name: a run of one name shares one block and is passed by
    // without a QString of its own.
    // The entries of the index share one block for each name, so a block
    // seen before is a name added before, passed by without folding it
    // again; equal names in blocks of their own are folded and compared.
    void add(const IndexText& name)
    {
        if (m_hasLastText && (name.sharesWith(m_lastText) || name == m_lastText)) {
            return;
        }
        m_lastText = name;
        m_hasLastText = true;
        if (const void* block = name.heapBlock()) {
            if (m_seenBlocks.contains(block)) {
                return;
            }
            m_seenBlocks.insert(block);
            m_heldBlocks.append(name);
        }
        // Folded into a room kept for it (from the bytes, for ASCII): a
        // name met before in another block makes no string of its own.
        m_room.resize(0);
        name.appendCaseFolded(&m_room);
        if (!m_seen.contains(m_room)) {
            m_seen.insert(m_room);
            m_names->append(name.toString());
        }
    }

private:
    QStringList* m_names;
    QSet<QString> m_seen;
    QString m_last;
    bool m_hasLast = false;
    IndexText m_lastText;
    bool m_hasLastText = false;
    QSet<const void*> m_seenBlocks;
    QList<IndexText> m_heldBlocks; // so that no block seen is freed and made again
    QString m_room;
};
