// The Address Book's commands on the selected row: copy, e-mail, new note,
// show in the contacts application, the contextual menu, and the menu bar's
// commands while the window is in front.
#include "core/app/DialogSeam.h"
#include "gui/contacts/ABook.h"
#include "gui/contacts/ContactListModel.h"
#include "gui/contacts/ContactListView.h"
#include "gui/menus/MenuBar1.h"
#include "gui/menus/MenuRelease.h"
#include "gui/menus/MenuText.h"
#include "gui/ui/controls/OvalSearchField.h"
#include "platform/contacts/ContactsStore.h"
#include "platform/desktop/DesktopServices.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>

namespace {

// The Edit commands besides Copy: the search field's while it has the focus,
// and never the main window's while this window is in front.
bool isTextEdit(MenuCommand command)
{
    switch (command) {
    case MenuCommand::EditUndo:
    case MenuCommand::EditRedo:
    case MenuCommand::EditCut:
    case MenuCommand::EditPaste:
    case MenuCommand::EditClear:
    case MenuCommand::EditSelectAll:
        return true;
    default:
        return false;
    }
}

} // namespace

QModelIndex ABook::selectedRow() const
{
    const QModelIndexList selected = m_list->selectionModel()->selectedRows(ContactListModel::NameColumn);
    return selected.isEmpty() ? QModelIndex() : selected.first();
}

void ABook::CopyInfo()
{
    const QModelIndex row = selectedRow();
    if (!m_rows->isCopyable(row)) {
        beep();
        return;
    }
    QGuiApplication::clipboard()->setText(m_rows->copyText(row));
}

void ABook::new_btn_Action()
{
    // An empty note: nothing of the contact goes into it.
    if (m_services.newNote) {
        m_services.newNote();
    }
}

void ABook::copy_btn_Action()
{
    actOnSelected(m_rows->isCopyable(selectedRow()),
                  &ABook::CopyInfo,
                  tr("Nothing to Copy"),
                  tr("Try selecting a name or row before clicking the copy button."));
}

void ABook::email_btn_Action()
{
    actOnSelected(m_rows->isEMailRow(selectedRow()),
                  &ABook::emailSelected,
                  tr("No E-Mail Selected"),
                  tr("Try selecting an e-mail address before pressing the e-mail button"));
}

void ABook::actOnSelected(bool fits, void (ABook::*act)(), const QString& title, const QString& message)
{
    if (fits) {
        (this->*act)();
        return;
    }
    notify(DialogIcon::Stop, message, QString(), title);
}

void ABook::emailSelected()
{
    // The address alone, encoded, so a "?" or "&" in it adds no header.
    const QString address = m_rows->value(selectedRow());
    QString error;
    if (!m_services.desktop().openUrl(DesktopServices::mailtoUrl(address), &error)) {
        notify(DialogIcon::Caution, tr("The e-mail to \"%1\" could not be started.").arg(address), error);
    }
}

void ABook::abListBox_DoubleClick()
{
    const QModelIndex row = selectedRow();
    if (!row.isValid()) {
        return;
    }
    QString error;
    if (!m_services.contacts.showContact(m_rows->contactId(row), &error)) {
        notify(DialogIcon::Caution, tr("The contact could not be shown."), error);
    }
}

QMenu* ABook::HandleCM()
{
    const QModelIndex row = selectedRow();
    MenuRelease::emptyLater(*m_contextMenu);
    if (!row.isValid()) {
        return nullptr;
    }
    const auto add = [this](const QString& caption, MenuItem item) {
        QAction* action = m_contextMenu->addAction(MenuText::asTyped(caption));
        action->setData(QVariant::fromValue(item));
        connect(action, &QAction::triggered, this, [this, item] { AbListBoxCM_Action(item); });
    };
    const QString copyCaption = tr("Copy \"%1\" to Clipboard").arg(m_rows->copyText(row));
    if (m_rows->isEMailRow(row)) {
        add(tr("E-Mail %1").arg(m_rows->value(row)), MenuItem::EMail);
        add(copyCaption, MenuItem::Copy);
    } else if (m_rows->isPhoneRow(row)) {
        add(copyCaption, MenuItem::Copy);
    } else if (ContactListModel::isContactRow(row)) {
        add(tr("Copy Contact Info to Clipboard"), MenuItem::Copy);
    }
    return m_contextMenu;
}

void ABook::AbListBoxCM_Action(MenuItem item)
{
    switch (item) {
    case MenuItem::Copy:
        CopyInfo();
        break;
    case MenuItem::EMail:
        emailSelected();
        break;
    }
}

void ABook::abListBox_ContextMenu(const QPoint& at)
{
    if (QMenu* menu = HandleCM()) {
        menu->popup(m_list->viewport()->mapToGlobal(at));
    }
}

bool ABook::fieldTakesEdit(MenuCommand command) const
{
    if (QApplication::focusWidget() != m_field->field()) {
        return false;
    }
    if (command == MenuCommand::EditCopy) {
        return m_field->field()->hasSelectedText();
    }
    return isTextEdit(command);
}

bool ABook::answersMenuCommand(MenuCommand command) const
{
    if (fieldTakesEdit(command)) {
        return false; // the menu bar gives it to the focused field
    }
    if (command == MenuCommand::EditCopy || command == MenuCommand::FileClose) {
        return true;
    }
    if (isTextEdit(command)) {
        return false; // editing stays with this window: the main window's note is not in front
    }
    MenuCommandTarget* main = m_services.menuTarget ? m_services.menuTarget() : nullptr;
    return main && main->answersMenuCommand(command);
}

bool ABook::handleMenuCommand(MenuCommand command)
{
    if (!answersMenuCommand(command)) {
        return false;
    }
    switch (command) {
    case MenuCommand::EditCopy:
        CopyInfo();
        return true;
    case MenuCommand::FileClose:
        hide();
        return true;
    default:
        break;
    }
    MenuCommandTarget* main = m_services.menuTarget ? m_services.menuTarget() : nullptr;
    return main && main->handleMenuCommand(command);
}

void ABook::enableMenuItems(MenuBar1& bar)
{
    if (MenuCommandTarget* main = m_services.menuTarget ? m_services.menuTarget() : nullptr) {
        main->enableMenuItems(bar);
    }
    // The main window's say on these is for its own note.
    for (const MenuCommand command : { MenuCommand::FileClose, MenuCommand::EditCopy }) {
        if (QAction* item = bar.findItem(command)) {
            item->setEnabled(bar.isAnswered(command));
        }
    }
}
