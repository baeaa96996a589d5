/*
 * Assembles the preferences window and moves between its pages. The toolbar and the Home page both
 * lead to GoToPage, which switches the panel, the header and the window's height. The constructor
 * builds the pages first, then the toolbar and the attach option, and Event_Open finally places
 * the window and shows Home. Page objects write to App's settings themselves, so closing has
 * nothing to save and only has the host arm the lock timer.
 */
#include "gui/prefswin/PrefsWindow.h"

#include "gui/app/App.h"
#include "gui/menus/MenuBar1.h"
#include "gui/prefswin/PrefsControls.h"
#include "gui/prefswin/PrefsFoldersPage.h"
#include "gui/prefswin/PrefsHistoryPage.h"
#include "gui/prefswin/PrefsHomePage.h"
#include "gui/prefswin/PrefsSearchingPage.h"
#include "gui/prefswin/PrefsStartupPage.h"
#include "gui/prefswin/PrefsThemesPage.h"
#include "gui/prefswin/PrefsToDosPage.h"
#include "gui/prefswin/PrefsWindowDefaultsPage.h"
#include "gui/prefswin/PrefsWindowHost.h"
#include "gui/prefswin/PrefsWindowToolbar.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QStackedWidget>

namespace {

// These names are stored in the settings and compared with them, so they are not translated.
const QString s_alias = QStringLiteral("Alias");
const QString s_copy = QStringLiteral("Copy");

} // namespace

PrefsWindow::PrefsWindow(App& app, PrefsWindowHost& host, QWidget* parent)
    : QMainWindow(parent)
    , m_app(app)
    , m_host(host)
{
    setObjectName(QStringLiteral("PrefsWindow"));
    setWindowTitle(tr("Preferences"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The application's menu bar may be null; the window then opens without its menus.
    if (MenuBar1* bar = m_app.menuBar()) {
        bar->attachTo(menuBar());
    }
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("PrefsContent"));
    setCentralWidget(content);

    m_header = new QLabel(PrefsPages::header(PrefsPages::Home), content);
    m_header->setObjectName(QStringLiteral("HeaderFld"));
    QFont headerFont = m_header->font();
    headerFont.setBold(true);
    headerFont.setPixelSize(18); // the layout's points are pixels
    m_header->setFont(headerFont);
    m_header->setGeometry(4, 4, 410, 24);

    m_panel = new QStackedWidget(content);
    m_panel->setObjectName(QStringLiteral("prefsPanel"));
    m_panel->setGeometry(PrefsControls::PanelLeft, PrefsControls::PanelTop, 601, 696);
    // Hidden while the pages are built; Event_Open shows it once Home is in place.
    m_panel->setVisible(false);
    buildPages();

    m_toolbar = new PrefsWindowToolbar(content);
    m_toolbar->setGeometry(419, 0, 181, 40);
    connect(m_toolbar, &QToolBar::actionTriggered, this, &PrefsWindow::PrefsWindowToolbar1_Action);

    // Kept out of sight beyond the right edge: it only tidies the attach option.
    m_attachOption = new QComboBox(content);
    m_attachOption->setObjectName(QStringLiteral("AttachOption"));
    m_attachOption->setGeometry(719, 204, 127, 20);
    m_attachOption->setVisible(false);
    m_attachOption->setEnabled(false);
    m_attachText = new QLabel(tr("Holding down the Option key when attaching a file will attach an"), content);
    m_attachText->setObjectName(QStringLiteral("StaticText30"));
    m_attachText->setGeometry(719, 244, 414, 42);
    m_attachText->setVisible(false);
    m_attachText->setEnabled(false);
    // Connected before AttachOption_Open, whose selection relies on this handler to store the
    // option and set the label's text. The label must exist by then too.
    connect(m_attachOption, &QComboBox::currentIndexChanged, this, &PrefsWindow::AttachOption_Change);
    AttachOption_Open();

    // Event_Open places the window using size(), so the construction size has to be set before it
    // runs.
    setFixedSize(PrefsPages::Width, PrefsPages::ConstructionHeight + menuBarHeight());
    Event_Open();
}

PrefsWindow::~PrefsWindow() = default;

void PrefsWindow::buildPages()
{
    // A page's position in the panel is the order in which it is added, and GoToPage uses the page
    // number as that position. Adding a page out of order would show the wrong one.
    const auto addPage = [this](const char* name) {
        auto* page = new QWidget(m_panel);
        page->setObjectName(QLatin1String(name));
        m_panel->addWidget(page);
        return page;
    };
    // In page order.
    auto* home = new PrefsHomePage(addPage("HomePage"));
    connect(home, &PrefsHomePage::pageChosen, this, &PrefsWindow::GoToPage);
    // No pointer is kept: the page object makes its widget its QObject parent and is deleted with
    // it.
    new PrefsStartupPage(addPage("StartupPage"), m_app);
    new PrefsSearchingPage(addPage("SearchingPage"), m_app);
    new PrefsHistoryPage(addPage("HistoryPage"), m_app);
    m_themes = new PrefsThemesPage(addPage("ThemesPage"), m_app, m_app.dialogs(), m_host);
    // Connected before ThemeName_Open below, whose selection already emits heightChanged.
    // fitHeight then uses m_themes and m_panel, so both must be set by now.
    connect(m_themes, &PrefsThemesPage::heightChanged, this, &PrefsWindow::fitHeight);
    new PrefsWindowDefaultsPage(addPage("WindowDefaultsPage"), m_app, m_app.FontList, m_host);
    m_folders = new PrefsFoldersPage(addPage("DefaultFoldersPage"), m_app, m_host);
    new PrefsToDosPage(addPage("ToDosPage"), m_app);
    // Before the window's own opening, which shows the first page.
    m_themes->ThemeName_Open();
}

int PrefsWindow::menuBarHeight() const
{
    const QMenuBar* bar = menuBar();
    // A native menu bar takes no room inside the window. Otherwise the size hint is used, which is
    // available before the window has been laid out.
    return bar->isNativeMenuBar() ? 0 : bar->sizeHint().height();
}

void PrefsWindow::GoToPage(int page)
{
    const PrefsPages::Page shown = PrefsPages::wrap(page);
    if (shown == PrefsPages::DefaultFolders) {
        // Asked anew at each visit, because the index may have started or finished loading since
        // the last one.
        m_folders->showLoadingState(m_host.isIndexLoading());
    }
    m_panel->setCurrentIndex(shown);
    m_header->setText(PrefsPages::header(shown));
    // Comes after the panel has switched, because fitHeight takes the page from the panel's
    // current index.
    fitHeight();
}

// Runs after a page change and after a theme change, since the height depends both on the page and
// on whether the colour rows are hidden.
void PrefsWindow::fitHeight()
{
    // A fixed size keeps the window's top edge where it is.
    setFixedHeight(PrefsPages::height(currentPage(), m_themes->hidesColourRows()) + menuBarHeight());
}

PrefsPages::Page PrefsWindow::currentPage() const
{
    return PrefsPages::wrap(m_panel->currentIndex());
}

int PrefsWindow::contentHeight() const
{
    return height() - menuBarHeight();
}

void PrefsWindow::PrefsWindowToolbar1_Action(QAction* item)
{
    if (item == m_toolbar->HomeBtn) {
        GoToPage(PrefsPages::Home);
    } else if (item == m_toolbar->PrevBtn) {
        // No range check is needed, as GoToPage wraps: from Home, page 0, this asks for -1 and
        // gets the last page, 7.
        GoToPage(currentPage() - 1);
    } else if (item == m_toolbar->NextBtn) {
        GoToPage(currentPage() + 1);
    }
}

void PrefsWindow::AttachOption_Open()
{
    PrefsControls::addRowsSilently(m_attachOption, { s_alias, s_copy });
    // Selecting stores the row, so an empty or "Shortcut" option becomes
    // "Alias" and either name takes its own letter case; others stay.
    const QString stored = m_app.DefaultAttachOption;
    if (stored.isEmpty() || stored.compare(s_alias, Qt::CaseInsensitive) == 0
        || stored.compare(QLatin1String("Shortcut"), Qt::CaseInsensitive) == 0) {
        m_attachOption->setCurrentIndex(0);
    } else if (stored.compare(s_copy, Qt::CaseInsensitive) == 0) {
        m_attachOption->setCurrentIndex(1);
    }
}

void PrefsWindow::AttachOption_Change(int row)
{
    if (row < 0) {
        return;
    }
    const QString option = m_attachOption->itemText(row);
    // The sentence ends in the article that fits the chosen row: "an" before "Alias", "a" before
    // "Copy".
    m_attachText->setText(option == s_alias ? tr("Holding down the Option key when attaching a file will attach an")
                                            : tr("Holding down the Option key when attaching a file will attach a"));
    m_app.DefaultAttachOption = option;
}

void PrefsWindow::Event_Open()
{
    // Centred by the construction size; the page's height then keeps the top.
    const QPoint place = PrefsPages::centredOver(m_host.mainWindowRect());
    // Moves the window up by the menu bar's height so that the content, not the bar, starts at the
    // centred point. With y 80 and a bar of 22, the window starts at 58 and its content at 80.
    setGeometry(QRect(QPoint(place.x(), place.y() - menuBarHeight()), size()));
    m_header->setText(PrefsPages::header(PrefsPages::Home));
    GoToPage(PrefsPages::Home);
    m_panel->setVisible(true);
}

void PrefsWindow::Event_Close()
{
    // The idle lock takes the minutes the Startup page may have changed; the
    // Window menu drops this window as it hides.
    m_host.ArmLockTimer();
}

void PrefsWindow::closeEvent(QCloseEvent* event)
{
    // Runs however the window is closed, because the close box and the menu command both arrive
    // here.
    Event_Close();
    event->accept();
}

bool PrefsWindow::answersMenuCommand(MenuCommand command) const
{
    // Has to name the same commands that handleMenuCommand carries out.
    return command == MenuCommand::FileClose;
}

bool PrefsWindow::handleMenuCommand(MenuCommand command)
{
    if (command != MenuCommand::FileClose) {
        return false;
    }
    // The same close as the close box: the settings stay stored and the lock is armed.
    close();
    // The window still exists here: WA_DeleteOnClose defers the deletion to the event loop.
    return true;
}

void PrefsWindow::enableMenuItems(MenuBar1& bar)
{
    // findItem may return null, in which case there is nothing to disable.
    if (QAction* preferences = bar.findItem(MenuCommand::EditPreferences)) {
        preferences->setEnabled(false);
    }
}
