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
    void add(const IndexText& name)
    {
        if (m_hasLastText && (name.sharesWith(m_lastText) || name == m_lastText)) {
            return;
        }
        m_lastText = name;
        m_hasLastText = true;
        add(name.toString());
    }

private:
    QStringList* m_names;
    QSet<QString> m_seen;
    QString m_last;
    bool m_hasLast = false;
    IndexText m_lastText;
    bool m_hasLastText = false;
};
