#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// The maker's version page as the update check reads it: line 1 the
// published version as one whole number (major x 100 + minor x 10 + bug-fix,
// optionally inside <p> and </p>), line 3 a release note. Anything else is
// the error outcome, never "current".
class VersionPage
{
    Q_DECLARE_TR_FUNCTIONS(VersionPage)

public:
    // Replies longer than this are no version page.
    static constexpr qint64 maximumBytes() { return 64 * 1024; }

    enum class Kind
    {
        Error,
        Current,
        Newer,
    };
    struct Outcome
    {
        Kind kind = Kind::Error;
        // What the update window says; the release note is plain text.
        QString message;
        bool newer() const { return kind == Kind::Newer; }
    };

    static int versionNumber(int major, int minor, int bug) { return major * 100 + minor * 10 + bug; }

    // status: the reply's HTTP status; 0 when no reply came.
    static Outcome read(const QByteArray& body, int status, int runningVersion);
    static Outcome failure();

    static QString problemText();
    static QString currentText();
    static QString newerText();
};
