#include "gui/app/App.h"
#include "gui/menus/MenuBar1.h"
#include "support/EncryptedNotesStart.h"

#include <QAction>
#include <QTest>

// The Delete question names encrypted notes as the lists show them while
// unlocked, beside their files ("Encrypted Notes/Encrypted Note 1.Quillmo"
// tells two of them apart from nothing).
class TestEncryptedDeletion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void questionNamesEachNote();
};

void TestEncryptedDeletion::questionNamesEachNote()
{
    EncryptedNotesStart s;
    QVERIFY(s.start());
    QVERIFY(s.clickPadlock());
    QVERIFY(s.encryptedNote(QStringLiteral("Kitchen"), QStringLiteral("Soda bread"), { "buttermilk" }));
    QVERIFY(s.encryptedNote(QStringLiteral("Kitchen"), QStringLiteral("Scones"), { "cream" }));
    // A note open in its window is not deleted; these are closed first.
    QVERIFY(dropNoteWindows());
    s.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.main));
    s.showAll();

    QStringList named;
    for (const QString& title : { QStringLiteral("Soda bread"), QStringLiteral("Scones") }) {
        const QString path = s.pathOf(title);
        QVERIFY2(path.contains(QLatin1String("Encrypted Note")), qPrintable(path));
        named.append(QStringLiteral("Kitchen / %1 (%2)").arg(title, QString(path).mid(1).replace(':', '/')));
    }
    BrowserClicks::clickRow(s.details(), s.rowOf(QStringLiteral("Soda bread")));
    BrowserClicks::clickRow(s.details(), s.rowOf(QStringLiteral("Scones")), Qt::ControlModifier);
    s.app().menuBar()->refreshEnabling();
    QAction* remove = s.app().menuBar()->findItem(QStringLiteral("EditDeleteNote"));
    QVERIFY(remove && remove->isEnabled());
    s.dialogs->answerChoice(Answer::Cancel);
    remove->trigger();

    QCOMPARE(s.dialogs->choices.size(), 1);
    const QString explanation = s.dialogs->choices.first().explanation;
    for (const QString& name : std::as_const(named)) {
        QVERIFY2(explanation.contains(name), qPrintable(explanation));
    }
    QCOMPARE(s.details()->model()->rowCount(), 4);
}

QTEST_MAIN(TestEncryptedDeletion)
#include "tst_encrypteddeletion.moc"
