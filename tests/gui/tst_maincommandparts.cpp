/*
 * Checks how MainWindowCommandParts hands a menu command along its parts in the order they were
 * appended. The first part that owns the command decides, unless it refuses and was appended with
 * Refusal::PassesOn; then the next owner gets its turn. Two FakePart objects stand in the table,
 * and their counters show which of them was asked and which one ran.
 */
#include "gui/mainwin/MainWindowCommandPart.h"

#include <QTest>

namespace {

// A part that owns one command, answers it as told and counts its runs.
class FakePart : public MainWindowCommandPart
{
public:
    FakePart(bool owns, bool answers)
        : m_owns(owns)
        , m_answers(answers)
    {
    }

    bool handles(MenuCommand command) const override { return m_owns && command == MenuCommand::EditDeleteNote; }
    // A part answers only for a command it owns, so m_answers has no effect while m_owns is false.
    bool answers(MenuCommand command) const override { return handles(command) && m_answers; }
    bool run(MenuCommand command) override
    {
        // Counted before the refusal below, so asked includes refused runs, while ran counts those
        // carried out.
        ++asked;
        if (!answers(command)) {
            return false;
        }
        ++ran;
        return true;
    }

    int asked = 0;
    int ran = 0;

private:
    bool m_owns;
    bool m_answers;
};

} // namespace

class TestMainCommandParts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstOwnerDecides_data();
    void firstOwnerDecides();
    void clearedTableAsksNoPart();
};

void TestMainCommandParts::firstOwnerDecides_data()
{
    QTest::addColumn<bool>("firstOwns");
    QTest::addColumn<bool>("firstAnswers");
    QTest::addColumn<bool>("firstPassesOn");
    QTest::addColumn<bool>("secondAnswers");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("firstRan");
    QTest::addColumn<bool>("secondRan");

    QTest::newRow("the first owner takes it") << true << true << false << true << true << true << false;
    QTest::newRow("the first owner's refusal is final") << true << false << false << true << false << false << false;
    // The first part owns the command but refuses and passes it on, so the second runs it:
    // answered is true, firstRan false and secondRan true.
    QTest::newRow("a refusal passes on") << true << false << true << true << true << false << true;
    QTest::newRow("passed on and refused again") << true << false << true << false << false << false << false;
    QTest::newRow("an owner that answers keeps it") << true << true << true << true << true << true << false;
    QTest::newRow("a part that does not own it is passed over")
        << false << true << false << true << true << false << true;
}

void TestMainCommandParts::firstOwnerDecides()
{
    QFETCH(bool, firstOwns);
    QFETCH(bool, firstAnswers);
    QFETCH(bool, firstPassesOn);
    QFETCH(bool, secondAnswers);
    QFETCH(bool, answered);
    QFETCH(bool, firstRan);
    QFETCH(bool, secondRan);

    FakePart first(firstOwns, firstAnswers);
    FakePart second(true, secondAnswers);
    MainWindowCommandParts parts;
    parts.append(first,
                 firstPassesOn ? MainWindowCommandParts::Refusal::PassesOn : MainWindowCommandParts::Refusal::Final);
    // Nothing follows this part, so its refusal ends the search whichever policy applies.
    parts.append(second);

    // Both calls must agree. answers() must also run nothing: if it did, ran would be 2 after the
    // next line and the comparisons with 1 would fail.
    QCOMPARE(parts.answers(MenuCommand::EditDeleteNote), answered);
    QCOMPARE(parts.run(MenuCommand::EditDeleteNote), answered);
    QCOMPARE(first.ran == 1, firstRan);
    QCOMPARE(second.ran == 1, secondRan);
    // A part that does not own the command is never asked to run it.
    QVERIFY(firstOwns || first.asked == 0);
    // A command no part owns is answered by none.
    QVERIFY(!parts.answers(MenuCommand::FileNewToDo));
    QVERIFY(!parts.run(MenuCommand::FileNewToDo));
}

void TestMainCommandParts::clearedTableAsksNoPart()
{
    FakePart part(true, true);
    MainWindowCommandParts parts;
    // The part is appended and then cleared, so a leftover entry would show up as an answer or in
    // asked.
    parts.append(part);
    parts.clear();
    QVERIFY(!parts.answers(MenuCommand::EditDeleteNote));
    QVERIFY(!parts.run(MenuCommand::EditDeleteNote));
    QCOMPARE(part.asked, 0);
}

QTEST_GUILESS_MAIN(TestMainCommandParts)
#include "tst_maincommandparts.moc"
