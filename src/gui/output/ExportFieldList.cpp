/*
 * Keeps a list of field names as plain text rows and carries them by drag and drop as text. A drag
 * sends out the text of the current row, and a drop is split into lines and passed on by signal.
 * Neither step changes the rows: whoever receives textsDropped must add the texts to one list and
 * remove them from the other with appendTexts and removeTexts.
 */
#include "gui/output/ExportFieldList.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>

ExportFieldList::ExportFieldList(const QString& name, QWidget* parent)
    : QListWidget(parent)
{
    setObjectName(name);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

QStringList ExportFieldList::texts() const
{
    QStringList all;
    for (int row = 0; row < count(); ++row) {
        all.append(item(row)->text());
    }
    return all;
}

void ExportFieldList::appendTexts(const QStringList& texts)
{
    addItems(texts);
}

QStringList ExportFieldList::takeSelected()
{
    QStringList taken;
    // Taking a row moves the next one up into the same index, so row advances only past a row that
    // stays.
    for (int row = 0; row < count();) {
        if (item(row)->isSelected()) {
            QListWidgetItem* gone = takeItem(row);
            taken.append(gone->text());
            // takeItem hands the item over to the caller, so it is deleted here once its text is
            // read.
            delete gone;
        } else {
            ++row;
        }
    }
    return taken;
}

QStringList ExportFieldList::takeAll()
{
    const QStringList all = texts();
    clear();
    return all;
}

void ExportFieldList::removeTexts(const QStringList& texts)
{
    // Runs from the bottom so that a removal shifts only rows already checked.
    for (int row = count() - 1; row >= 0; --row) {
        if (texts.contains(item(row)->text())) {
            delete takeItem(row);
        }
    }
}

bool ExportFieldList::holds(const QString& text) const
{
    return texts().contains(text);
}

QStringList ExportFieldList::mimeTypes() const
{
    return { QStringLiteral("text/plain") };
}

QMimeData* ExportFieldList::mimeData(const QList<QListWidgetItem*>& items) const
{
    auto* data = new QMimeData;
    if (!items.isEmpty()) {
        data->setText(items.first()->text());
    }
    return data;
}

void ExportFieldList::startDrag(Qt::DropActions supportedActions)
{
    // Only the row the drag began on goes, not the rest of the selection.
    QListWidgetItem* row = currentItem();
    if (!row) {
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData({ row }));
    // The result is not used: the source row stays until the receiver of the drop signal removes
    // it.
    drag->exec(supportedActions, Qt::CopyAction);
}

void ExportFieldList::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasText()) {
        Q_EMIT dragEntered();
        event->acceptProposedAction();
        return;
    }
    event->ignore();
}

void ExportFieldList::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasText()) {
        Q_EMIT dragEntered();
        event->acceptProposedAction();
        return;
    }
    event->ignore();
}

void ExportFieldList::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    if (!data->hasText()) {
        event->ignore();
        return;
    }
    // Several dragged items arrive as lines of one text.
    QStringList texts;
    for (const QString& line : data->text().split(QLatin1Char('\n'))) {
        // Blank lines are skipped: "A\n\nB\n" gives A and B.
        if (!line.isEmpty()) {
            texts.append(line);
        }
    }
    // The dialog moves the rows itself; the view must not remove the source row.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    Q_EMIT textsDropped(texts);
}
