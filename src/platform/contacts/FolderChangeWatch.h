#pragma once

#include <QHash>
#include <QStringList>

// Tells whether anything in a few folders may have changed since it was
// last asked, so that a search over thousands of contact files can skip
// looking at each file's stamp while nothing moved. Where changes cannot be
// watched (another system, the kernel's watch limit reached, a folder that
// does not exist yet) it always answers that something may have changed.
class FolderChangeWatch
{
public:
    FolderChangeWatch();
    ~FolderChangeWatch();
    FolderChangeWatch(const FolderChangeWatch&) = delete;
    FolderChangeWatch& operator=(const FolderChangeWatch&) = delete;

    // Watches exactly these folders from now on: the files directly in them
    // being made, written, moved or removed, and the folders themselves.
    void watch(const QStringList& folders);

    // True when something may have changed since the last call; reading the
    // answer takes the changes seen so far.
    bool changed();

private:
    int m_fd = -1;
    QHash<QString, int> m_watches; // folder to watch descriptor
    bool m_complete = false; // every folder asked for is watched
};
