#include "gui/mainwin/MainWindow.h"

#include "core/text/StyleRunString.h"
#include "gui/app/App.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindowFrame.h"
#include "gui/menus/MenuBar1.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/windows/ControlEvents.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>

MainWindow* MainWindow::s_instance = nullptr;

MainWindow::MainWindow(App& app, QWidget* parent)
    : QuillmarWindow_SuperClass(app, parent)
    , m_events(new ControlEvents(this))
{
    Q_ASSERT_X(!s_instance, "MainWindow", "there is one main window");
    s_instance = this;
    Layout();
    m_controls.CreateControls(centralWidget(), this, *m_events);
    m_frame = std::make_unique<MainWindowFrame>(m_controls, app, *m_events);
    m_events->raiseOpenEvents();
    // index owner joins here
    m_browserPane = std::make_unique<BrowserPane>(
        m_controls, m_state, *this, *m_events, app, [] { return static_cast<IndexObject*>(nullptr); });
}

MainWindow::~MainWindow()
{
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

void MainWindow::Layout()
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("Quillmar"));
    // The main window opens first, so it is first in the Window menu.
    WindowCreationOrder = app().TakeWindowCreationNumber();
    if (app().menuBar()) {
        app().menuBar()->attachTo(menuBar());
    }
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("MainWindowContent"));
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, Qt::white);
    content->setPalette(palette);
    content->setMinimumSize(minimumContentSize());
    setCentralWidget(content);
    // The design sizes are the content's; a menu bar inside the window adds its height.
    const int bar = menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height();
    resize(designSize() + QSize(0, bar));
}

void MainWindow::setPreview(PreviewSink* preview)
{
    m_preview = preview ? preview : &m_noPreview;
}

void MainWindow::setBrowser(BrowserRestore* browser)
{
    m_browser = browser ? browser : &m_noBrowser;
}

bool MainWindow::answersMenuCommand(const QString& name) const
{
    Q_UNUSED(name);
    return false;
}

bool MainWindow::handleMenuCommand(const QString& name)
{
    Q_UNUSED(name);
    return false;
}

QString MainWindow::notesText() const
{
    return m_controls.theNotes->toPlainText().replace(QLatin1Char('\n'), QLatin1Char('\r'));
}

int MainWindow::selectedStatus() const
{
    const QRadioButton* buttons[] = { m_controls.theStatus0, m_controls.theStatus1, m_controls.theStatus2 };
    for (int status = 0; status < 3; ++status) {
        if (buttons[status]->isChecked()) {
            return status;
        }
    }
    return -1;
}

bool MainWindow::isFlagged() const
{
    return !m_controls.theFlaggedCanvas->isHidden();
}

bool MainWindow::isEncrypted() const
{
    return !m_controls.theEncryptedCanvas->isHidden();
}

QString MainWindow::categoryText() const
{
    return m_controls.theCategoryDisplay->text();
}

QString MainWindow::titleText() const
{
    return m_controls.theTitleDisplay->text();
}

QString MainWindow::keywordText() const
{
    return m_controls.theKeyword->text();
}

QString MainWindow::styleStringOfText() const
{
    return StyleRunString::GetStyleString(*m_controls.theNotes->document());
}

void MainWindow::showFlagState(bool flagged)
{
    m_controls.theFlaggedCanvas->setHidden(!flagged);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    QuillmarWindow_SuperClass::closeEvent(event);
    if (event->isAccepted()) {
        m_events->raiseCloseEvents();
        if (s_instance == this) {
            s_instance = nullptr;
        }
    }
}
