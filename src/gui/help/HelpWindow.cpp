/*
 * Shows the help pages and joins navigation, search and disk output around one viewer. Link
 * clicks, the three buttons and searches go to m_nav, which answers with a step; carry() is the
 * one place that acts on it, by showing a page or starting the browser. The store holds the page
 * texts, the writer puts them in the help folder and supplies their addresses, and the viewer
 * reads them back from the store by file name. The constructor builds the widgets first and loads
 * the home page last, since loading needs the viewer in place.
 */
#include "gui/help/HelpWindow.h"

#include "core/app/BuildInfo.h"
#include "core/app/DialogSeam.h"
#include "gui/help/HelpBrowser.h"
#include "gui/menus/HelpBar.h"
#include "gui/ui/controls/OvalSearchField.h"
#include "gui/ui/resources/InterfacePictures.h"
#include "platform/desktop/DesktopServices.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QResizeEvent>
#include <QToolButton>

namespace {

constexpr int kViewerTop = 62;
constexpr int kViewerBottomBand = 15;
constexpr QSize kSearchFieldSize(231, 45);

} // namespace

HelpWindow::HelpWindow(HelpBar& bar,
                       DesktopServices& desktop,
                       DialogSeam& dialogs,
                       FileOps& ops,
                       const QString& notesHome,
                       const QUrl& supportAddress,
                       QWidget* parent)
    : QMainWindow(parent)
    , m_desktop(desktop)
    , m_dialogs(dialogs)
    , m_supportAddress(supportAddress)
    , m_writer(ops, notesHome)
{
    // Only a web address with a host counts as set; an empty one or a mailto: one does not. QUrl
    // keeps schemes in lower case, so "HTTPS" matches too. This must be settled before the first
    // page is loaded, because m_nav decides by it.
    const QString scheme = supportAddress.scheme();
    m_nav.supportAddressSet = supportAddress.isValid() && !supportAddress.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(windowTitleText());
    bar.attachTo(menuBar());

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("HelpContent"));
    setCentralWidget(content);
    content->setMinimumSize(minimumContentSize());

    m_htmlFld = new HelpBrowser(m_store, content);
    m_htmlFld->setObjectName(QStringLiteral("htmlFld"));
    // The viewer must not follow links itself: a click only raises anchorClicked, so it passes
    // through m_nav and the history stays in step with the page.
    m_htmlFld->setOpenLinks(false);
    m_htmlFld->setAccessibleName(tr("Help page"));
    // 373 is the design height of 450 less the 62 above the viewer and the band of 15 below it.
    // Event_Resizing() works it out anew for other sizes.
    m_htmlFld->setGeometry(0, kViewerTop, designSize().width(), 373);
    connect(m_htmlFld, &QTextBrowser::anchorClicked, this, &HelpWindow::htmlFld_DocumentBegin);

    QToolButton* back = makeButton(QStringLiteral("BackBtn"), InterfacePictures::BackBtnIcon(), { 11, 9, 30, 30 });
    back->setToolTip(tr("Back"));
    back->setAccessibleName(tr("Back"));
    connect(back, &QToolButton::clicked, this, &HelpWindow::BackBtn_Action);
    QToolButton* forward = makeButton(QStringLiteral("FwdBtn"), InterfacePictures::FwdBtnIcon(), { 45, 9, 30, 30 });
    forward->setToolTip(tr("Forward"));
    forward->setAccessibleName(tr("Forward"));
    connect(forward, &QToolButton::clicked, this, &HelpWindow::FwdBtn_Action);
    QToolButton* home = makeButton(QStringLiteral("HomeBttn"), InterfacePictures::HomeBtnIcon(), { 79, 9, 30, 30 });
    home->setToolTip(tr("Home"));
    home->setAccessibleName(tr("Home"));
    connect(home, &QToolButton::clicked, this, &HelpWindow::HomeBttn_Action);
    makeSearchField();

    // The menu bar's height is added so that the content, not the whole window, gets the design
    // size.
    resize(designSize().width(), designSize().height() + menuBar()->sizeHint().height());
    // Called by hand because Qt holds back the resize event of a hidden window until it is shown.
    Event_Resizing();
    OpenEvent();
}

HelpWindow::~HelpWindow() = default;

QUrl HelpWindow::buildSupportAddress()
{
    return QUrl(QStringLiteral(QUILLMAR_SUPPORT_URL));
}

QString HelpWindow::browserFailedText()
{
    return tr("The support page could not be opened in a web browser.");
}

// The place is in the central widget's coordinates, so that widget must already be set. Without
// focus of its own, a button leaves the keyboard with the page or the search field when clicked.
QToolButton* HelpWindow::makeButton(const QString& name, const QPixmap& icon, const QRect& place)
{
    auto* button = new QToolButton(centralWidget());
    button->setObjectName(name);
    button->setGeometry(place);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void HelpWindow::makeSearchField()
{
    m_searchField = new OvalSearchField(centralWidget());
    m_searchField->setObjectName(QStringLiteral("OvalSearchField1"));
    m_searchField->resize(kSearchFieldSize);
    // Connected ahead of the Event_Open() call below, so that a signal raised during that call
    // finds its handler.
    connect(m_searchField, &OvalSearchField::ConstructorEvent, this, [field = m_searchField] {
        field->childLeft = field->x();
        field->childWidth = field->width();
        field->childHeight = field->height();
        field->setUseFocusRing(false);
    });
    connect(m_searchField, &OvalSearchField::ReturnInField, this, &HelpWindow::OvalSearchField1_ReturnInField);
    m_searchField->Event_Open();
    m_searchField->field()->setPlaceholderText(tr("Search Help"));
    m_searchField->field()->setAccessibleName(tr("Search Help"));
}

void HelpWindow::OpenEvent()
{
    // The store has to be filled first: both the writing and the home page draw on it.
    m_store.OpenEvent(HelpStore::builtInSource());
    // An unwritable folder costs the files only: the viewer reads the store.
    m_onDisk = m_writer.SaveDocsToHardDrive(m_store, nullptr);
    LoadPageWindow(HelpStore::homePage(), false);
}

QString HelpWindow::shownPage() const
{
    return m_htmlFld->source().fileName();
}

void HelpWindow::LoadPageWindow(const QString& location, bool noHistory)
{
    carry(m_nav.LoadPageWindow(location, noHistory));
}

void HelpWindow::carry(const HelpNavigation::Step& step)
{
    switch (step.kind) {
    case HelpNavigation::Step::Kind::Nothing:
        return;
    case HelpNavigation::Step::Kind::OpenBrowser: {
        // The viewer stays on its page.
        QString error;
        if (!m_desktop.openUrl(HelpNavigation::supportPage(m_supportAddress, step.addressTail), &error)) {
            NoticeRequest notice;
            notice.message = browserFailedText();
            notice.explanation = error + QStringLiteral("  ")
                + tr("Choose a web browser in your desktop's settings for default applications.");
            notice.icon = DialogIcon::Caution;
            m_dialogs.showNotice(notice);
        }
        return;
    }
    case HelpNavigation::Step::Kind::ShowPage: {
        // Saved and put back rather than cleared, because Back and Forward have already set the
        // flag around their own call to carry(). Clearing it here would end their hold early.
        const bool wasKilled = m_nav.KillEvent;
        m_nav.KillEvent = true;
        m_htmlFld->setGeometry(0, kViewerTop, centralWidget()->width(), m_htmlFld->height());
        // The address points into the help folder even when nothing could be written there.
        // HelpBrowser looks only at the file name, and shownPage() reads the page's name back from
        // this address.
        const QUrl url = QUrl::fromLocalFile(m_writer.pagePath(step.page));
        // The same address again is read again: a search rewrites its page.
        if (m_htmlFld->source() == url) {
            m_htmlFld->reload();
        } else {
            m_htmlFld->setSource(url);
        }
        m_nav.KillEvent = wasKilled;
        return;
    }
    }
}

void HelpWindow::htmlFld_DocumentBegin(const QUrl& url)
{
    carry(m_nav.DocumentBegin(url.toString()));
}

void HelpWindow::BackBtn_Action()
{
    // Set before m_nav is asked for the step and held until the page has been loaded.
    m_nav.KillEvent = true;
    carry(m_nav.Back());
    m_nav.KillEvent = false;
}

void HelpWindow::FwdBtn_Action()
{
    m_nav.KillEvent = true;
    carry(m_nav.Forward());
    m_nav.KillEvent = false;
}

void HelpWindow::HomeBttn_Action()
{
    carry(m_nav.Home());
}

void HelpWindow::OvalSearchField1_ReturnInField(const QString& text)
{
    DoSearch(text);
}

void HelpWindow::DoSearch(const QString& text)
{
    const std::optional<HelpPageObj> results = m_store.DoSearch(text);
    // No result leaves the page and the history as they are.
    if (!results) {
        return;
    }
    // One failed write turns m_onDisk off for the rest of the window's life, so later searches do
    // not try the disk again.
    if (m_onDisk) {
        m_onDisk = m_writer.writePage(*results, nullptr);
    }
    LoadPageWindow(m_writer.pagePath(results->filename), false);
}

void HelpWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Event_Resizing();
}

// Also reached from resizeEvent(), which may come before the widgets exist, hence the null checks.
// For content of 550 by 450 the viewer becomes 550 by 373 and the search field moves to x = 550 -
// 231 - 5 = 314. A height under 77 gives the viewer 0, never a negative size.
void HelpWindow::Event_Resizing()
{
    QWidget* content = centralWidget();
    if (!content || !m_htmlFld) {
        return;
    }
    m_htmlFld->setGeometry(
        0, kViewerTop, content->width(), qMax(0, content->height() - kViewerTop - kViewerBottomBand));
    if (m_searchField) {
        m_searchField->move(content->width() - kSearchFieldSize.width() - 5, 0);
    }
}

bool HelpWindow::answersMenuCommand(MenuCommand command) const
{
    return command == MenuCommand::FileClose;
}

bool HelpWindow::handleMenuCommand(MenuCommand command)
{
    if (command != MenuCommand::FileClose) {
        return false;
    }
    // WA_DeleteOnClose deletes the window later, from the event loop, so returning from here is
    // still valid.
    close();
    return true;
}
