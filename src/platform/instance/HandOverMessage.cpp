/*
 * Turns a list of paths into a compact JSON object and back. Encoding applies no checks; decoding
 * goes from the cheapest check to the most detailed, from byte size through JSON shape and entry
 * count to each path, and stops at the first failure with a translated reason.
 */
#include "platform/instance/HandOverMessage.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace HandOverMessage {

namespace {

    // This file's messages are translated under its own name.
    struct Messages
    {
        Q_DECLARE_TR_FUNCTIONS(HandOverMessage)
    };

} // namespace

QByteArray encode(const QStringList& paths)
{
    return QJsonDocument(QJsonObject { { QStringLiteral("open"), QJsonArray::fromStringList(paths) } })
        .toJson(QJsonDocument::Compact);
}

bool decode(const QByteArray& bytes, QStringList* paths, QString* error)
{
    auto fail = [error](const QString& reason) {
        if (error) {
            *error = reason;
        }
        return false;
    };
    // Checked before parsing, so the parser never works on more than 262144 bytes; one byte more
    // is refused.
    if (bytes.size() > kMaxBytes) {
        return fail(Messages::tr("The documents handed over are too large a message (%1 bytes).").arg(bytes.size()));
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    // A second start sends the list alone: anything beside it is no message of ours.
    if (parseError.error != QJsonParseError::NoError || !document.isObject() || document.object().size() != 1) {
        return fail(Messages::tr("The documents handed over are not a readable message."));
    }
    const QJsonValue open = document.object().value(QStringLiteral("open"));
    if (!open.isArray()) {
        return fail(Messages::tr("The documents handed over are not a list."));
    }
    const QJsonArray list = open.toArray();
    if (list.size() > kMaxPaths) {
        return fail(Messages::tr("Too many documents were handed over at once (%1).").arg(list.size()));
    }
    // Collected apart, so the caller's list stays untouched when a later entry is refused. An
    // empty array passes and gives an empty list; paths must not be null.
    QStringList result;
    for (const QJsonValue& value : list) {
        const QString path = value.toString();
        // toString gives an empty string for a value that is no string, so numbers or nested
        // objects end here as well.
        if (!value.isString() || path.isEmpty() || path.size() > kMaxPathLength || path.contains(QChar(0))
            || !QDir::isAbsolutePath(path)) {
            return fail(Messages::tr("A document handed over is not an absolute path."));
        }
        result.append(path);
    }
    *paths = result;
    return true;
}

} // namespace HandOverMessage
