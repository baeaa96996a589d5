#pragma once

#include <QTreeView>

#include <functional>

class AttachmentListModel;

// A window's attachment list: only the name column shows, several rows can
// be selected, rows reorder by dragging inside the list and leave it as
// copies (through the drag-out hook). Only the list's own rows are taken
// by a drop (the model checks where they came from).
class AttachmentListView : public QTreeView
{
    Q_OBJECT

public:
    explicit AttachmentListView(QWidget* parent = nullptr);

    AttachmentListModel* attachments() const { return m_model; }

    // The selected row numbers, ascending.
    QList<int> selectedRowNumbers() const;

    // Starts the drag of the selected rows; unset, a drag carries only the
    // row numbers (a reorder).
    using DragStarter = std::function<void(AttachmentListView& view, QMimeData* rowData)>;
    void setDragStarter(DragStarter starter) { m_dragStarter = std::move(starter); }

    // Files or notes are being dragged over the list: it shows where they go.
    void setDropHighlight(bool on);
    bool dropHighlight() const { return m_dropHighlight; }

Q_SIGNALS:
    // Every key press, before the list handles it (arrows still move the selection).
    void keyPressed(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void paintEvent(QPaintEvent* event) override;

private:
    AttachmentListModel* m_model;
    DragStarter m_dragStarter;
    bool m_dropHighlight = false;
};
