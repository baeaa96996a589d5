#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// One running Quillmar per user. The first start listens on a local socket;
// a later start sends its documents there and ends. The socket lives in the
// user's runtime folder when there is one, and its name carries the user id.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString& serverName = defaultServerName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString defaultServerName();
    QString serverName() const { return m_serverName; }

    // Sends the paths to a running instance. False when none answers (then this
    // process should become the running one) or the message could not be sent.
    bool sendToRunning(const QStringList& paths, QString* error) const;

    // Becomes the running instance. A socket left behind by a crashed instance
    // is replaced; one that still answers is not.
    bool listen(QString* error);

Q_SIGNALS:
    void pathsReceived(const QStringList& paths);
    // A message that failed the checks; nothing of it is used.
    void messageRejected(const QString& reason);

private:
    void accept();
    void read(QLocalSocket* socket);

    QString m_serverName;
    QLocalServer* m_server = nullptr;
};
