#include "gui/mainwin/MainWindowInfo.h"

#include "core/notewin/NoteInfoText.h"
#include "gui/app/App.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/InfoWindow.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/ui/ScreenPlacement.h"

#include <QTextEdit>

MainWindowInfo::MainWindowInfo(MainWindow& window, App& app)
    : m_window(window)
    , m_app(app)
{
}

bool MainWindowInfo::mayRun() const
{
    // The preview's note, unless the rows shown selected name another.
    const BrowserPane* browser = m_window.browserPane();
    return m_window.shownNote()->CurrentNoteItem.has_value() && !(browser && browser->shownNotes().disagree());
}

bool MainWindowInfo::run()
{
    if (!mayRun()) {
        return false;
    }
    _FileGetInfo_Action();
    return true;
}

void MainWindowInfo::_FileGetInfo_Action()
{
    if (!m_window.shownNote()->CurrentNoteItem) {
        return;
    }
    InfoWindow* info = InfoWindow::instance(&m_window);
    const QRect main = m_window.frameGeometry();
    ScreenPlacement::place(info, QPoint(main.left() + main.width() * 3 / 4, main.top() + 20));
    info->show();
    info->raise();
    ShowWindowInfo();
}

void MainWindowInfo::ShowWindowInfo()
{
    const std::optional<NoteItem>& note = m_window.shownNote()->CurrentNoteItem;
    if (!note || !m_app.IsWindowOpen(InfoWindow::windowTitleText())) {
        return;
    }
    InfoWindow::instance(&m_window)->InfoText()->setPlainText(NoteInfoText::build(*note));
}
