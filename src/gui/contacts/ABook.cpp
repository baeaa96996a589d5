/*
 * Builds the window that searches the contacts and carries each search from the typed text to the
 * rows on screen. Text from the field or from OpenABWindow goes through QryAB to m_search, whose
 * finished signal brings the result to searchFinished, which refills m_rows. The list shows m_rows
 * and in turn drives it: its expanded and collapsed signals make the model add or remove the
 * entries below a contact. The window's place travels through the AbWinLoc setting, read when a
 * hidden window opens and rewritten by moves and resizes while it is visible.
 */
#include "gui/contacts/ABook.h"

#include "core/app/AppSettings.h"
#include "core/app/DialogSeam.h"
#include "core/contacts/AbWinLoc.h"
#include "core/prefs/PrefsDefaults.h"
#include "gui/contacts/ContactListModel.h"
#include "gui/contacts/ContactListView.h"
#include "gui/ui/ScreenPlacement.h"
#include "gui/ui/WindowRole.h"
#include "gui/ui/controls/OvalSearchField.h"
#include "gui/ui/controls/ProgressWheel.h"
#include "gui/ui/resources/InterfacePictures.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

// m_search takes the store from m_services, not from the parameter, which has been moved from by
// then; this relies on m_services being declared before m_search. Layout has to run before the
// connections, because m_wheel is null until it does.
ABook::ABook(Services services, QWidget* parent)
    : QWidget(parent, Qt::Tool)
    , m_services(std::move(services))
    , m_search(m_services.contacts)
{
    Layout();
    connect(&m_search, &ContactSearch::finished, this, &ABook::searchFinished);
    connect(&m_search, &ContactSearch::searchingChanged, m_wheel, &QWidget::setVisible);
}

ABook::~ABook() = default;

void ABook::Layout()
{
    setObjectName(QStringLiteral("ABook"));
    setWindowTitle(QStringLiteral("Address Book"));
    // A close box, no zoom or minimise box.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    WindowRole::announceAsWindow(this);
    setMinimumSize(AbWinLoc::minimumSize());
    setMaximumSize(AbWinLoc::maximumSize());
    resize(AbWinLoc::laidOutSize());

    m_rows = new ContactListModel(this);
    m_list = new ContactListView(this);
    m_list->setModel(m_rows);
    m_list->setAccessibleName(tr("Contacts found"));
    m_list->setGeometry(0, 51, 375, 254);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->installEventFilter(this);
    // The model calls every contact expandable but holds no child rows for it at first, so the
    // rows are inserted only once the view reports the expansion. Entry rows can reach this slot
    // too, and the test keeps their row number from being taken for a contact's.
    connect(m_list, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (ContactListModel::isContactRow(index)) {
            m_rows->expandContact(index.row());
        }
    });
    connect(m_list, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (ContactListModel::isContactRow(index)) {
            m_rows->collapseContact(index.row());
        }
    });
    connect(m_list, &QAbstractItemView::doubleClicked, this, &ABook::abListBox_DoubleClick);
    connect(m_list, &QWidget::customContextMenuRequested, this, &ABook::abListBox_ContextMenu);

    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("AbListBoxCM"));

    // Drawn once more just after the window is built, as the original did to
    // settle its drawn controls.
    m_firstRedraw = new QTimer(this);
    m_firstRedraw->setObjectName(QStringLiteral("Timer1"));
    m_firstRedraw->setSingleShot(true);
    m_firstRedraw->setInterval(1);
    // update() has several overloads; qOverload<>() picks the one without arguments, which
    // repaints the whole widget.
    connect(m_firstRedraw, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_firstRedraw->start();

    m_field = new OvalSearchField(this);
    m_field->setObjectName(QStringLiteral("OvalSearchField1"));
    m_field->field()->setAccessibleName(tr("Search Contacts"));
    m_field->setGeometry(6, 1, 228, 45);
    // Connected before Event_Open is called, so a signal given out during that call finds its
    // slot. The geometry is set first as well, because the ConstructorEvent slot reads it.
    connect(m_field, &OvalSearchField::ReturnInField, this, &ABook::OvalSearchField1_ReturnInField);
    connect(m_field, &OvalSearchField::CancelButtonClicked, this, &ABook::OvalSearchField1_CancelButtonClicked);
    connect(m_field, &OvalSearchField::ConstructorEvent, this, &ABook::OvalSearchField1_ConstructorEvent);
    m_field->Event_Open();

    m_wheel = new ProgressWheel(this);
    m_wheel->setObjectName(QStringLiteral("pwheel"));
    m_wheel->setGeometry(244, 16, 16, 16);
    m_wheel->hide();

    makeButtons();
    // The focus runs from the list to the field and then through the buttons from left to right.
    // The calls chain pairs of existing widgets, so they must follow makeButtons.
    setTabOrder(m_list, m_field->field());
    setTabOrder(m_field->field(), m_newButton);
    setTabOrder(m_newButton, m_copyButton);
    setTabOrder(m_copyButton, m_emailButton);
}

void ABook::makeButtons()
{
    // One row of the table below. It holds the address of the member pointer, so the loop can
    // store the new button there, and the untranslated tip, which QT_TR_NOOP marks for the
    // translators and tr() looks up at run time. With buttons 32 wide, lefts of 265, 298 and 331
    // leave one pixel between neighbours.
    struct Button
    {
        QToolButton** button;
        const char* name;
        const char* tip;
        const QPixmap& (*picture)();
        void (ABook::*action)();
        int left;
    };
    // clang-format off
    const Button buttons[] = {
        { &m_newButton, "new_btn", QT_TR_NOOP("Create a new note"), &InterfacePictures::abook_new, &ABook::new_btn_Action, 265 },
        { &m_copyButton, "copy_btn", QT_TR_NOOP("Copy contact info"), &InterfacePictures::abook_copy, &ABook::copy_btn_Action, 298 },
        { &m_emailButton, "email_btn", QT_TR_NOOP("Send an e-mail"), &InterfacePictures::abook_email, &ABook::email_btn_Action, 331 },
    };
    // clang-format on
    for (const Button& b : buttons) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(b.name));
        button->setToolTip(tr(b.tip));
        // Only a picture shows: the tip names the button for screen readers too.
        button->setAccessibleName(tr(b.tip));
        button->setIcon(QIcon(b.picture()));
        button->setIconSize(QSize(24, 24));
        button->setAutoRaise(false);
        button->setGeometry(b.left, 6, 32, 32);
        connect(button, &QToolButton::clicked, this, b.action);
        *b.button = button;
    }
}

void ABook::OvalSearchField1_ConstructorEvent()
{
    // Copies the geometry Layout gave the field, so this has to run after setGeometry: left 6,
    // width 228 and height 45 if nothing has moved it since.
    m_field->childLeft = m_field->x();
    m_field->childWidth = m_field->width();
    m_field->childHeight = m_field->height();
    m_field->setUseFocusRing(false);
}

void ABook::ViewAddressBook(const QString& selection)
{
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    OpenABWindow(selection);
}

void ABook::OpenABWindow(const QString& text)
{
    m_field->setUseFocusRing(false);
    const QRect main = m_services.mainWindowPlace ? m_services.mainWindowPlace() : QRect();
    // A reference to the live setting, which rememberPlace rewrites once the window is visible. It
    // is therefore read only before show().
    const QString& remembered = m_services.settings.AbWinLoc;
    if (remembered.isEmpty() || remembered == PrefsDefaults::AbWinLoc()) {
        // Never placed by the user: beside the main window, where it covers
        // neither the lists nor the preview it is used with.
        resize(AbWinLoc::firstSize());
        ResizeWindowObjects();
        ScreenPlacement::beside(this, main.marginsAdded(ScreenPlacement::frameOf(this)));
        show();
    } else {
        setGeometry(AbWinLoc::place(remembered, main));
        ResizeWindowObjects();
        // Shown before keepOnScreen, so that a correction made there arrives in moveEvent with the
        // window visible and is remembered in its turn.
        show();
        // A place remembered on a screen that has gone is brought back onto one.
        ScreenPlacement::keepOnScreen(this);
    }
    raise();
    activateWindow();
    // The field holds one line; a selection over several searches as one.
    QString line = text;
    // Each separator becomes its own space, so "a\r\nb" turns into "a", two spaces and "b". The
    // paragraph separator is what Qt's text cursors put between the lines of a selection.
    line.replace(QChar::ParagraphSeparator, QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    m_field->InsertSearchText(line);
    // With an empty line no search is started, and nothing here clears the rows of the previous
    // one.
    if (!line.isEmpty()) {
        QryAB(line);
    }
    m_field->FocusInSearchField(true);
    ResizeWindowObjects();
}

// Needs m_list, which Layout creates only after its own resize(). That works because Qt holds back
// the resize event of a hidden widget until it is shown.
void ABook::ResizeWindowObjects()
{
    m_list->setGeometry(AbWinLoc::listRect(size()));
}

void ABook::QryAB(const QString& text)
{
    m_search.start(text);
}

void ABook::searchFinished(const ContactSearch::Result& result)
{
    // The rows are replaced whatever the outcome, so a failed search without contacts also empties
    // the list. The checks that follow are independent: such a search beeps and then shows its
    // error, and a search with both an error and unreadable files gives two notices.
    m_rows->setContacts(result.contacts);
    if (result.contacts.isEmpty()) {
        beep();
    } else if (result.contacts.size() == 1) {
        // The index is taken after setContacts, whose reset invalidates earlier ones. Expanding
        // through the view, not the model, keeps the two in step: the expanded signal then makes
        // the model insert the entries.
        m_list->expand(m_rows->contactIndex(0));
    }
    if (!result.error.isEmpty()) {
        notify(DialogIcon::Caution, tr("The contacts could not be searched."), result.error);
    }
    if (!result.unreadable.isEmpty()) {
        notify(DialogIcon::Caution,
               tr("Some contact files were left out of the search."),
               result.unreadable.join(QLatin1Char('\n')));
    }
}

void ABook::OvalSearchField1_ReturnInField(const QString& text)
{
    // Return in an empty field leaves the present rows alone; it is the cancel button that clears
    // them.
    if (!text.isEmpty()) {
        QryAB(text);
    }
}

void ABook::OvalSearchField1_CancelButtonClicked()
{
    // A search still under way is dropped with the rows.
    m_search.clear();
    m_rows->clear();
}

void ABook::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    rememberPlace();
}

void ABook::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    rememberPlace();
    ResizeWindowObjects();
}

void ABook::rememberPlace()
{
    // Only the user's window: the layout's size while it is built is no place of theirs.
    if (isVisible()) {
        // geometry() leaves out the window frame, as does the setGeometry that restores the place.
        // Mixing in frameGeometry() would shift the window by its frame at each opening.
        m_services.settings.AbWinLoc = AbWinLoc::text(geometry());
    }
}

bool ABook::eventFilter(QObject* watched, QEvent* event)
{
    // Copy in the list copies the row's text, not only the cell's.
    if (watched == m_list && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        // Returning true afterwards ends the event here. Passed on, the same key would make the
        // item view put the current cell's text on the clipboard in place of the row's.
        CopyInfo();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ABook::beep()
{
    if (m_services.beep) {
        m_services.beep();
    } else {
        QApplication::beep();
    }
}

void ABook::notify(DialogIcon icon, const QString& message, const QString& explanation, const QString& title)
{
    NoticeRequest notice;
    notice.title = title;
    notice.message = message;
    notice.explanation = explanation;
    notice.icon = icon;
    // dialogs has to be set: unlike beep and mainWindowPlace it is called without a test, and an
    // empty std::function throws.
    m_services.dialogs().showNotice(notice);
}
