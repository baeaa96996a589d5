/*
 * Tests the export window by itself: which field names it offers, how the file type changes its
 * layout, how names move between the two lists, and what a caller reads after it closes. The
 * helpers find controls by object name, so those names are part of what the tests rely on. Names
 * move by button or by dropped text, and both ways must keep the lists sorted and Export enabled
 * just when there is something to export. The results are read from the window's own UserCanceled,
 * Flds and FileType once it has been hidden.
 */
#include "core/output/ExportFields.h"
#include "gui/output/ExportWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

namespace {

// A missing control is recorded as a test failure with its name as the message, so a renamed
// control can be told from a wrong value.
template <typename T> T* child(const ExportWindow& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found) {
        QTest::qFail(name, __FILE__, __LINE__);
    }
    return found;
}

QListWidget* included(const ExportWindow& w)
{
    return child<QListWidget>(w, "IncludedFields");
}

QListWidget* available(const ExportWindow& w)
{
    return child<QListWidget>(w, "AvailableFields");
}

QStringList rowsOf(const QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) {
        rows.append(list->item(i)->text());
    }
    return rows;
}

// Replaces the selection. The match is exact, so "Note" does not also pick "Note Status"; a text
// that is not in the list selects nothing.
void select(QListWidget* list, const QStringList& texts)
{
    list->clearSelection();
    for (const QString& text : texts) {
        for (QListWidgetItem* row : list->findItems(text, Qt::MatchExactly)) {
            row->setSelected(true);
        }
    }
}

// Uses click(), which does nothing on a disabled button, just as for a user.
void press(const ExportWindow& w, const char* name)
{
    child<QPushButton>(w, name)->click();
}

// Text dropped on a list, as a drag from the other list or another program brings it.
void dropText(QListWidget* list, const QString& text)
{
    // The events do not take ownership of the data, so it lives on the stack here and outlasts
    // both of them.
    QMimeData data;
    data.setText(text);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(QPoint(10, 10), actions, &data, Qt::LeftButton, Qt::NoModifier);
    // An item view receives drag and drop events on its viewport, so they are sent there and not
    // to the list itself. The enter event comes first, as in a real drag.
    QApplication::sendEvent(list->viewport(), &enter);
    QDropEvent drop(QPointF(10, 10), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
}

// The window's layout as the user sees it.
struct Layout
{
    bool listsShown;
    int buttonsTop;
    int height;
    bool exportEnabled;
    bool operator==(const Layout&) const = default;
};

Layout layoutOf(const ExportWindow& w)
{
    // Asks isHidden() and not isVisible(), because most tests never show the window: isVisible()
    // would be false for every control in it, while isHidden() still tells which ones the layout
    // has put away.
    return { !included(w)->isHidden() && !available(w)->isHidden()
                 && !child<QPushButton>(w, "BevelButton3")->isHidden(),
             child<QPushButton>(w, "OKBtn")->y(),
             w.height(),
             child<QPushButton>(w, "OKBtn")->isEnabled() };
}

} // namespace

namespace QTest {
// Lets a failed QCOMPARE print both layouts in words. QTest frees the returned text with delete[],
// hence qstrdup().
template <> char* toString(const Layout& l)
{
    return qstrdup(QStringLiteral("lists %1, buttons at %2, height %3, export %4")
                       .arg(l.listsShown)
                       .arg(l.buttonsTop)
                       .arg(l.height)
                       .arg(l.exportEnabled)
                       .toUtf8());
}
} // namespace QTest

class TestExportWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensWithTheFourteenNames();
    void fileTypeChoosesTheLayout();
    void bevelButtonsMoveRows();
    void dropsMoveNames();
    void whatTheCallerReads_data();
    void whatTheCallerReads();
};

void TestExportWindow::opensWithTheFourteenNames()
{
    ExportWindow w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Export"));
    QCOMPARE(w.width(), 381);
    const QStringList names = { "Attachment Paths",
                                "Category",
                                "Creation Date",
                                "Encryption Status",
                                "File Name",
                                "File Path",
                                "Flag Status",
                                "Keyword",
                                "Modification Date",
                                "Note",
                                "Note Status",
                                "Save Version",
                                "Title",
                                "To-Dos" };
    QCOMPARE(rowsOf(available(w)), names);
    // The window's list and the field table must agree, so a field added to one alone fails here.
    QCOMPARE(ExportFields::sortedNames(), names);
    QCOMPARE(rowsOf(included(w)), QStringList());
    QComboBox* types = child<QComboBox>(w, "FileTypePopup");
    QCOMPARE(types->count(), 3);
    QCOMPARE(types->itemText(0), QStringLiteral("Comma Separated Values (.csv)"));
    QCOMPARE(types->itemText(1), QStringLiteral("Tab Delimited Text (.txt)"));
    QCOMPARE(types->itemText(2), QStringLiteral("Rich Text Format (.rtf)"));
    QCOMPARE(w.FileType, QStringLiteral("Comma Separated Values (.csv)"));
    // Export starts disabled because a table without columns has nothing to write.
    QCOMPARE(layoutOf(w), (Layout { true, 280, 320, false }));
    QCOMPARE(child<QPushButton>(w, "CancelBtn")->y(), 280);
    // Top to bottom "<", ">", "<<", ">>".
    QStringList captions;
    // The numbers in the names do not follow the positions: "<<" is BevelButton4 and ">>" is
    // BevelButton3, the reverse of what the first two suggest.
    for (const char* name : { "BevelButton1", "BevelButton2", "BevelButton4", "BevelButton3" }) {
        captions.append(child<QPushButton>(w, name)->text());
        QCOMPARE(child<QPushButton>(w, name)->focusPolicy(), Qt::NoFocus);
    }
    QCOMPARE(captions, QStringList({ "<", ">", "<<", ">>" }));
}

void TestExportWindow::fileTypeChoosesTheLayout()
{
    ExportWindow w;
    QComboBox* types = child<QComboBox>(w, "FileTypePopup");
    types->setCurrentIndex(2);
    QCOMPARE(w.FileType, QStringLiteral("Rich Text Format (.rtf)"));
    // RTF takes no field list, so Export is enabled with nothing included. The buttons move up by
    // 213, from 280 to 67, and the height shrinks by the same 213, from 320 to 107, which keeps 40
    // pixels from the buttons' top to the window's bottom.
    QCOMPARE(layoutOf(w), (Layout { false, 67, 107, true }));
    types->setCurrentIndex(1);
    QCOMPARE(w.FileType, QStringLiteral("Tab Delimited Text (.txt)"));
    QCOMPARE(layoutOf(w), (Layout { true, 280, 320, false }));
    // The lists keep their rows while hidden.
    select(available(w), { "Title" });
    // One field is included before the lists are hidden, so coming back to a table format must
    // show it again and leave Export enabled.
    press(w, "BevelButton1");
    types->setCurrentIndex(2);
    types->setCurrentIndex(0);
    QCOMPARE(rowsOf(included(w)), QStringList { "Title" });
    QCOMPARE(layoutOf(w), (Layout { true, 280, 320, true }));
}

void TestExportWindow::bevelButtonsMoveRows()
{
    ExportWindow w;
    const QStringList all = ExportFields::sortedNames();
    // The arrows point at the included list: "<" and "<<" add fields to it, ">" and ">>" take them
    // out.
    press(w, "BevelButton4"); // "<<"
    QCOMPARE(rowsOf(included(w)), all);
    QCOMPARE(rowsOf(available(w)), QStringList());
    QVERIFY(child<QPushButton>(w, "OKBtn")->isEnabled());
    press(w, "BevelButton3"); // ">>"
    QCOMPARE(rowsOf(available(w)), all);
    QVERIFY(!child<QPushButton>(w, "OKBtn")->isEnabled());
    // The last row and another, by "<": both move, both lists stay sorted.
    select(available(w), { "To-Dos", "Category" });
    press(w, "BevelButton1");
    QCOMPARE(rowsOf(included(w)), QStringList({ "Category", "To-Dos" }));
    // Fourteen names less the two moved.
    QCOMPARE(available(w)->count(), 12);
    select(included(w), { "To-Dos" });
    press(w, "BevelButton2"); // ">"
    QCOMPARE(rowsOf(included(w)), QStringList { "Category" });
    QCOMPARE(rowsOf(available(w)).last(), QStringLiteral("To-Dos"));
    // Removing the last included field disables Export again.
    select(included(w), { "Category" });
    press(w, "BevelButton2");
    QVERIFY(!child<QPushButton>(w, "OKBtn")->isEnabled());
}

void TestExportWindow::dropsMoveNames()
{
    ExportWindow w;
    int beeps = 0;
    // Replaces the sound with a counter, so a refused drop can be checked.
    w.setBeep([&beeps] { ++beeps; });
    // A row's drag carries that row's text.
    QListWidget* from = available(w);
    const QModelIndex title = from->model()->index(int(rowsOf(from).indexOf("Title")), 0);
    // The model hands over a new object that the caller owns, so the unique_ptr frees it.
    std::unique_ptr<QMimeData> dragged(from->model()->mimeData({ title }));
    QCOMPARE(dragged->text(), QStringLiteral("Title"));

    dropText(included(w), dragged->text());
    QCOMPARE(rowsOf(included(w)), QStringList { "Title" });
    QVERIFY(!rowsOf(available(w)).contains("Title"));
    QVERIFY(child<QPushButton>(w, "OKBtn")->isEnabled());
    QCOMPARE(beeps, 0);
    // Onto the list it came from: a beep, no change.
    dropText(included(w), QStringLiteral("Title"));
    QCOMPARE(beeps, 1);
    QCOMPARE(rowsOf(included(w)), QStringList { "Title" });
    // Text from another program: a field's name moves that field, in sorted place.
    dropText(included(w), QStringLiteral("Keyword"));
    QCOMPARE(rowsOf(included(w)), QStringList({ "Keyword", "Title" }));
    // Title and Keyword are both included now, which leaves 12 of 14; giving Title back below
    // makes it 13.
    QCOMPARE(available(w)->count(), 12);
    // Dragged back onto the available list.
    dropText(available(w), QStringLiteral("Title"));
    QCOMPARE(rowsOf(included(w)), QStringList { "Keyword" });
    QCOMPARE(available(w)->count(), 13);
    dropText(available(w), QStringLiteral("Keyword"));
    QVERIFY(!child<QPushButton>(w, "OKBtn")->isEnabled());
}

// Every row includes the same three fields before it ends the window, so an empty list for the
// cancelled endings shows that the choice is withheld and not that none was made.
void TestExportWindow::whatTheCallerReads_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("canceled");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("Export") << "Export" << false << QStringList({ "Category", "Note", "Title" });
    QTest::newRow("Cancel") << "Cancel" << true << QStringList();
    QTest::newRow("Escape") << "Escape" << true << QStringList();
    // The close box is Cancel: the export does not run on a half-made choice.
    QTest::newRow("close box") << "close" << true << QStringList();
}

void TestExportWindow::whatTheCallerReads()
{
    QFETCH(QString, ending);
    QFETCH(bool, canceled);
    QFETCH(QStringList, fields);
    ExportWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Return does nothing while Export is disabled.
    QTest::keyClick(&w, Qt::Key_Return);
    QVERIFY(w.isVisible());
    // Named out of order on purpose: the fields come back as Category, Note, Title, the sorted
    // order of the included list.
    select(available(w), { "Title", "Note", "Category" });
    press(w, "BevelButton1");
    if (ending == QLatin1String("Export")) {
        // The same key that did nothing above now exports, because a field has been included in
        // between.
        QTest::keyClick(&w, Qt::Key_Return);
    } else if (ending == QLatin1String("Cancel")) {
        press(w, "CancelBtn");
    } else if (ending == QLatin1String("Escape")) {
        QTest::keyClick(&w, Qt::Key_Escape);
    } else {
        w.close();
    }
    QVERIFY(!w.isVisible());
    QCOMPARE(w.UserCanceled, canceled);
    QCOMPARE(w.Flds, fields);
    // The file type stays readable after a cancel too, so a caller has to look at UserCanceled
    // before it acts on it.
    QCOMPARE(w.FileType, QStringLiteral("Comma Separated Values (.csv)"));
}

QTEST_MAIN(TestExportWindow)
#include "tst_exportwindow.moc"
