#pragma once

#include <QStringList>

// Documents handed over before the main window can show them. Every one is
// kept, in the order it arrived, and opened in that order later.
class DocumentQueue
{
public:
    void enqueue(const QString& path) { m_paths.append(path); }
    bool isEmpty() const { return m_paths.isEmpty(); }
    const QStringList& paths() const { return m_paths; }

    // Hands out every waiting path, oldest first, and empties the queue.
    QStringList takeAll();

private:
    QStringList m_paths;
};
