#pragma once

#include "core/files/FileOps.h"
#include "platform/desktop/DesktopServices.h"

#include <QCoreApplication>

#include <memory>

class FileTransfer;

// The desktop's own services: the XDG opener through QDesktopServices, the
// freedesktop Trash through QFile::moveToTrash, and verified copies. Programs
// are started with an argument list, never through a shell.
class LinuxDesktopServices : public DesktopServices
{
    Q_DECLARE_TR_FUNCTIONS(LinuxDesktopServices)

public:
    LinuxDesktopServices();
    ~LinuxDesktopServices() override;

    bool openPath(const QString& path, QString* error) override;
    bool revealPath(const QString& path, QString* error) override;
    bool launchPath(const QString& path, QString* error) override;
    bool copyIntoFolder(
        const QString& source, const QString& folder, const QString& newName, bool move, QString* error) override;
    bool moveToTrash(const QString& path, QString* error) override;

protected:
    bool openAllowedUrl(const QUrl& url, QString* error) override;

private:
    // Copies the user asks for, between folders of their choosing.
    FileOps m_system;
    std::unique_ptr<FileTransfer> m_transfer;
};
