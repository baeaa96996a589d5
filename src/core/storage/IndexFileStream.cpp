#include "core/storage/IndexFileStream.h"

#include "core/files/FileOps.h"
#include "core/storage/AtomicFile.h"
#include "core/storage/TemporaryPart.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>

IndexFileStream::IndexFileStream(FileOps& ops, const QString& indexPath, qsizetype blockBytes)
    : m_ops(ops)
    , m_indexPath(indexPath)
    , m_blockBytes(std::max<qsizetype>(1, blockBytes))
{
    m_thread.setMaxThreadCount(1);
}

IndexFileStream::~IndexFileStream()
{
    m_thread.waitForDone();
    if (!m_published) {
        abandon();
    }
}

void IndexFileStream::append(const QList<QByteArray>& parts)
{
    for (const QByteArray& part : parts) {
        qsizetype at = 0;
        while (at < part.size()) {
            if (m_blocks.isEmpty() || m_blocks.last().size() == m_blockBytes) {
                m_blocks.append(QByteArray());
                m_blocks.last().reserve(m_blockBytes);
            }
            QByteArray& block = m_blocks.last();
            const qsizetype count = std::min(part.size() - at, m_blockBytes - block.size());
            block.append(part.constData() + at, count);
            at += count;
            if (block.size() == m_blockBytes) {
                // Shared, never copied: a full block does not change again.
                m_thread.start([this, full = block] { writeBlock(full); });
            }
        }
    }
}

void IndexFileStream::writeBlock(const QByteArray& block)
{
    if (m_failure != 0) {
        return;
    }
    if (m_fd < 0) {
        m_temporary = TemporaryPart::pathFor(m_indexPath);
        m_fd = m_ops.createNew(m_temporary, &m_failure);
        if (m_fd < 0) {
            m_failure = m_failure != 0 ? m_failure : EIO;
            return;
        }
        keepModeOf(m_indexPath, m_fd);
    }
    if (!block.isEmpty()) {
        m_failure = m_ops.writeAll(m_fd, block);
    }
}

bool IndexFileStream::publish(QString* error)
{
    m_thread.waitForDone();
    m_published = true;
    // The last block, short or empty; an empty file is still a new file.
    writeBlock(m_blocks.isEmpty() || m_blocks.last().size() == m_blockBytes ? QByteArray() : m_blocks.last());
    if (m_fd < 0) {
        // Not even made: nothing to remove.
        if (error) {
            *error = couldNotSaveMessage(m_indexPath, m_failure);
        }
        return false;
    }
    int failure = m_failure != 0 ? m_failure : m_ops.sync(m_fd);
    // Closed whatever happened; a failed close is the failure when nothing came before it.
    const int closed = m_ops.close(m_fd);
    m_fd = -1;
    failure = failure != 0 ? failure : closed;
    if (failure == 0) {
        failure = m_ops.rename(m_temporary, m_indexPath);
    }
    if (failure == 0) {
        // The new bytes are in place; only the folder entry may still be lost
        // to a power cut, which would bring back the old file.
        failure = m_ops.syncFolder(QFileInfo(m_indexPath).absolutePath());
    } else {
        m_ops.remove(m_temporary);
    }
    if (failure != 0 && error) {
        *error = couldNotSaveMessage(m_indexPath, failure);
    }
    return failure == 0;
}

void IndexFileStream::abandon()
{
    if (m_fd < 0) {
        return;
    }
    m_ops.close(m_fd);
    m_fd = -1;
    m_ops.remove(m_temporary);
}
