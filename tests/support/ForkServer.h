#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// Runs many short child processes of a test program without starting the
// program anew for each: one server process (the test program, told so by
// the environment) reads jobs on its standard input and forks a child per
// job. Loading the program and its libraries costs most of a short child's
// time; a fork of the loaded server costs a fraction of it. The server makes
// no thread and no application object, so forking it is safe; each child
// makes its own.
//
// A job is its environment (name=value pairs set in the child before it runs)
// and a file that receives the child's standard output. A child that runs
// longer than a minute is ended by an alarm and counts as not ended.
namespace ForkServer {

struct Job
{
    QList<QPair<QString, QString>> environment;
    QString outputPath;
};

struct Result
{
    bool ended = false; // exited by itself (not by a signal)
    int exitCode = -1;
    QByteArray output;
};

namespace Detail {

    inline bool readLine(QByteArray* line)
    {
        static QByteArray buffer;
        line->clear();
        while (true) {
            const qsizetype end = buffer.indexOf('\n');
            if (end >= 0) {
                *line = buffer.left(end);
                buffer.remove(0, end + 1);
                return true;
            }
            char chunk[65536];
            const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            buffer.append(chunk, n);
        }
    }

    inline void writeAll(const QByteArray& bytes)
    {
        qsizetype at = 0;
        while (at < bytes.size()) {
            const ssize_t n = ::write(STDOUT_FILENO, bytes.constData() + at, size_t(bytes.size() - at));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return;
            }
            at += n;
        }
    }

    // Fields of a job line are separated by tabs: id, output path, then name=value.
    inline pid_t start(const QList<QByteArray>& fields, const std::function<int()>& runJob)
    {
        const pid_t pid = ::fork();
        if (pid != 0) {
            return pid;
        }
        for (qsizetype i = 2; i < fields.size(); ++i) {
            const qsizetype equals = fields[i].indexOf('=');
            ::setenv(fields[i].left(equals).constData(), fields[i].mid(equals + 1).constData(), 1);
        }
        const int out = ::open(fields[1].constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int none = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (out < 0 || none < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(none, STDIN_FILENO) < 0) {
            ::_exit(125);
        }
        ::alarm(60);
        const int status = runJob();
        std::fflush(stdout);
        ::_exit(status);
    }

} // namespace Detail

// The server's side: reads job lines until a line "go", runs them, at most
// `atOnce` at a time, and reports "<id> <exit code>" (or "<id> signal") for
// each and "end" once all have ended; again until its input closes.
inline int serve(int atOnce, const std::function<int()>& runJob)
{
    ::signal(SIGPIPE, SIG_IGN);
    // Loaded once here rather than in every child.
    std::setlocale(LC_ALL, "");
    QByteArray line;
    QList<QList<QByteArray>> batch;
    while (Detail::readLine(&line)) {
        if (line != "go") {
            batch.append(line.split('\t'));
            continue;
        }
        QHash<pid_t, QByteArray> running;
        const auto reapOne = [&] {
            int status = 0;
            pid_t pid = -1;
            do {
                pid = ::waitpid(-1, &status, 0);
            } while (pid < 0 && errno == EINTR);
            if (pid < 0) {
                running.clear();
                return;
            }
            const QByteArray id = running.take(pid);
            Detail::writeAll(
                id + (WIFEXITED(status) ? ' ' + QByteArray::number(WEXITSTATUS(status)) : QByteArray(" signal"))
                + '\n');
        };
        for (const QList<QByteArray>& fields : std::as_const(batch)) {
            while (running.size() >= atOnce) {
                reapOne();
            }
            const pid_t pid = fields.size() >= 2 ? Detail::start(fields, runJob) : -1;
            if (pid < 0) {
                Detail::writeAll(fields.value(0) + " signal\n");
                continue;
            }
            running.insert(pid, fields.value(0));
        }
        while (!running.isEmpty()) {
            reapOne();
        }
        batch.clear();
        Detail::writeAll("end\n");
    }
    return 0;
}

// The test's side: the server process, started on first use with the
// environment variable `role` set, and ended with this object.
class Client
{
public:
    Client(const QString& program, const QString& role)
        : m_program(program)
        , m_role(role)
    {
    }
    ~Client()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.closeWriteChannel();
            if (!m_server.waitForFinished(10000)) {
                m_server.kill();
                m_server.waitForFinished();
            }
        }
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Runs every job and returns their results in order; a job whose child
    // did not report within the time allowed has ended false.
    QList<Result> run(const QList<Job>& jobs)
    {
        QList<Result> results(jobs.size());
        if (!ensureStarted()) {
            return results;
        }
        QByteArray request;
        for (qsizetype i = 0; i < jobs.size(); ++i) {
            QByteArray line = QByteArray::number(i) + '\t' + jobs[i].outputPath.toUtf8();
            for (const auto& [name, value] : jobs[i].environment) {
                line += '\t' + name.toUtf8() + '=' + value.toUtf8();
            }
            request += line + '\n';
        }
        m_server.write(request + "go\n");
        QByteArray pending;
        bool ended = false;
        while (!ended) {
            if (!m_server.canReadLine() && !m_server.waitForReadyRead(120000)) {
                break;
            }
            while (m_server.canReadLine()) {
                const QByteArray line = m_server.readLine().trimmed();
                if (line == "end") {
                    ended = true;
                    break;
                }
                const QList<QByteArray> parts = line.split(' ');
                const qsizetype index = parts.value(0).toInt();
                if (parts.size() != 2 || index < 0 || index >= results.size()) {
                    continue;
                }
                Result& result = results[index];
                result.ended = parts[1] != "signal";
                result.exitCode = result.ended ? parts[1].toInt() : -1;
            }
        }
        for (qsizetype i = 0; i < jobs.size(); ++i) {
            QFile file(jobs[i].outputPath);
            if (file.open(QIODevice::ReadOnly)) {
                results[i].output = file.readAll();
            }
            file.close();
            file.remove();
        }
        return results;
    }

private:
    bool ensureStarted()
    {
        if (m_server.state() == QProcess::Running) {
            return true;
        }
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(m_role, QStringLiteral("1"));
        // Every symbol bound once in the server, not again in each child;
        // and the plain event loop, which each child sets up faster.
        environment.insert(QStringLiteral("LD_BIND_NOW"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_NO_GLIB"), QStringLiteral("1"));
        m_server.setProcessEnvironment(environment);
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(m_program, QStringList());
        return m_server.waitForStarted(30000);
    }

    QString m_program;
    QString m_role;
    QProcess m_server;
};

} // namespace ForkServer
