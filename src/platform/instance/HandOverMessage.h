#pragma once

#include <QByteArray>
#include <QStringList>

// What a second start sends to the running instance: the documents to open,
// as a JSON object {"open": [absolute paths]} and nothing else. Anything that
// arrives is checked before it is used.
namespace HandOverMessage {

constexpr qsizetype kMaxBytes = 256 * 1024;
constexpr qsizetype kMaxPaths = 256;
constexpr qsizetype kMaxPathLength = 4096;

QByteArray encode(const QStringList& paths);
// False, with the reason, when the message is malformed, too large, or holds
// anything but absolute paths.
bool decode(const QByteArray& bytes, QStringList* paths, QString* error);

} // namespace HandOverMessage
