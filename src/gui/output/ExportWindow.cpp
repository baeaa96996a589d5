/*
 * Lets the user pick a file type and move field names between two lists: those to export on the
 * left, those left out on the right. The arrow buttons move rows through moveSelected() or
 * moveAll(), and drops go through dropOn(); each of these refreshes the Export button and sorts.
 * Choosing a file type hides or shows the lists and moves the buttons up or down. The result is
 * left in FileType, Flds and UserCanceled, for the caller to read after the window closes.
 */
#include "gui/output/ExportWindow.h"

#include "core/output/ExportFields.h"
#include "gui/output/ExportFieldList.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// The right list ends at 211 + 150 = 361, which leaves a margin of 20 as on the left.
constexpr int kWidth = 381;
constexpr int kButtonGap = 15;
constexpr int kBottomMargin = 20;

QLabel* boldLabel(const QString& name, const QString& text, const QRect& place, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

ExportWindow::ExportWindow(QWidget* parent)
    : QDialog(parent)
    , m_beep([] { QApplication::beep(); })
{
    setObjectName(QStringLiteral("ExportWindow"));
    setWindowTitle(tr("Export"));
    // A document window: a close box and a minimise button, no zoom.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    resize(kWidth, 319);

    m_staticText1 = boldLabel(
        QStringLiteral("StaticText1"), tr("Choose the file type and fields to export:"), QRect(20, 8, 342, 20), this);
    m_staticText2 = boldLabel(QStringLiteral("StaticText2"), tr("File Type:"), QRect(24, 33, 79, 20), this);
    m_fileTypePopup = new QComboBox(this);
    m_fileTypePopup->setObjectName(QStringLiteral("FileTypePopup"));
    m_fileTypePopup->setGeometry(103, 32, 258, 20);

    m_okBtn = new QPushButton(tr("Export"), this);
    m_okBtn->setObjectName(QStringLiteral("OKBtn"));
    m_okBtn->setGeometry(282, 279, 80, 20);
    m_okBtn->setDefault(true);
    m_okBtn->setEnabled(false);
    m_cancelBtn = new QPushButton(tr("Cancel"), this);
    m_cancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    m_cancelBtn->setGeometry(169, 279, 80, 20);
    m_cancelBtn->setAutoDefault(false);

    m_included = new ExportFieldList(QStringLiteral("IncludedFields"), this);
    m_included->setGeometry(20, 65, 150, 200);
    m_available = new ExportFieldList(QStringLiteral("AvailableFields"), this);
    m_available->setGeometry(211, 65, 150, 200);
    m_included->setAccessibleName(tr("Fields to export"));
    m_available->setAccessibleName(tr("Fields left out"));
    m_available->appendTexts(ExportFields::names());
    m_available->sortItems(Qt::AscendingOrder);

    // Top to bottom they read "<", ">", "<<", ">>".
    m_bevels = { bevel(QStringLiteral("BevelButton1"), QStringLiteral("<"), 101),
                 bevel(QStringLiteral("BevelButton2"), QStringLiteral(">"), 131),
                 bevel(QStringLiteral("BevelButton3"), QStringLiteral(">>"), 192),
                 bevel(QStringLiteral("BevelButton4"), QStringLiteral("<<"), 162) };

    connect(m_fileTypePopup, &QComboBox::currentIndexChanged, this, &ExportWindow::FileTypePopup_Change);
    connect(m_okBtn, &QPushButton::clicked, this, &ExportWindow::OKBtn_Action);
    connect(m_cancelBtn, &QPushButton::clicked, this, &ExportWindow::CancelBtn_Action);
    connect(m_bevels.at(0), &QPushButton::clicked, this, &ExportWindow::BevelButton1_Action);
    connect(m_bevels.at(1), &QPushButton::clicked, this, &ExportWindow::BevelButton2_Action);
    connect(m_bevels.at(2), &QPushButton::clicked, this, &ExportWindow::BevelButton3_Action);
    connect(m_bevels.at(3), &QPushButton::clicked, this, &ExportWindow::BevelButton4_Action);
    connect(m_included, &QListWidget::itemSelectionChanged, this, &ExportWindow::ManageOKButton);
    connect(m_included, &ExportFieldList::dragEntered, m_included, [list = m_included] { list->setFocus(); });
    connect(m_included, &ExportFieldList::textsDropped, this, [this](const QStringList& texts) {
        dropOn(m_included, m_available, texts);
    });
    connect(m_available, &ExportFieldList::textsDropped, this, [this](const QStringList& texts) {
        dropOn(m_available, m_included, texts);
    });
    // Comes last, since it runs FileTypePopup_Change(), which uses the lists, the arrow buttons
    // and both push buttons, and needs the connection made above.
    FileTypePopup_Open();
}

QPushButton* ExportWindow::bevel(const QString& name, const QString& caption, int top)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(175, top, 30, 22);
    // A click on an arrow leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoDefault(false);
    return button;
}

void ExportWindow::FileTypePopup_Open()
{
    // Adding the entries selects the first, which runs the change handling
    // as a choice of the user does: the layout and Export are set from the start.
    m_fileTypePopup->addItems({ csvEntry(), tabEntry(), rtfEntry() });
    m_fileTypePopup->setCurrentIndex(0);
}

void ExportWindow::FileTypePopup_Change()
{
    FileType = m_fileTypePopup->currentText();
    ManageOKButton();
    const bool rtf = isRtf();
    for (QWidget* control : std::initializer_list<QWidget*> { m_included, m_available }) {
        control->setVisible(!rtf);
    }
    for (QPushButton* button : std::as_const(m_bevels)) {
        button->setVisible(!rtf);
    }
    // The buttons sit below the lowest control shown. With the lists that is 65 + 200 + 15 = 280,
    // and the window is 280 + 20 + 20 = 320 high; for RTF it is 32 + 20 + 15 = 67, and the height
    // 107.
    const QRect above = rtf ? m_fileTypePopup->geometry() : m_included->geometry();
    const int top = above.top() + above.height() + kButtonGap;
    m_cancelBtn->move(m_cancelBtn->x(), top);
    m_okBtn->move(m_okBtn->x(), top);
    resize(width(), top + m_okBtn->height() + kBottomMargin);
}

void ExportWindow::ManageOKButton()
{
    // RTF needs no fields; the text types need at least one included.
    m_okBtn->setEnabled(m_included->count() > 0 || m_fileTypePopup->currentText() == rtfEntry());
}

void ExportWindow::OKBtn_Action()
{
    // The fields are copied in the list's order before accept() closes the window. For RTF the
    // list may be empty.
    Flds = m_included->texts();
    accept();
}

void ExportWindow::CancelBtn_Action()
{
    reject();
}

void ExportWindow::reject()
{
    // The Cancel button and the Escape key both end up here, so the flag is set for either.
    UserCanceled = true;
    QDialog::reject();
}

void ExportWindow::closeEvent(QCloseEvent* event)
{
    // The close box cancels: the export must not run on a half-made choice.
    if (result() != QDialog::Accepted) {
        // The result is Rejected until accept() sets it, so an accepted window is not marked as
        // cancelled on closing.
        UserCanceled = true;
    }
    QDialog::closeEvent(event);
}

void ExportWindow::moveSelected(ExportFieldList* from, ExportFieldList* to)
{
    to->appendTexts(from->takeSelected());
    // Called by hand because adding rows does not change the selection, the only list signal that
    // ManageOKButton() is connected to.
    ManageOKButton();
    m_available->sortItems(Qt::AscendingOrder);
    m_included->sortItems(Qt::AscendingOrder);
}

void ExportWindow::moveAll(ExportFieldList* from, ExportFieldList* to)
{
    to->appendTexts(from->takeAll());
    ManageOKButton();
    // The other list is now empty, so only this one needs sorting.
    to->sortItems(Qt::AscendingOrder);
}

void ExportWindow::BevelButton1_Action()
{
    moveSelected(m_available, m_included);
}

void ExportWindow::BevelButton2_Action()
{
    moveSelected(m_included, m_available);
}

void ExportWindow::BevelButton3_Action()
{
    moveAll(m_included, m_available);
}

void ExportWindow::BevelButton4_Action()
{
    moveAll(m_available, m_included);
}

void ExportWindow::dropOn(ExportFieldList* receiving, ExportFieldList* other, const QStringList& texts)
{
    for (const QString& text : texts) {
        // A text already in the list only beeps, as when a row is dropped on its own list.
        if (receiving->holds(text)) {
            m_beep();
        } else {
            receiving->appendTexts({ text });
        }
    }
    // Keeps a field in one list only, and is what takes the dragged row out of its source. With A
    // included and B and C available, dropping B on the included list leaves A and B there and C
    // in the other.
    other->removeTexts(receiving->texts());
    ManageOKButton();
    receiving->sortItems(Qt::AscendingOrder);
}
