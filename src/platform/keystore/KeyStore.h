#pragma once

#include <QString>

#include <functional>

class QObject;

enum class KeyStoreStatus
{
    Ok,
    NotFound, // no note password stored
    UserCancelled, // the user refused the access request
    AuthorizationFailed, // access denied for another reason
    NoStore, // no key store on this desktop
    OtherError,
};

// Whether the store's collection was open when it answered. A locked
// Secret Service whose unlock prompt is dismissed answers a read as if
// nothing were stored, so "not found" says something only when unlocked.
enum class KeyStoreLock
{
    Unknown, // the store cannot tell
    Unlocked,
    Locked,
};

struct KeyStoreResult
{
    KeyStoreStatus status = KeyStoreStatus::OtherError;
    QString password; // only for a successful read
    KeyStoreLock lock = KeyStoreLock::Unknown; // known for a read that found nothing
    int code = 0; // the store's own error code, for messages
    QString errorText;
};

// The desktop's password store, holding the one note password under the
// service name "Quillmar". Calls answer through the callback, which is
// dropped when the context object is destroyed first. Real stores answer
// later from the event loop; the in-memory fake answers at once.
class KeyStore
{
public:
    using Callback = std::function<void(const KeyStoreResult&)>;

    virtual ~KeyStore() = default;

    virtual void readPassword(QObject* context, Callback done) = 0;
    virtual void writePassword(const QString& password, QObject* context, Callback done) = 0;

    static QString serviceName() { return QStringLiteral("Quillmar"); }
    // The note password is the only item, so it has no account name; the
    // Secret Service accepts an empty one.
    static QString accountName() { return QString(); }
};
