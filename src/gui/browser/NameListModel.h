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
    // The last few name lists and their rows, sorted in m_sortedIn: the same
    // names again (a refresh after a save, the slider back to a status seen
    // before) sort the same way, so the sort is skipped.
    struct Sorted
    {
        QStringList from;
        QStringList rows;
    };
    QList<Sorted> m_recent;
    QString m_sortedIn;
};
