#pragma once

#include <QList>
#include <QPersistentModelIndex>
#include <QSortFilterProxyModel>

// The note window's to-do list as the user sees it: the rows of a
// ToDoListModel in their order, less the done to-dos that "Show Open Only"
// hid when it was applied. Hidden rows stay in the model (and so in the
// note); a to-do ticked done afterwards stays in sight until the filter is
// applied again.
class ToDoOpenOnlyProxy : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ToDoOpenOnlyProxy(QObject* parent = nullptr);

    // Hides the done rows of now (openOnly), or shows every row.
    void applyFilter(bool openOnly);
    bool isOpenOnly() const { return m_openOnly; }
    int hiddenCount() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool m_openOnly = false;
    QList<QPersistentModelIndex> m_hidden; // follow their rows through sorts
};
