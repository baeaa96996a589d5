/*
 * Fills a three-column table, the third column hidden and holding each row's colour text, and runs
 * it by mouse alone. An event filter on the table's viewport turns moves into a selection and a
 * release into a choice, so the selected row is the only link between pointing and choosing. The
 * choice lands in SelColor and HexColors. ColorSwatchDelegate reads the rows back through the
 * picker's accessors to paint them.
 */
#include "gui/ui/dialogs/ColorPickerWindow.h"

#include "core/ui/ColorText.h"
#include "gui/ui/dialogs/ColorSwatchDelegate.h"

#include <QColorDialog>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableWidget>
#include <QVBoxLayout>

ColorPickerWindow::ColorPickerWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ColorPickerWindow"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Choose a Color"));
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(213, 184);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    m_list = new QTableWidget(0, 3, this);
    m_list->setObjectName(QStringLiteral("PopupListBox"));
    m_list->horizontalHeader()->hide();
    m_list->verticalHeader()->hide();
    // Compact rows: a 14-pixel swatch with a pixel above and below.
    m_list->verticalHeader()->setMinimumSectionSize(1);
    m_list->verticalHeader()->setDefaultSectionSize(18);
    m_list->setShowGrid(false);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without focus the table gets no arrow keys, which would move the selection away from the
    // pointer.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setColumnWidth(SwatchColumn, 50);
    m_list->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    m_list->setColumnHidden(ColorTextColumn, true);
    m_list->setItemDelegate(new ColorSwatchDelegate(this));
    // Without tracking, moves arrive only while a button is down, and pointing alone would select
    // nothing.
    m_list->setMouseTracking(true);
    m_list->viewport()->setMouseTracking(true);
    m_list->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
}

void ColorPickerWindow::setRows(const QString& menuItems, const QString& hexColors)
{
    MenuItems = menuItems;
    HexColors = hexColors;
    const QStringList names = menuItems.split(QLatin1Char(','));
    const QStringList colors = hexColors.split(QLatin1Char(','));
    // The names set the number of rows, and value(i) gives an empty text where the colours run
    // out. Names "A,,B" with a single colour text make three rows: "A" with that colour, then an
    // unnamed row and "B", both with an empty colour text.
    for (int i = 0; i < names.size(); ++i) {
        addRow(names.at(i), colors.value(i));
    }
}

void ColorPickerWindow::addRow(const QString& name, const QString& colorText)
{
    const int row = m_list->rowCount();
    m_list->insertRow(row);
    m_list->setItem(row, SwatchColumn, new QTableWidgetItem());
    m_list->setItem(row, NameColumn, new QTableWidgetItem(name));
    m_list->setItem(row, ColorTextColumn, new QTableWidgetItem(colorText));
}

QColor ColorPickerWindow::StringToColor(const QString& text)
{
    return ColorText::toColor(text);
}

QString ColorPickerWindow::ColorToString(const QColor& color)
{
    return ColorText::fromColor(color);
}

int ColorPickerWindow::rowCount() const
{
    return m_list->rowCount();
}

QString ColorPickerWindow::nameAt(int row) const
{
    const QTableWidgetItem* item = m_list->item(row, NameColumn);
    return item ? item->text() : QString();
}

QString ColorPickerWindow::colorTextAt(int row) const
{
    const QTableWidgetItem* item = m_list->item(row, ColorTextColumn);
    return item ? item->text() : QString();
}

bool ColorPickerWindow::showsCheckMark(int row) const
{
    // With five rows, rows 0 to 3 can carry the mark and row 4 cannot.
    if (HideCheckmark || row < 0 || row >= rowCount() - 1) {
        return false;
    }
    return ColorText::sameColor(SelColor, colorTextAt(row));
}

bool ColorPickerWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_list->viewport()) {
        return QDialog::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseMove:
        followPointer(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Taken whole, so that only the release chooses.
        return true;
    case QEvent::MouseButtonRelease:
        takeChoice();
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void ColorPickerWindow::showEvent(QShowEvent* event)
{
    // Forgotten so that the first move after reopening counts as reaching a new row, even over the
    // row left last time.
    m_lastRow = -1;
    QDialog::showEvent(event);
}

void ColorPickerWindow::followPointer(const QPoint& pos)
{
    // rowAt gives -1 below the last row. Going from row 2 to there, or to an unnamed row, clears
    // the selection, so a release at that spot chooses nothing.
    const int row = m_list->rowAt(pos.y());
    // Rewrite the selection only when the pointer reaches another row.
    if (row < rowCount() && row != m_lastRow) {
        m_list->clearSelection();
        if (row >= 0 && !nameAt(row).isEmpty()) {
            m_list->selectRow(row);
        }
    }
    m_lastRow = row;
}

void ColorPickerWindow::takeChoice()
{
    const QList<QTableWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty()) {
        // Released over no named row: nothing chosen.
        reject();
        return;
    }
    const int row = selected.first()->row();
    if (nameAt(row) == QLatin1String("Other...")) {
        // The dialog deletes itself on closing and the QPointer then turns null, so only a colour
        // dialog that still exists stops a second one.
        if (m_colorDialog) {
            return;
        }
        m_colorDialog = new QColorDialog(SelColor, this);
        m_colorDialog->setObjectName(QStringLiteral("SelectColorDialog"));
        m_colorDialog->setWindowTitle(tr("Select a Color"));
        m_colorDialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_colorDialog, &QColorDialog::colorSelected, this, &ColorPickerWindow::choose);
        // open() returns at once, so the picker stays up until the colour dialog finishes and then
        // closes with the same result; cancelling there cancels the picker too.
        connect(m_colorDialog, &QDialog::finished, this, [this](int result) {
            done(result == QDialog::Accepted ? QDialog::Accepted : QDialog::Rejected);
        });
        m_colorDialog->open();
        return;
    }
    const QString text = colorTextAt(row);
    // Stored before accept(), so that slots on the closing signals already read the new SelColor.
    // A named row without a colour text counts as white.
    choose(text.isEmpty() ? QColor(255, 255, 255) : ColorText::toColor(text));
    accept();
}

void ColorPickerWindow::choose(const QColor& color)
{
    SelColor = color;
    HexColors = ColorText::replaceLastField(HexColors, ColorText::fromColor(color));
}
