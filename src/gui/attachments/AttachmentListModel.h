#pragma once

#include "gui/browser/StringRowModel.h"

// The rows of a window's attachment list: eight text cells per row
// (AttachmentColumns), of which only the name is shown. The rows are the
// note's attachments until the next save; their order is the order saved.
// Rows dragged inside the list carry their numbers in a private type, so a
// drop on the same list reorders and never attaches.
class AttachmentListModel : public StringRowModel
{
    Q_OBJECT

public:
    enum Role
    {
        RawValueRole = Qt::UserRole + 1, // the cell's text exactly as stored
    };

    // The type that carries dragged row numbers inside one list.
    static constexpr const char* RowsMimeType = "application/x-quillmar-attachment-rows";

    explicit AttachmentListModel(QObject* parent = nullptr);

    QStringList row(int index) const { return rowCells(index); }
    void setCell(int row, int column, const QString& text);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Whether data holds rows dragged out of this very list (a reorder).
    bool carriesOwnRows(const QMimeData* data) const;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(
        const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) const override;
    bool
    dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;

    // The headings of the eight columns, never shown.
    static QStringList headings();

Q_SIGNALS:
    // Rows were dragged to a new place inside the list.
    void reordered();

private:
    // Moves the rows (ascending numbers) so they stand together before `before`.
    bool moveTogether(const QList<int>& rows, int before);
};
