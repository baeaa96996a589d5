#include "gui/app/App.h"

#include "gui/app/WidgetDialogs.h"
#include "gui/menus/MenuBar1.h"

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
