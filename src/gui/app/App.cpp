#include "gui/app/App.h"

#include "core/app/BuildInfo.h"
#include "gui/app/WidgetDialogs.h"
#include "gui/menus/MenuBar1.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

App* App::s_instance = nullptr;

App::App(QObject* parent)
    : QObject(parent)
    , m_dialogs(std::make_unique<WidgetDialogs>())
{
    Q_ASSERT_X(!s_instance, "App", "only one application object may exist");
    s_instance = this;
}

App::~App()
{
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

DialogSeam& App::dialogs() const
{
    return *m_dialogs;
}

void App::setDialogs(std::unique_ptr<DialogSeam> dialogs)
{
    Q_ASSERT(dialogs);
    m_dialogs = std::move(dialogs);
}

void App::ShowDialog(const QString& actionCaption,
                     const QString& alternateCaption,
                     bool showCancel,
                     int icon,
                     const QString& message,
                     const QString& explanation)
{
    NoticeRequest request;
    request.actionCaption = actionCaption;
    request.alternateCaption = alternateCaption;
    request.showCancel = showCancel;
    request.icon = static_cast<DialogIcon>(qBound(0, icon, 3));
    request.message = message;
    request.explanation = explanation;
    m_dialogs->showNotice(request);
}

void App::ShowDialog(const QString& message, const QString& explanation)
{
    ShowDialog(QStringLiteral("OK"), QString(), false, int(DialogIcon::Stop), message, explanation);
}

void App::setMenuBar(std::unique_ptr<MenuBar1> bar)
{
    m_menuBar = std::move(bar);
}

QDateTime App::BuildDate()
{
    return QDateTime::fromString(QStringLiteral(QUILLMAR_BUILD_DATE), Qt::ISODate).toLocalTime();
}

QStringList App::itemsHiddenAtStartup()
{
    return {QStringLiteral("EditClearCache"),
            QStringLiteral("FileUpdateExistingNote"),
            QStringLiteral("FileCreateAttachment"),
            QStringLiteral("ViewHideDetails")};
}

void App::Event_Open()
{
    OS_DIV = QStringLiteral(":");
    EOL = QStringLiteral("\r");
    // The built-in colour themes, the preferences load loop, the splash window and
    // the Font, Size and Window menus join this sequence as they are built.
    WindowTheme = QStringLiteral("Built-in Standard");
    if (m_menuBar) {
        for (const QString& name : itemsHiddenAtStartup()) {
            if (QAction* item = m_menuBar->findItem(name)) {
                item->setVisible(false);
            }
        }
    }
    UseICal = DefaultToDoSyncStatus;
}

void App::Event_OpenDocument(const QString& path)
{
    // Notes open in the main window once it can show them; until then only the
    // last document handed over waits.
    DoubleClickedDocPath = path;
}

void App::Event_Activate()
{
    for (auto it = MinimizedWindowList.crbegin(); it != MinimizedWindowList.crend(); ++it) {
        QWidget* window = *it;
        if (window && window->objectName() != QLatin1String("MainWindow")) {
            window->showNormal();
        }
    }
    MinimizedWindowList.clear();
}

void App::quit()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !window->close()) {
            return;
        }
    }
    Q_EMIT quitting();
}
