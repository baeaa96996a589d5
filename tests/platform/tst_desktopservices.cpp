/*
 * Checks the desktop services in three ways: the static rules for URLs and launchable files, a
 * fake that records calls instead of acting, and the Linux implementation run against real files
 * in temporary folders. A table-driven test takes its rows from the slot of the same name ending
 * in _data, which QTest runs first. Every test builds its own service objects and folders, so none
 * needs another to have run. A refused call has to return false and leave a reason in the string
 * passed last. The final test puts the calendar, contacts and office fakes through the same kind
 * of check.
 */
#include "core/todos/FakeCalendarStore.h"
#include "platform/contacts/FakeContactsStore.h"
#include "platform/desktop/FakeDesktopServices.h"
#include "platform/desktop/LinuxDesktopServices.h"
#include "platform/office/FakeOfficeDocuments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestDesktopServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void urlFilter_data();
    void urlFilter();
    void mailtoIsPercentEncoded();
    void webUrl_data();
    void webUrl();
    void fakeRecordsCalls();
    void fakeFailsWhenTold();
    void launchableNeedsConfirmation();
    void linuxCopyIntoFolder_data();
    void linuxCopyIntoFolder();
    void linuxMissingItemsAreRefused();
    void linuxMailWithoutAMailProgram_data();
    void linuxMailWithoutAMailProgram();
    void otherFakes();
};

void TestDesktopServices::urlFilter_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opened");
    QTest::newRow("http") << "http://example.org/a?b=c" << true;
    // QUrl turns the scheme into lower case when it parses, so this row reaches the filter as
    // "https".
    QTest::newRow("https upper case scheme") << "HTTPS://example.org/" << true;
    QTest::newRow("mailto") << "mailto:ann@example.org" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("ftp") << "ftp://example.org/" << false;
    QTest::newRow("custom handler") << "x-terminal:run" << false;
    QTest::newRow("no scheme") << "example.org" << false;
    // Three slashes leave the host empty and make "/etc" the path, so a permitted scheme alone is
    // not enough.
    QTest::newRow("http without host") << "http:///etc" << false;
    QTest::newRow("empty mailto") << "mailto:" << false;
    // The opposite of the row above: a mailto URL may lack an address as long as it carries
    // something else, here a subject to start a message with.
    QTest::newRow("mailto without an address but with a subject") << "mailto:?subject=Tea" << true;
    QTest::newRow("empty") << "" << false;
}

void TestDesktopServices::urlFilter()
{
    QFETCH(QString, url);
    QFETCH(bool, opened);
    FakeDesktopServices fake;
    QString error;
    QCOMPARE(fake.openUrl(QUrl(url), &error), opened);
    // A refused URL must not be recorded at all, so a test that counts calls sees only what would
    // have reached the desktop.
    QCOMPARE(fake.calls.size(), opened ? 1 : 0);
    QCOMPARE(error.isEmpty(), opened);
}

void TestDesktopServices::mailtoIsPercentEncoded()
{
    // Each awkward character has a meaning in a URL: a bare "&" would begin another field, "#"
    // would begin the fragment and cut the rest off, and "=" would split a name from its value.
    // The line break has to survive as %0D%0A, and "é" becomes its two UTF-8 bytes, %C3%A9.
    const QUrl url = DesktopServices::mailtoUrl(
        QStringLiteral("ann@example.org"), QStringLiteral("Q&A? #1 é"), QStringLiteral("line 1\r\nline=2"));
    QCOMPARE(url.toString(QUrl::FullyEncoded),
             QStringLiteral("mailto:ann@example.org?subject=Q%26A%3F%20%231%20%C3%A9&body=line%201%0D%0Aline%3D2"));
    QVERIFY(DesktopServices::isAllowedUrl(url));
    // A "?" in the address cannot smuggle in fields of its own.
    const QUrl odd = DesktopServices::mailtoUrl(QStringLiteral("a?cc=eve@example.org"));
    QVERIFY(odd.query().isEmpty());
}

void TestDesktopServices::webUrl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // empty: refused
    QTest::newRow("bare host") << "example.org"
                               << "http://example.org";
    QTest::newRow("https kept") << "https://example.org/a b"
                                << "https://example.org/a%20b";
    QTest::newRow("file path") << "/etc/passwd"
                               << "";
    QTest::newRow("javascript") << "javascript:alert(1)"
                                << "";
    QTest::newRow("blank") << "  "
                           << "";
}

void TestDesktopServices::webUrl()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // A refused text gives an empty QUrl, whose string is empty too, so one comparison serves both
    // the accepted and the refused rows.
    QCOMPARE(DesktopServices::webUrl(text).toString(QUrl::FullyEncoded), expected);
}

void TestDesktopServices::fakeRecordsCalls()
{
    FakeDesktopServices fake;
    QString error;
    QVERIFY(fake.openPath("/n/a.pdf", &error));
    QVERIFY(fake.revealPath("/n/a.pdf", &error));
    QVERIFY(fake.launchPath("/n/b", &error));
    // The fourth argument chooses between copying and moving. The fake turns it into the
    // operation's name, "copy" for false and "move" for true, so the flag is missing from the
    // recorded arguments.
    QVERIFY(fake.copyIntoFolder("/n/a.pdf", "/m", "a 1.pdf", false, &error));
    QVERIFY(fake.copyIntoFolder("/n/a.pdf", "/m", "a.pdf", true, &error));
    QVERIFY(fake.moveToTrash("/n/c", &error));
    QVERIFY(fake.openUrl(QUrl("https://example.org/"), &error));

    QStringList seen;
    for (const auto& call : fake.calls) {
        // Flattens a call to one line, for instance "copy /n/a.pdf|/m|a 1.pdf", so that a single
        // comparison covers the operations, their arguments and their order.
        seen.append(call.operation + QLatin1Char(' ') + call.arguments.join(QLatin1Char('|')));
    }
    QCOMPARE(seen,
             QStringList({ "open /n/a.pdf",
                           "reveal /n/a.pdf",
                           "launch /n/b",
                           "copy /n/a.pdf|/m|a 1.pdf",
                           "move /n/a.pdf|/m|a.pdf",
                           "trash /n/c",
                           "url https://example.org/" }));
}

void TestDesktopServices::fakeFailsWhenTold()
{
    FakeDesktopServices fake;
    // A non-empty failWith makes the fake refuse the call and hand this very text back as the
    // error.
    fake.failWith = QStringLiteral("Access denied.");
    QString error;
    QVERIFY(!fake.moveToTrash("/n/c", &error));
    QCOMPARE(error, QStringLiteral("Access denied."));
}

void TestDesktopServices::launchableNeedsConfirmation()
{
    QTemporaryDir dir;
    const QString program = dir.filePath("tool");
    const QString entry = dir.filePath("start.desktop");
    const QString document = dir.filePath("plan.pdf");
    // The three files are left empty, so only their names and permissions can tell them apart.
    // Each QFile closes at the end of its round, before the permissions are set below.
    for (const QString& path : { program, entry, document }) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(DesktopServices::isLaunchable(program));
    // The desktop entry never got an execute permission, so it has to be recognised by its name.
    QVERIFY(DesktopServices::isLaunchable(entry));
    QVERIFY(!DesktopServices::isLaunchable(document));
    // A folder normally carries execute bits as well, since they allow entering it. It must still
    // not count as a program.
    QVERIFY(!DesktopServices::isLaunchable(dir.path()));
}

void TestDesktopServices::linuxCopyIntoFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("move");
    QTest::addColumn<QString>("error"); // empty: succeeds
    QTest::newRow("copy") << "dest"
                          << "Docs 1" << false << "";
    QTest::newRow("move") << "dest"
                          << "Docs" << true << "";
    QTest::newRow("missing folder") << "none"
                                    << "Docs" << false << "Destination does not exist.";
    QTest::newRow("name with slash") << "dest"
                                     << "a/b" << false << "Invalid name.";
    // The move flag is set here, so a wrongly accepted name would cost the source. The test below
    // checks that the source is still in place after the refusal.
    QTest::newRow("dot dot") << "dest"
                             << ".." << true << "Invalid name.";
    // The folder "dest/taken" is made by the test itself, so this name collides with an existing
    // folder.
    QTest::newRow("name taken") << "dest"
                                << "taken" << false << "File in use";
}

void TestDesktopServices::linuxCopyIntoFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, newName);
    QFETCH(bool, move);
    QFETCH(QString, error);
    QTemporaryDir root;
    QVERIFY(QDir().mkpath(root.filePath("Docs/sub")));
    QVERIFY(QDir().mkpath(root.filePath("dest/taken")));
    {
        // The inner block closes the file, and with that writes "text" to disk, before the folder
        // is copied. The file lies one level down so that a copy of the top folder alone would be
        // noticed.
        QFile file(root.filePath("Docs/sub/a.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("text");
    }
    LinuxDesktopServices services;
    QString message;
    const bool done = services.copyIntoFolder(root.filePath("Docs"), root.filePath(folder), newName, move, &message);
    QCOMPARE(done, error.isEmpty());
    // Only the end of the message is compared, which leaves room for a lead-in before the reason.
    // On success the message must stay empty.
    QVERIFY2(error.isEmpty() ? message.isEmpty() : message.endsWith(error), qPrintable(message));
    // The source may vanish in one case only, a move that succeeded. For "move", done and move are
    // both true and the file must be gone; for "dot dot", done is false and it must remain.
    QCOMPARE(QFileInfo::exists(root.filePath("Docs/sub/a.txt")), !done || !move);
    if (done) {
        QVERIFY(QFileInfo::exists(root.filePath(folder + "/" + newName + "/sub/a.txt")));
    }
}

void TestDesktopServices::linuxMissingItemsAreRefused()
{
    QTemporaryDir root;
    LinuxDesktopServices services;
    const QString missing = root.filePath("gone.pdf");
    QString error;
    QVERIFY(!services.openPath(missing, &error));
    QVERIFY(error.contains("File not found."));
    QVERIFY(!services.revealPath(missing, &error));
    QVERIFY(!services.launchPath(missing, &error));
    // Emptied so that the text checked after moveToTrash() has to come from that call and not from
    // the earlier refusals.
    error.clear();
    QVERIFY(!services.moveToTrash(missing, &error));
    QVERIFY(error.contains("File not found."));
    // The folder exists, so it is the file scheme that is refused here and not a missing item.
    QVERIFY(!services.openUrl(QUrl::fromLocalFile(root.path()), &error));
}

void TestDesktopServices::linuxMailWithoutAMailProgram_data()
{
    QTest::addColumn<bool>("desktopTools");
    QTest::newRow("the desktop names no mail program") << true;
    QTest::newRow("no desktop tools to ask") << false;
}

// The desktop's opener starts with no mail program behind it and reports
// nothing: the user is told instead, and the opener is not run.
void TestDesktopServices::linuxMailWithoutAMailProgram()
{
    QFETCH(bool, desktopTools);
    QTemporaryDir root;
    const QString bin = root.filePath("bin");
    QVERIFY(QDir().mkpath(bin));
    const QString opened = root.filePath("opened");
    // Writes an executable shell script into the private bin folder, to stand in for a desktop
    // tool of that name.
    const auto script = [&bin](const char* name, const QByteArray& body) {
        QFile file(QDir(bin).filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    if (desktopTools) {
        // Exits with success but prints nothing, which is how the desktop says that it has no
        // program for mailto.
        script("xdg-mime", "exit 0\n");
        script("xdg-open", "touch '" + QFile::encodeName(opened) + "'\n");
    }
    const QByteArray path = qgetenv("PATH");
    // Replaces the search path instead of extending it, so the tools installed on the machine
    // running the test cannot be found and cannot change the answer.
    qputenv("PATH", QFile::encodeName(bin));
    LinuxDesktopServices services;
    QString error;
    const bool started = services.openUrl(DesktopServices::mailtoUrl(QStringLiteral("ann@example.org")), &error);
    // Put back before the first check, because a failing QVERIFY returns at once and would leave
    // the changed path to the tests that follow.
    qputenv("PATH", path);
    QVERIFY(!started);
    QVERIFY2(error.startsWith(QLatin1String("No mail program is set up")), qPrintable(error));
    QVERIFY(!QFileInfo::exists(opened));
}

void TestDesktopServices::otherFakes()
{
    FakeCalendarStore calendar;
    QString error;
    CalendarToDo toDo;
    toDo.text = QStringLiteral("Call Ann");
    const QString uid = calendar.saveToDo(toDo, &error);
    QVERIFY(!uid.isEmpty());
    QCOMPARE(calendar.toDo(uid, &error)->text, QStringLiteral("Call Ann"));
    QVERIFY(calendar.deleteToDo(uid, &error));
    QVERIFY(!calendar.toDo(uid, &error));
    QVERIFY(!calendar.deleteToDo(uid, &error));
    // The uid appears twice: the fake records the second deletion too, although that one failed
    // because the to-do was already gone.
    QCOMPARE(calendar.deleted, QStringList({ uid, uid }));

    FakeContactsStore contacts;
    QVERIFY(contacts.addContact("Ann", "Lee", "(555) 123-4567", "ann@example.org", "Work", &error));
    // "example" occurs only in the e-mail address, so the search has to look beyond the names.
    QCOMPARE(contacts.search("example", &error).size(), 1);
    QCOMPARE(contacts.search("nobody", &error).size(), 0);
    QVERIFY(contacts.showContact(contacts.contacts.first().id, &error));
    QCOMPARE(contacts.shown.size(), 1);

    FakeOfficeDocuments office;
    QVERIFY(office.createSpreadsheet("/n/Budget", &error));
    office.failWith = QStringLiteral("no");
    QVERIFY(!office.createTextDocument("/n/Letter", &error));
    // The failed letter leaves no trace, and the spreadsheet made before failWith was set is still
    // listed.
    QCOMPARE(office.spreadsheets, QStringList { "/n/Budget" });
    QVERIFY(office.textDocuments.isEmpty());
}

// Runs the tests under a QCoreApplication, so they need no display. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDesktopServices)
#include "tst_desktopservices.moc"
