#pragma once

#include "gui/menus/MenuCommandTarget.h"
#include "platform/contacts/ContactSearch.h"

#include <QPointer>
#include <QWidget>

#include <functional>

struct AppSettings;
class ContactListModel;
class ContactListView;
class ContactsStore;
class DesktopServices;
class DialogSeam;
class OvalSearchField;
enum class DialogIcon;
class ProgressWheel;
class QMenu;
class QModelIndex;
class QTimer;
class QToolButton;

// The Address Book window: a floating window with the rounded search field,
// the progress wheel and the new-note, copy and e-mail buttons at the top,
// and the list of the contacts found below. There is one for the whole run;
// the main window builds it hidden, and closing it only hides it, so it
// keeps its search and its rows. Its place is remembered in AbWinLoc.
//
// While it is in front, the menu commands go on to the main window, as they
// would with the window floating beside it; Copy copies the selected row.
class ABook : public QWidget, public MenuCommandTarget
{
    Q_OBJECT

public:
    struct Services
    {
        AppSettings& settings; // AbWinLoc
        // Asked at each use: the application may replace them.
        std::function<DialogSeam&()> dialogs;
        std::function<DesktopServices&()> desktop;
        ContactsStore& contacts; // must outlive the window
        // The main window's place, which the window opens against.
        std::function<QRect()> mainWindowPlace;
        // The main window's New Note command.
        std::function<void()> newNote;
        // Where the menu commands go while this window is in front.
        std::function<MenuCommandTarget*()> menuTarget;
        std::function<void()> beep; // QApplication::beep when unset
    };

    // The commands of the list's contextual menu, held by its items.
    enum class MenuItem
    {
        EMail,
        Copy,
    };

    explicit ABook(Services services, QWidget* parent = nullptr);
    ~ABook() override;

    // Copies the selected row's text: a contact's info, or an entry's label
    // and value. With nothing to copy it beeps.
    void CopyInfo();
    // The list's contextual menu filled for the selected row; null when no
    // row is selected. Each item holds its MenuItem as data.
    QMenu* HandleCM();
    // Places the list under the band at the top.
    void ResizeWindowObjects();

    // The buttons' and the list's commands.
    void new_btn_Action();
    void copy_btn_Action();
    void email_btn_Action();
    // Opens the selected row's contact in the desktop's contacts application.
    void abListBox_DoubleClick();
    void AbListBoxCM_Action(MenuItem item);

    // The parts, for those who drive the window.
    OvalSearchField* searchField() const { return m_field; }
    ContactListView* list() const { return m_list; }
    ContactListModel& rows() const { return *m_rows; }
    ContactSearch& search() { return m_search; }
    ProgressWheel* wheel() const { return m_wheel; }
    // The selected row's first cell; invalid when none is selected.
    QModelIndex selectedRow() const;

    bool answersMenuCommand(MenuCommand command) const override;
    bool handleMenuCommand(MenuCommand command) override;
    void enableMenuItems(MenuBar1& bar) override;

public Q_SLOTS:
    // Shows the window at its remembered place, in front, with text in the
    // search field, all selected; searches for the text when it is not empty.
    void OpenABWindow(const QString& text);
    // View > "Address Book": a shown window only comes to the front, keeping
    // its search; a hidden one opens with the selection.
    void ViewAddressBook(const QString& selection);

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    void makeButtons();
    void QryAB(const QString& text);
    void searchFinished(const ContactSearch::Result& result);
    void OvalSearchField1_ReturnInField(const QString& text);
    void OvalSearchField1_CancelButtonClicked();
    void OvalSearchField1_ConstructorEvent();
    void abListBox_ContextMenu(const QPoint& at);
    void emailSelected();
    // A button's act on the selected row when the row fits it; otherwise a
    // stop notice says what to select.
    void actOnSelected(bool fits, void (ABook::*act)(), const QString& title, const QString& message);
    void rememberPlace();
    void beep();
    // A notice over this window: a caution about what failed, with the
    // system's reason, or a button's stop with its own title.
    void notify(DialogIcon icon, const QString& message, const QString& explanation, const QString& title = QString());
    // An edit command the search field takes while it has the focus.
    bool fieldTakesEdit(MenuCommand command) const;

    Services m_services;
    ContactSearch m_search;
    ContactListModel* m_rows = nullptr; // child
    ContactListView* m_list = nullptr;
    OvalSearchField* m_field = nullptr;
    ProgressWheel* m_wheel = nullptr;
    QToolButton* m_newButton = nullptr;
    QToolButton* m_copyButton = nullptr;
    QToolButton* m_emailButton = nullptr;
    QMenu* m_contextMenu = nullptr; // child; refilled at each contextual click
    QTimer* m_firstRedraw = nullptr;
};
Q_DECLARE_METATYPE(ABook::MenuItem)
