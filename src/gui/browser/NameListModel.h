#pragma once

#include <QAbstractListModel>
#include <QStringList>

// The rows of the category or the title list: "All", then the names sorted
// without regard to letter case. Each fill is one model reset.
class NameListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role
    {
        RawValueRole = Qt::UserRole + 1, // the name
    };

    // heading: "Categories" or "Titles".
    explicit NameListModel(const QString& heading, QObject* parent = nullptr);

    // Replaces the rows with "All" and the names, sorted.
    void setNames(const QStringList& names);
    const QStringList& rows() const { return m_rows; }
    QString nameAt(int row) const { return m_rows.value(row); }
    // The first row holding the name, letter case ignored; -1 when none does.
    int rowOfName(const QString& name) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString m_heading;
    QStringList m_rows;
    // The names and the locale the rows were sorted from: the same again
    // (a refresh after a save) sort the same way, so the sort is skipped.
    QStringList m_sortedFrom;
    QString m_sortedIn;
    bool m_sorted = false;
};
