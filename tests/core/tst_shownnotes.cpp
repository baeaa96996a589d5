/*
 * Checks how the note in the preview and the selected table rows together decide which notes and
 * rows are acted on. If rows with notes are selected and none of them is the previewed note, the
 * two disagree and the results are empty. Otherwise the rows supply the notes, and the preview
 * steps in when they supply none.
 */
#include "core/mainwin/ShownNotes.h"

#include <QTest>

Q_DECLARE_METATYPE(ShownNotes)

namespace {

// current is a row number as used in rows; -1 stands for no current row.
ShownNotes shown(const QString& preview, const QList<QPair<int, QString>>& rows, int current = -1)
{
    ShownNotes notes;
    notes.previewPath = preview;
    notes.current = current;
    for (const auto& [row, path] : rows) {
        notes.selected.append({ row, path });
    }
    return notes;
}

QList<int> rowNumbers(const QList<ShownNotes::Row>& rows)
{
    QList<int> numbers;
    for (const ShownNotes::Row& row : rows) {
        numbers.append(row.row);
    }
    return numbers;
}

} // namespace

class TestShownNotes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void actedOn_data();
    void actedOn();
};

void TestShownNotes::actedOn_data()
{
    QTest::addColumn<ShownNotes>("window");
    // rowNotes come from the rows alone, notes may fall back on the preview, and note is the
    // single one chosen.
    QTest::addColumn<QStringList>("rowNotes");
    QTest::addColumn<QStringList>("notes");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<bool>("disagree");

    const QString a = QStringLiteral(":Work:A.Quillmo");
    const QString b = QStringLiteral(":Work:B.Quillmo");
    // clang-format off
    QTest::newRow("nothing shown") << shown({}, {}) << QStringList() << QStringList() << QString() << QList<int>()
                                   << false;
    QTest::newRow("preview only") << shown(a, {}) << QStringList() << QStringList{ a } << a << QList<int>() << false;
    QTest::newRow("row of the preview") << shown(a, { { 3, a } }) << QStringList{ a } << QStringList{ a } << a
                                        << QList<int>{ 3 } << false;
    QTest::newRow("row of another note") << shown(a, { { 3, b } }) << QStringList() << QStringList() << QString()
                                         << QList<int>() << true;
    // One matching row is enough to agree, so both rows count. The single note is the previewed b,
    // not a from the first row.
    QTest::newRow("preview among several") << shown(b, { { 1, a }, { 4, b } }) << QStringList{ a, b }
                                           << QStringList{ a, b } << b << QList<int>{ 1, 4 } << false;
    // Paths match without regard to letter case or the leading colon, and the results take the
    // row's spelling.
    QTest::newRow("letter case and colon") << shown(QStringLiteral("work:a.quillmo"), { { 2, a } }) << QStringList{ a }
                                           << QStringList{ a } << a << QList<int>{ 2 } << false;
    QTest::newRow("unreadable row, no preview") << shown({}, { { 0, b } }) << QStringList{ b } << QStringList{ b } << b
                                                << QList<int>{ 0 } << false;
    // A row with an empty path holds no note: it is left out of the rows and causes no
    // disagreement.
    QTest::newRow("group row and the preview") << shown(a, { { 0, QString() } }) << QStringList() << QStringList{ a }
                                               << a << QList<int>() << false;
    // The note is listed once, but both of its rows are kept.
    QTest::newRow("two to-dos of one note") << shown(a, { { 1, a }, { 2, a } }) << QStringList{ a } << QStringList{ a }
                                            << a << QList<int>{ 1, 2 } << false;
    // The current row goes before the preview: row 4 makes b the single note although a is
    // previewed.
    QTest::newRow("current row among several") << shown(a, { { 1, a }, { 4, b } }, 4) << QStringList{ a, b }
                                               << QStringList{ a, b } << b << QList<int>{ 1, 4 } << false;
    // Being the current row does not lift a disagreement.
    QTest::newRow("current row, rows disagree") << shown(a, { { 4, b } }, 4) << QStringList() << QStringList()
                                                << QString() << QList<int>() << true;
    // clang-format on
}

void TestShownNotes::actedOn()
{
    QFETCH(ShownNotes, window);
    QFETCH(QStringList, rowNotes);
    QFETCH(QStringList, notes);
    QFETCH(QString, note);
    QFETCH(QList<int>, rows);
    QFETCH(bool, disagree);

    QCOMPARE(window.disagree(), disagree);
    QCOMPARE(window.rowNotes(), rowNotes);
    QCOMPARE(window.notes(), notes);
    QCOMPARE(window.note(), note);
    QCOMPARE(rowNumbers(window.rows()), rows);
}

QTEST_GUILESS_MAIN(TestShownNotes)
#include "tst_shownnotes.moc"
