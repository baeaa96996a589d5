/*
 * Shows one of two lists in the same tree widget, refilled from Lists whenever a kind is chosen. A
 * drop calls moveRow, which shifts the row and only sets BookmarksReordered. UpdateAfterReorder
 * hands the new order over later: when a check mark changes, before bookmarks are deleted, before
 * the keywords are shown, and on Done. Until then the hidden column of each row keeps the position
 * its bookmark has in Lists. Construction leaves the list empty until chooseBookmarks,
 * chooseKeywords or a click on a radio button fills it.
 */
#include "gui/ui/dialogs/ListBoxDialog.h"

#include "core/app/DialogSeam.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <functional>

namespace {

constexpr int DialogWidth = 433;
constexpr int DialogHeight = 238;

enum Column
{
    CheckColumn = 0,
    TextColumn = 1,
    PositionColumn = 2, // hidden: the position of the row's bookmark in the list
};

// The list box: a dragged row carries its own row number, and a drop moves
// it here and reports the move from one row to another. The drag never
// removes a row afterwards, whatever action the drop reports: Qt's own end of
// a move would take the row that was just put in its new place.
class ListBox : public QTreeWidget
{
public:
    using Moved = std::function<void(int from, int to)>;

    ListBox(QWidget* parent, Moved moved)
        : QTreeWidget(parent)
        , m_moved(std::move(moved))
    {
    }

protected:
    QStringList mimeTypes() const override { return { QString::fromLatin1(s_rowFormat) }; }

    // Only the first item counts, and its row travels as decimal text, so row 3 is sent as "3".
    // With no items there is nothing to carry, and startDrag gives up on the null.
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override
    {
        if (items.isEmpty()) {
            return nullptr;
        }
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(s_rowFormat), QByteArray::number(indexOfTopLevelItem(items.first())));
        return data;
    }

    void startDrag(Qt::DropActions) override
    {
        QTreeWidgetItem* dragged = currentItem();
        QMimeData* data = dragged ? mimeData({ dragged }) : nullptr;
        if (!data) {
            return;
        }
        // The drag takes ownership of the data, and a picture of the row follows the pointer. The
        // result of exec is dropped because dropEvent has already moved the row by then.
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        drag->setPixmap(viewport()->grab(visualItemRect(dragged)));
        drag->exec(Qt::MoveAction);
    }

    void dragEnterEvent(QDragEnterEvent* event) override
    {
        // The base class runs first for its drag state, then acceptRow has the last word on
        // whether the drag is welcome.
        QTreeWidget::dragEnterEvent(event);
        acceptRow(event);
    }

    void dragMoveEvent(QDragMoveEvent* event) override
    {
        QTreeWidget::dragMoveEvent(event);
        acceptRow(event);
    }

    void dropEvent(QDropEvent* event) override
    {
        const int from = draggedRow(event);
        if (from < 0) {
            event->ignore();
            return;
        }
        const QPoint pos = event->position().toPoint();
        const QModelIndex at = indexAt(pos);
        // Without a row under the pointer the target is the end of the list. Otherwise the upper
        // half of a row means before it and the lower half after it.
        int to = topLevelItemCount();
        if (at.isValid()) {
            to = at.row() + (pos.y() >= visualRect(at).center().y() ? 1 : 0);
        }
        // The target so far counts the dragged row, which is taken out before it is put back, so a
        // move downwards ends one lower. With five rows, row 1 dropped on the lower half of row 3
        // gives 4, then 3; row 3 dropped on the upper half of row 1 stays at 1.
        if (from < to) {
            --to;
        }
        event->setDropAction(Qt::MoveAction);
        event->accept();
        // The base dropEvent is not called, so the scrolling and the drag state it would end are
        // ended here.
        stopAutoScroll();
        setState(NoState);
        viewport()->update();
        if (from != to) {
            m_moved(from, to);
        }
    }

private:
    static constexpr const char* s_rowFormat = "application/x-quillmar-list-row";

    // The row a drag of this list carries; -1 for anything else, or while
    // the list takes no drags (the keywords).
    int draggedRow(const QDropEvent* event) const
    {
        if (dragDropMode() != InternalMove || !event->mimeData()->hasFormat(QString::fromLatin1(s_rowFormat))) {
            return -1;
        }
        // Text that is not a number, or a row outside the present list, counts as a foreign drag.
        bool ok = false;
        const int row = event->mimeData()->data(QString::fromLatin1(s_rowFormat)).toInt(&ok);
        return ok && row >= 0 && row < topLevelItemCount() ? row : -1;
    }

    void acceptRow(QDragMoveEvent* event)
    {
        if (draggedRow(event) < 0) {
            event->ignore();
            return;
        }
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }

    Moved m_moved;
};

} // namespace

ListBoxDialog::ListBoxDialog(Lists& lists, DialogSeam& dialogs, QWidget* anchor, QWidget* parent)
    : CentredDialog(anchor, parent)
    , m_lists(lists)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("ListBoxDialog"));
    setWindowModality(Qt::WindowModal);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint);
    setMinimumSize(64, 64);
    // A resize of a hidden widget is delivered when it is shown, so resizeEvent finds the controls
    // that CreateControls makes next.
    resize(DialogWidth, DialogHeight);
    CreateControls();
}

ListBoxDialog::~ListBoxDialog() = default;

QString ListBoxDialog::bookmarksQuestion()
{
    return tr("Are you sure you want to delete the checked bookmarks?");
}

QString ListBoxDialog::keywordsQuestion()
{
    return tr("Are you sure you want to delete the checked keywords?  This keyword will be removed from all the "
              "notes containing it.");
}

void ListBoxDialog::CreateControls()
{
    m_radioButton1 = new QRadioButton(tr("Bookmarks"), this);
    m_radioButton1->setObjectName(QStringLiteral("RadioButton1"));
    m_radioButton1->setChecked(true);
    m_radioButton2 = new QRadioButton(tr("Keywords"), this);
    m_radioButton2->setObjectName(QStringLiteral("RadioButton2"));
    m_progressBar1 = new QProgressBar(this);
    m_progressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar1->setRange(0, 100);
    m_progressBar1->setValue(0);
    m_progressBar1->setTextVisible(false);

    m_listbox1 = new ListBox(this, [this](int from, int to) { moveRow(from, to); });
    m_listbox1->setObjectName(QStringLiteral("Listbox1"));
    m_listbox1->setColumnCount(3);
    m_listbox1->setHeaderHidden(true);
    m_listbox1->setRootIsDecorated(false);
    m_listbox1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listbox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listbox1->header()->setStretchLastSection(false);
    // Lets the check column be as narrow as the 20 pixels set below, whatever minimum the style
    // asks for.
    m_listbox1->header()->setMinimumSectionSize(0);
    m_listbox1->header()->setSectionResizeMode(CheckColumn, QHeaderView::Fixed);
    m_listbox1->header()->setSectionResizeMode(TextColumn, QHeaderView::Stretch);
    m_listbox1->setColumnWidth(CheckColumn, 20);
    m_listbox1->setColumnHidden(PositionColumn, true);
    m_listbox1->setDefaultDropAction(Qt::MoveAction);
    m_listbox1->setDropIndicatorShown(true);

    m_staticText1 = new QLabel(this);
    m_staticText1->setObjectName(QStringLiteral("StaticText1"));
    m_staticText1->setWordWrap(true);
    m_staticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_staticText1->setText(tr("Drag rows to change order"));

    m_deleteBtn = new QPushButton(tr("Delete"), this);
    m_deleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
    m_deleteBtn->setEnabled(false);
    // With this off for Delete and Done, Return does not press either of them by default.
    m_deleteBtn->setAutoDefault(false);
    m_cancelBtn1 = new QPushButton(tr("Done"), this);
    m_cancelBtn1->setObjectName(QStringLiteral("CancelBtn1"));
    m_cancelBtn1->setAutoDefault(false);

    setTabOrder(m_listbox1, m_deleteBtn);
    setTabOrder(m_deleteBtn, m_cancelBtn1);
    setTabOrder(m_cancelBtn1, m_radioButton1);
    setTabOrder(m_radioButton1, m_radioButton2);

    // The clicked signal comes from the user and not from setChecked, so chooseBookmarks and
    // chooseKeywords call these handlers themselves.
    connect(m_radioButton1, &QRadioButton::clicked, this, &ListBoxDialog::RadioButton1_Action);
    connect(m_radioButton2, &QRadioButton::clicked, this, &ListBoxDialog::RadioButton2_Action);
    connect(m_listbox1, &QTreeWidget::itemChanged, this, &ListBoxDialog::Listbox1_CellAction);
    connect(m_deleteBtn, &QPushButton::clicked, this, &ListBoxDialog::DeleteBtn_Action);
    connect(m_cancelBtn1, &QPushButton::clicked, this, &ListBoxDialog::CancelBtn1_Action);
}

// The controls keep their distance to the edges the layout locks them to.
void ListBoxDialog::resizeEvent(QResizeEvent* event)
{
    CentredDialog::resizeEvent(event);
    // The fixed numbers hold for a 433 by 238 dialog, and the differences shift or stretch from
    // there. At a width of 533, dw is 100: the list becomes 533 wide and Done moves from 333 to
    // 433.
    const int dw = width() - DialogWidth;
    const int dh = height() - DialogHeight;
    m_radioButton1->setGeometry(4, 7, 125, 20);
    m_radioButton2->setGeometry(141, 7, 88, 20);
    m_progressBar1->setGeometry(296 + dw, 7, 117, 20);
    m_listbox1->setGeometry(0, 34, DialogWidth + dw, 154 + dh);
    m_staticText1->setGeometry(12, 200 + dh, 204, 31);
    m_deleteBtn->setGeometry(237 + dw, 200 + dh, 80, 20);
    m_cancelBtn1->setGeometry(333 + dw, 200 + dh, 80, 20);
}

ListBoxDialog::Mode ListBoxDialog::mode() const
{
    return m_radioButton2->isChecked() ? Mode::Keywords : Mode::Bookmarks;
}

void ListBoxDialog::chooseBookmarks()
{
    m_radioButton1->setChecked(true);
    RadioButton1_Action();
}

void ListBoxDialog::chooseKeywords()
{
    m_radioButton2->setChecked(true);
    RadioButton2_Action();
}

QStringList ListBoxDialog::rowTexts() const
{
    QStringList texts;
    for (int row = 0; row < m_listbox1->topLevelItemCount(); ++row) {
        texts.append(m_listbox1->topLevelItem(row)->text(TextColumn));
    }
    return texts;
}

void ListBoxDialog::setChecked(int row, bool checked)
{
    // A row out of range gives a null item and is passed over. A changed check mark emits
    // itemChanged, so Listbox1_CellAction updates Delete just as for a click.
    if (QTreeWidgetItem* item = m_listbox1->topLevelItem(row); item && (item->flags() & Qt::ItemIsEnabled)) {
        item->setCheckState(CheckColumn, checked ? Qt::Checked : Qt::Unchecked);
    }
}

void ListBoxDialog::moveRow(int from, int to)
{
    // A drop does not get this far once the keywords are shown, since draggedRow refuses it; this
    // answers a direct call.
    if (mode() == Mode::Keywords) {
        QApplication::beep();
        NoticeRequest notice;
        notice.message = tr("Keywords are sorted alphabetically.  Only bookmarks can be reordered by dragging.");
        m_dialogs.showNotice(notice);
        return;
    }
    const int count = m_listbox1->topLevelItemCount();
    if (from < 0 || from >= count || to < 0 || to >= count || from == to) {
        return;
    }
    const QSignalBlocker quiet(m_listbox1);
    // The target is the row's final place, counted after it is taken out: moving 0 to 2 in A, B,
    // C, D gives B, C, A, D. The item keeps its check mark and its hidden position.
    QTreeWidgetItem* item = m_listbox1->takeTopLevelItem(from);
    m_listbox1->insertTopLevelItem(to, item);
    m_listbox1->setCurrentItem(item);
    Listbox1_DragReorderRows();
}

void ListBoxDialog::setRemovingKeywords(bool removing)
{
    // Set before the buttons are touched, because updateDeleteBtn reads it.
    m_removing = removing;
    m_listbox1->setEnabled(!removing);
    m_cancelBtn1->setEnabled(!removing);
    if (removing) {
        m_deleteBtn->setEnabled(false);
    } else {
        m_progressBar1->setValue(0);
        updateDeleteBtn();
    }
}

void ListBoxDialog::showProgress(int value, int maximum)
{
    // The maximum goes first because the bar ignores a value outside its range: 150 of 200 would
    // be lost while the maximum is still 100.
    m_progressBar1->setMaximum(maximum);
    m_progressBar1->setValue(value);
}

void ListBoxDialog::reject()
{
    // Escape ends up here, so it does nothing during a removal.
    if (!m_removing) {
        CentredDialog::reject();
    }
}

// The close box too: the removal reports into this dialog until it ends.
void ListBoxDialog::closeEvent(QCloseEvent* event)
{
    if (m_removing) {
        event->ignore();
        return;
    }
    CentredDialog::closeEvent(event);
}

void ListBoxDialog::RadioButton1_Action()
{
    fill(m_lists.bookmarkNames(), true);
    m_staticText1->setText(tr("Drag rows to change order"));
    m_listbox1->setDragDropMode(QAbstractItemView::InternalMove);
}

void ListBoxDialog::RadioButton2_Action()
{
    // The pending order must go out before fill clears the rows, which hold the only record of it.
    if (BookmarksReordered) {
        UpdateAfterReorder();
    }
    fill(m_lists.keywords(), false);
    m_staticText1->setText(tr("Keyword are ordered alphabetically"));
    m_listbox1->setDragDropMode(QAbstractItemView::NoDragDrop);
}

void ListBoxDialog::fill(const QStringList& texts, bool positions)
{
    {
        // Setting the check marks and texts would emit itemChanged, and Listbox1_CellAction could
        // then hand on an order read from a half-filled list.
        const QSignalBlocker quiet(m_listbox1);
        m_listbox1->clear();
        for (int row = 0; row < texts.size(); ++row) {
            auto* item = new QTreeWidgetItem(m_listbox1);
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable
                           | (positions ? Qt::ItemIsDragEnabled : Qt::NoItemFlags));
            item->setCheckState(CheckColumn, Qt::Unchecked);
            item->setText(TextColumn, texts.at(row));
            item->setText(PositionColumn, positions ? QString::number(row) : QString());
        }
    }
    // The new rows all start unchecked, so there is nothing to delete.
    m_deleteBtn->setEnabled(false);
}

void ListBoxDialog::Listbox1_CellAction(QTreeWidgetItem*, int column)
{
    if (column != CheckColumn) {
        return;
    }
    if (BookmarksReordered) {
        UpdateAfterReorder();
    }
    updateDeleteBtn();
}

void ListBoxDialog::Listbox1_DragReorderRows()
{
    // Drags add up under this one flag and reach Lists as a single new order.
    BookmarksReordered = true;
}

QList<int> ListBoxDialog::checkedRows() const
{
    // The rows come out in ascending order, which DeleteBtn_Action relies on when it removes them
    // from the bottom.
    QList<int> rows;
    for (int row = 0; row < m_listbox1->topLevelItemCount(); ++row) {
        if (m_listbox1->topLevelItem(row)->checkState(CheckColumn) == Qt::Checked) {
            rows.append(row);
        }
    }
    return rows;
}

void ListBoxDialog::updateDeleteBtn()
{
    m_deleteBtn->setEnabled(!m_removing && !checkedRows().isEmpty());
}

void ListBoxDialog::DeleteBtn_Action()
{
    const bool bookmarks = mode() == Mode::Bookmarks;
    ChoiceRequest request;
    request.message = bookmarks ? bookmarksQuestion() : keywordsQuestion();
    request.explanation = bookmarks ? tr("You cannot undo these changes.")
                                    : tr("Clearing keywords can take a long time and cannot be undone.");
    request.buttons = { { Answer::Cancel, tr("Don't Delete") }, { Answer::Continue, tr("Continue") } };
    request.cancelButton = Answer::Cancel;
    request.icon = DialogIcon::Caution;
    if (m_dialogs.choose(request) != Answer::Continue) {
        return;
    }
    if (bookmarks) {
        // Lists deletes by position, so it must know the order on screen first. If C is dragged to
        // the top of A, B, C and checked, row 0 would still mean A in the old order.
        if (BookmarksReordered) {
            UpdateAfterReorder();
        }
        m_lists.removeBookmarks(checkedRows());
        RadioButton1_Action();
        return;
    }
    QStringList keywords;
    const QList<int> rows = checkedRows();
    {
        const QSignalBlocker quiet(m_listbox1);
        // Going from the bottom up keeps the remaining row numbers valid: with rows 1 and 3
        // checked, taking row 1 first would turn row 3 into row 2. A taken item belongs to the
        // caller, so it is deleted once its text is saved.
        for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
            QTreeWidgetItem* item = m_listbox1->takeTopLevelItem(*row);
            keywords.append(item->text(TextColumn));
            delete item;
        }
    }
    m_deleteBtn->setEnabled(false);
    if (!m_lists.removeKeywords(keywords)) {
        // Nothing was removed: the list shows the keywords as they are.
        RadioButton2_Action();
    }
}

void ListBoxDialog::CancelBtn1_Action()
{
    if (m_removing) {
        return;
    }
    // Done keeps the dragged order, so it is handed over before the dialog closes.
    if (BookmarksReordered) {
        UpdateAfterReorder();
    }
    accept();
}

void ListBoxDialog::UpdateAfterReorder()
{
    // The hidden numbers read from the top are the new order in terms of the old one: A, B, C, D
    // with A moved to third place gives 1, 2, 0, 3.
    QList<int> recorded;
    for (int row = 0; row < m_listbox1->topLevelItemCount(); ++row) {
        recorded.append(m_listbox1->topLevelItem(row)->text(PositionColumn).toInt());
    }
    m_lists.reorderBookmarks(recorded);
    const QSignalBlocker quiet(m_listbox1);
    // Lists now has this order, so the rows are numbered afresh from 0. With the old numbers left
    // in place, the next drag would be reported against an order that no longer holds.
    for (int row = 0; row < m_listbox1->topLevelItemCount(); ++row) {
        m_listbox1->topLevelItem(row)->setText(PositionColumn, QString::number(row));
    }
    BookmarksReordered = false;
}
