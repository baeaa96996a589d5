#include "core/storage/TemporaryPart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>

namespace {

const QString kSuffix = QStringLiteral(".quillmar-part");

// Captures the target's name and the writer's process.
QRegularExpressionMatch matchOf(const QString& fileName)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\.(.+)\\.(\\d+)-\\d+%1$").arg(QRegularExpression::escape(kSuffix)));
    return pattern.match(fileName);
}

} // namespace

namespace TemporaryPart {

QString pathFor(const QString& path)
{
    // One counter for every writer in the process, so that no two temporaries
    // of one target share a name.
    static std::atomic<quint32> counter { 0 };
    const QFileInfo target(path);
    return target.dir().filePath(QStringLiteral(".%1.%2-%3%4")
                                     .arg(target.fileName())
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(counter++)
                                     .arg(kSuffix));
}

QString targetName(const QString& fileName)
{
    if (!fileName.endsWith(kSuffix)) {
        return QString(); // most names, without the pattern's cost
    }
    const QRegularExpressionMatch match = matchOf(fileName);
    return match.hasMatch() ? match.captured(1) : QString();
}

bool isInterruptedWriteLeftover(const QString& fileName)
{
    if (!fileName.endsWith(kSuffix)) {
        return false;
    }
    const QRegularExpressionMatch match = matchOf(fileName);
    return match.hasMatch() && match.captured(2).toLongLong() != QCoreApplication::applicationPid();
}

} // namespace TemporaryPart
