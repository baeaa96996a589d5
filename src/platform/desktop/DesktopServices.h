#pragma once

#include <QCoreApplication>
#include <QString>
#include <QUrl>

// The file manager and browser as the program uses them: open a document with
// its application, show a folder, open a web or mail address, copy or move an
// item into a folder, put an item in the Trash. App owns one; tests use the
// in-memory fake.
class DesktopServices
{
    Q_DECLARE_TR_FUNCTIONS(DesktopServices)

public:
    virtual ~DesktopServices() = default;

    // Opens a file or folder with the desktop's application for it.
    virtual bool openPath(const QString& path, QString* error) = 0;

    // Shows the folder that holds path in the file manager.
    virtual bool revealPath(const QString& path, QString* error) = 0;

    // Starts a document or folder as a double-click in the file manager would.
    // Callers ask the user first when isLaunchable(path) is true.
    virtual bool launchPath(const QString& path, QString* error) = 0;

    // Copies (or moves) a file or folder into folder under newName.
    virtual bool
    copyIntoFolder(const QString& source, const QString& folder, const QString& newName, bool move, QString* error)
        = 0;

    virtual bool moveToTrash(const QString& path, QString* error) = 0;

    // Only http, https and mailto addresses are ever opened.
    bool openUrl(const QUrl& url, QString* error);

    static bool isAllowedUrl(const QUrl& url);

    // Programs and desktop entries run code when opened, so opening one is
    // confirmed first.
    static bool isLaunchable(const QString& path);

    // A mailto address with its fields percent-encoded.
    static QUrl mailtoUrl(const QString& address, const QString& subject = QString(), const QString& body = QString());

    // A web address typed or found in a note: http is assumed when no scheme
    // is given; anything that is not http or https gives an invalid URL.
    static QUrl webUrl(const QString& text);

protected:
    virtual bool openAllowedUrl(const QUrl& url, QString* error) = 0;
};
