/*
 * Reads the top-level rows of a tree view as text and sends mouse clicks to its viewport; a click
 * by name looks the row up in that text, then clicks it by number.
 */
#pragma once

#include <QHeaderView>
#include <QStringList>
#include <QTest>
#include <QTreeView>

// Reading and clicking the browser's lists as a user would.
namespace BrowserClicks {

inline QStringList rowsOf(QTreeView* view, int column = 0)
{
    QStringList rows;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        rows.append(view->model()->index(row, column).data().toString());
    }
    return rows;
}

inline void clickRow(QTreeView* view, int row, Qt::KeyboardModifiers modifiers = {})
{
    // A failed check returns from this helper only, so the calling test runs on.
    QVERIFY2(row >= 0 && row < view->model()->rowCount(), "row in the list");
    view->scrollTo(view->model()->index(row, 0));
    // The column drawn 5 pixels from the header's left edge, whichever the column order puts
    // there.
    const QModelIndex index = view->model()->index(row, view->header()->logicalIndexAt(5));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(index).center());
}

inline void clickName(QTreeView* view, const QString& name)
{
    const QStringList rows = rowsOf(view);
    QVERIFY2(rows.contains(name), qPrintable(name + " in " + rows.join(',')));
    // Of several rows with the same name, the topmost is clicked.
    clickRow(view, int(rows.indexOf(name)));
}

} // namespace BrowserClicks
