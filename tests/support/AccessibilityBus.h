#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QString>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/types.h>

// A session bus of the test program's own, on which Qt's accessibility bridge
// finds its accessibility bus as on a desktop: org.a11y.Bus answers with the
// address of a bus (this same one) that screen readers call on. The bus is
// made before the application, which connects to it; announce() then stands
// in for the desktop's bus launcher, and the bridge comes up. A call made on
// another connection to the bus reaches the windows' controls as a screen
// reader's does. Without dbus-daemon there is no bus, and whyNot() says so.
class AccessibilityBus
{
public:
    AccessibilityBus()
    {
        // --fork: the daemon has printed its address and its pid when the
        // command ends.
        FILE* out = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
        if (!out) {
            m_whyNot = QStringLiteral("dbus-daemon could not be started");
            return;
        }
        char line[1024];
        const QByteArray address = fgets(line, sizeof line, out) ? QByteArray(line).trimmed() : QByteArray();
        const QByteArray pid = fgets(line, sizeof line, out) ? QByteArray(line).trimmed() : QByteArray();
        pclose(out);
        m_pid = pid_t(pid.toLongLong());
        if (address.isEmpty() || m_pid <= 0) {
            m_whyNot = QStringLiteral("dbus-daemon (package dbus) is not installed or did not start");
            m_pid = 0;
            return;
        }
        m_address = QString::fromUtf8(address);
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        // As with a screen reader running, without one asking for it.
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        qunsetenv("AT_SPI_BUS_ADDRESS");
    }

    ~AccessibilityBus()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
        }
    }

    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    // Registers org.a11y.Bus on the session bus; the bridge, which watches
    // for it, then asks it for the accessibility bus and connects.
    bool announce()
    {
        if (!m_whyNot.isEmpty()) {
            return false;
        }
        QDBusConnection session = QDBusConnection::sessionBus();
        m_launcher = std::make_unique<Launcher>(m_address);
        if (!session.registerVirtualObject(QStringLiteral("/org/a11y/bus"), m_launcher.get())
            || !session.registerService(QStringLiteral("org.a11y.Bus"))) {
            m_whyNot = QStringLiteral("org.a11y.Bus could not be registered: %1").arg(session.lastError().message());
            return false;
        }
        return true;
    }

    QString address() const { return m_address; }
    // Empty while the bus runs.
    QString whyNot() const { return m_whyNot; }

private:
    // The desktop's accessibility bus launcher: it names the bus.
    class Launcher : public QDBusVirtualObject
    {
    public:
        explicit Launcher(const QString& address)
            : m_address(address)
        {
        }

        QString introspect(const QString&) const override
        {
            return QStringLiteral("<interface name=\"org.a11y.Bus\"><method name=\"GetAddress\">"
                                  "<arg direction=\"out\" type=\"s\"/></method></interface>");
        }

        bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
        {
            if (message.interface() != QLatin1String("org.a11y.Bus")
                || message.member() != QLatin1String("GetAddress")) {
                return false;
            }
            return connection.send(message.createReply(m_address));
        }

    private:
        QString m_address;
    };

    QString m_address;
    QString m_whyNot;
    pid_t m_pid = 0;
    std::unique_ptr<Launcher> m_launcher;
};
