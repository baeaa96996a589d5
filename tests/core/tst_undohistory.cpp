/*
 * Drives UndoHistory through HandleUndo, which takes an action, a field name and the state the
 * field shows now. Snapshots sit in one family per field on an undo and a redo stack, oldest
 * first. Undo first records the shown state if it differs from the newest snapshot, then moves
 * that newest one to the redo family and returns the one below. Redo moves a snapshot back, and
 * the oldest snapshot, the seed, stays put. The tests check the returned states as well as the
 * sizes of the families.
 */
#include "core/text/UndoHistory.h"

#include <QTest>

namespace {

const QString s_notes = QStringLiteral("theNotes");

// "text" or "text|style".
uObject state(const QString& spec)
{
    uObject s;
    const qsizetype bar = spec.indexOf(QLatin1Char('|'));
    s.FldText = bar < 0 ? spec : spec.left(bar);
    // Without a bar the style becomes "plain", a marker that shown() leaves out again, so scripts
    // and results can name plain states by their text alone.
    s.FldCustomStyleData = bar < 0 ? QStringLiteral("plain") : spec.mid(bar + 1);
    return s;
}

QString shown(const std::optional<uObject>& s)
{
    // A dash stands for an empty optional, which is what redo returns when there is nothing to
    // redo.
    if (!s) {
        return QStringLiteral("-");
    }
    return s->FldCustomStyleData == QLatin1String("plain") ? s->FldText
                                                           : s->FldText + QLatin1Char('|') + s->FldCustomStyleData;
}

qsizetype sizeOf(const uFamily* family)
{
    // A field without a family counts as 0, the same as an empty family. Where the difference
    // matters, the test looks at the pointer itself.
    return family ? qsizetype(family->children.size()) : 0;
}

} // namespace

class TestUndoHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void steps_data();
    void steps();
    void otherActionsChangeNothing();
    void bufferSharesTheNotesFamily();
    void completedStyleString_data();
    void completedStyleString();
    void boundKeepsTheSeed_data();
    void boundKeepsTheSeed();
    void clearForgetsEverything();
};

void TestUndoHistory::steps_data()
{
    // Steps: "r:S" records S; "u:S" undoes with the field showing S; "d" redoes.
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("results"); // what undo and redo return, in order
    QTest::addColumn<int>("undoSize");
    QTest::addColumn<int>("redoSize");
    // T is recorded by the first undo, since the top is S2: S1 S2 T becomes S1 S2, with T in redo.
    // The next undo moves S2, and the third finds only S1 and returns it again. Two redos bring
    // back S2 and T, which leaves 3 and 0.
    QTest::newRow("S1, S2, T: undo S2, S1, S1, redo S2, T, nothing")
        << QStringList { "r:S1", "r:S2", "u:T", "u:S2", "u:S1", "d", "d", "d" } << "S2 S1 S1 S2 T -" << 3 << 0;
    // The first undo already returned S1, so the second finds it on top and adds nothing: S1 stays
    // in undo and S2 in redo.
    QTest::newRow("no double record after an undo") << QStringList { "r:S1", "u:S2", "u:S1" } << "S1 S1" << 1 << 1;
    // U goes on top of S1 S2 while T waits in redo. The redo then puts T above U, which gives four
    // snapshots.
    QTest::newRow("a recording keeps the redo family")
        << QStringList { "r:S1", "r:S2", "u:T", "r:U", "d" } << "S2 T" << 4 << 0;
    // The undo records A as the seed and, with nothing below it, returns A itself, so the caller
    // gets a state to show.
    QTest::newRow("undo of a field never recorded shows it as it is") << QStringList { "u:A" } << "A" << 1 << 0;
    QTest::newRow("redo with nothing to redo") << QStringList { "r:A", "d" } << "-" << 1 << 0;
    QTest::newRow("a style-only change is a state of its own")
        << QStringList { "r:a|#000000", "u:a|#FF0000" } << "a|#000000" << 1 << 1;
    // States are compared with regard to case, so ABC is recorded above abc and then moved to
    // redo.
    QTest::newRow("a case-only change is a state of its own") << QStringList { "r:abc", "u:ABC" } << "abc" << 1 << 1;
    QTest::newRow("the same state is not recorded by undo") << QStringList { "r:abc", "u:abc" } << "abc" << 1 << 0;
}

void TestUndoHistory::steps()
{
    QFETCH(QStringList, script);
    QFETCH(QString, results);
    QFETCH(int, undoSize);
    QFETCH(int, redoSize);

    UndoHistory history;
    QStringList got;
    for (const QString& step : script) {
        if (step.startsWith(QLatin1String("r:"))) {
            // Recording returns no state, which tells it apart from an undo, where a state comes
            // back in each step of these scripts.
            QVERIFY(!history.HandleUndo(UndoHistory::Record, s_notes, state(step.mid(2))));
        } else if (step.startsWith(QLatin1String("u:"))) {
            const std::optional<uObject> back = history.HandleUndo(UndoHistory::Undo, s_notes, state(step.mid(2)));
            QVERIFY(back);
            got << shown(back);
        } else {
            // Redo gets an empty state here, and the expected results do not depend on it.
            got << shown(history.HandleUndo(UndoHistory::Redo, s_notes, uObject()));
        }
    }
    QCOMPARE(got.join(QLatin1Char(' ')), results);
    QCOMPARE(sizeOf(history.undoFamily(s_notes)), undoSize);
    QCOMPARE(sizeOf(history.redoFamily(s_notes)), redoSize);
}

void TestUndoHistory::otherActionsChangeNothing()
{
    UndoHistory history;
    history.HandleUndo(UndoHistory::Record, s_notes, state(QStringLiteral("seed")));
    // 5 stands for an action that is neither Record, Undo nor Redo. It yields a blank state, not
    // an empty optional, and leaves the one recorded snapshot alone.
    const std::optional<uObject> result = history.HandleUndo(5, s_notes, state(QStringLiteral("other")));
    QVERIFY(result);
    QVERIFY(result->FldText.isEmpty() && result->FldCustomStyleData.isEmpty() && result->Label.isEmpty());
    QCOMPARE(result->SelStart, 0);
    QCOMPARE(sizeOf(history.undoFamily(s_notes)), 1);
    QVERIFY(!history.HandleUndo(5, QStringLiteral("theTitle"), uObject())->FldText.size());
    // The unknown action must not create a family for a field that has not been recorded.
    QVERIFY(!history.undoFamily(QStringLiteral("theTitle")));
}

void TestUndoHistory::bufferSharesTheNotesFamily()
{
    UndoHistory history;
    history.HandleUndo(UndoHistory::Record, QStringLiteral("theNotesBuffer"), state(QStringLiteral("a")));
    history.HandleUndo(UndoHistory::Record, s_notes, state(QStringLiteral("b")));
    history.HandleUndo(UndoHistory::Record, QStringLiteral("theTitle"), state(QStringLiteral("t")));
    // Three field names make two families, because theNotesBuffer and theNotes share one.
    // Recording creates the redo family along with the undo family, so both stacks have the same
    // size.
    QCOMPARE(history.UndoStack().size(), size_t(2));
    QCOMPARE(history.RedoStack().size(), size_t(2));
    QCOMPARE(sizeOf(history.undoFamily(s_notes)), 2);
    QCOMPARE(history.UndoStack().front().index, -1);
}

void TestUndoHistory::completedStyleString_data()
{
    QTest::addColumn<QString>("styleString");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("empty text, no runs: the default run of length 0")
        << "" << "" << "#000000,DejaVu Sans,12,0,0,0,0,0";
    QTest::newRow("no runs: the default run over the whole text") << "" << "abc" << "#000000,DejaVu Sans,12,0,0,0,0,3";
    // Lengths count whole characters: the emoji takes two UTF-16 units, so the string's size() is
    // 3 but the run's length is 2.
    QTest::newRow("an emoji counts once") << "" << "a\U0001F600" << "#000000,DejaVu Sans,12,0,0,0,0,2";
    // The last two fields of a run are its start and length, so these runs cover 0 to 2 and 3 to
    // 4. Font and size are filled together, and only in the first run; the second keeps its empty
    // font and 0.
    QTest::newRow("only the first run's missing font is filled")
        << "#FF0000,,0,1,0,0,0,3;#000000,,0,0,0,0,3,2" << "abcde"
        << "#FF0000,DejaVu Sans,12,1,0,0,0,3;#000000,,0,0,0,0,3,2";
    QTest::newRow("a first run with a font stays") << "#FF0000,Helvetica,9,0,0,0,0,3;#000000,,0,0,0,0,3,2" << "abcde"
                                                   << "#FF0000,Helvetica,9,0,0,0,0,3;#000000,,0,0,0,0,3,2";
    // A short run is filled up to its size and not padded to the full eight fields.
    QTest::newRow("a first run of two fields gets a size") << "#FF0000," << "abc" << "#FF0000,DejaVu Sans,12";
    // clang-format on
}

void TestUndoHistory::completedStyleString()
{
    QFETCH(QString, styleString);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(UndoHistory::completedStyleString(styleString, text, QStringLiteral("DejaVu Sans"), 12), expected);
}

void TestUndoHistory::boundKeepsTheSeed_data()
{
    QTest::addColumn<int>("recordings");
    QTest::addColumn<int>("unitsEach");
    QTest::addColumn<QString>("secondKept"); // the snapshot right above the seed
    QTest::addColumn<int>("kept");
    // The recordings are the seed and 1 to 100. The limit of 100 snapshots pushes out 1, the
    // oldest after the seed, so 2 follows the seed.
    QTest::newRow("101 recordings: the seed and the newest 99") << 101 << 10 << "2" << 100;
    // 40 steps of 1 MiB each against 32 MiB.
    QTest::newRow("a 40 MiB series") << 41 << 512 * 1024 << "10" << 32;
}

void TestUndoHistory::boundKeepsTheSeed()
{
    QFETCH(int, recordings);
    QFETCH(int, unitsEach);
    QFETCH(QString, secondKept);
    QFETCH(int, kept);

    UndoHistory history;
    // The bulk is one shared string, so the series costs little real memory.
    const QString bulk(unitsEach, QLatin1Char('x'));
    for (int i = 0; i < recordings; ++i) {
        uObject s = state(i == 0 ? QStringLiteral("seed") : QString::number(i));
        s.TextStyleData = i == 0 ? QString() : bulk;
        history.HandleUndo(UndoHistory::Record, s_notes, s);
    }
    const uFamily* family = history.undoFamily(s_notes);
    QVERIFY(family);
    QCOMPARE(family->children.front().FldText, QStringLiteral("seed"));
    QCOMPARE(family->children[1].FldText, secondKept);
    QCOMPARE(family->children.back().FldText, QString::number(recordings - 1));
    QCOMPARE(qsizetype(family->children.size()), qsizetype(kept));
    QVERIFY(history.textUnits() <= UndoHistory::s_maxTextUnits);

    // Undo walks down to the seed and stops there.
    std::optional<uObject> back;
    for (int i = 0; i < kept + 2; ++i) {
        // The newest snapshot is passed as the shown state, so no undo records anything new. With
        // 100 kept, 99 undos reach the seed and the last three must return it again.
        back = history.HandleUndo(UndoHistory::Undo, s_notes, family->children.back());
    }
    QCOMPARE(back->FldText, QStringLiteral("seed"));
}

void TestUndoHistory::clearForgetsEverything()
{
    UndoHistory history;
    history.HandleUndo(UndoHistory::Record, s_notes, state(QStringLiteral("old note")));
    history.HandleUndo(UndoHistory::Undo, s_notes, state(QStringLiteral("old note edited")));
    history.clear();
    QVERIFY(history.UndoStack().empty() && history.RedoStack().empty());
    QCOMPARE(history.textUnits(), qsizetype(0));
    // If a snapshot had survived clear(), this undo would return the old note's text and put it
    // into the new one.
    QCOMPARE(shown(history.HandleUndo(UndoHistory::Undo, s_notes, state(QStringLiteral("new note")))),
             QStringLiteral("new note"));
}

QTEST_GUILESS_MAIN(TestUndoHistory)
#include "tst_undohistory.moc"
