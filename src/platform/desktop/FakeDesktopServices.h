/*
 * Stands in for the desktop by logging each request and giving a scripted result. The overrides
 * pass an operation name and their arguments to one private helper, which logs the call and then
 * decides from the failure settings whether it succeeds. Web and mail requests come through the
 * base class's openUrl, so an address refused there leaves no entry in the log.
 */
#pragma once

#include "platform/desktop/DesktopServices.h"

#include <QList>
#include <QStringList>

// Records every request and touches nothing. Set `failWith` to make every
// request fail with that text.
class FakeDesktopServices : public DesktopServices
{
public:
    struct Call
    {
        QString operation; // "open", "reveal", "launch", "copy", "move", "trash", "url"
        QStringList arguments;
    };

    QList<Call> calls;
    QString failWith;
    // Requests naming one of these paths fail with "failed" (failWith aside).
    QStringList failPaths;

    bool openPath(const QString& path, QString* error) override
    {
        return record(QStringLiteral("open"), { path }, error);
    }
    bool revealPath(const QString& path, QString* error) override
    {
        return record(QStringLiteral("reveal"), { path }, error);
    }
    bool launchPath(const QString& path, QString* error) override
    {
        return record(QStringLiteral("launch"), { path }, error);
    }
    bool copyIntoFolder(
        const QString& source, const QString& folder, const QString& newName, bool move, QString* error) override
    {
        // The source goes first because record looks up only the first argument in failPaths;
        // listing the target folder there does not make a copy fail.
        return record(move ? QStringLiteral("move") : QStringLiteral("copy"), { source, folder, newName }, error);
    }
    bool moveToTrash(const QString& path, QString* error) override
    {
        return record(QStringLiteral("trash"), { path }, error);
    }

protected:
    bool openAllowedUrl(const QUrl& url, QString* error) override
    {
        // To make an address fail, failPaths must hold this percent-encoded form.
        return record(QStringLiteral("url"), { url.toString(QUrl::FullyEncoded) }, error);
    }

private:
    bool record(const QString& operation, const QStringList& arguments, QString* error)
    {
        // Logged before the outcome is decided, so failed requests show up in calls too.
        calls.append({ operation, arguments });
        const bool failsHere = !arguments.isEmpty() && failPaths.contains(arguments.first());
        if (failWith.isEmpty() && !failsHere) {
            return true;
        }
        if (error) {
            *error = failWith.isEmpty() ? QStringLiteral("failed") : failWith;
        }
        return false;
    }
};
