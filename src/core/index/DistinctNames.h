#pragma once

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
        const QString folded = name.toCaseFolded();
        if (!m_seen.contains(folded)) {
            m_seen.insert(folded);
            m_names->append(name);
        }
    }

private:
    QStringList* m_names;
    QSet<QString> m_seen;
};
