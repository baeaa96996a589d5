#include "gui/mainwin/MainWindowInfo.h"

#include "core/app/DialogSeam.h"
#include "core/notewin/NoteInfoText.h"
#include "gui/app/App.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/InfoWindow.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowEditCommands.h"
#include "gui/ui/ScreenPlacement.h"

#include <QScreen>
#include <QTextEdit>

MainWindowInfo::MainWindowInfo(MainWindow& window, App& app)
    : m_window(window)
    , m_app(app)
{
}

bool MainWindowInfo::answers(MenuCommand) const
{
    const BrowserPane* browser = m_window.browserPane();
    const ShownNotes shown = browser ? browser->shownNotes() : ShownNotes();
    // The preview's note, unless the rows shown selected name another.
    if (shown.disagree()) {
        return false;
    }
    if (m_window.shownNote()->CurrentNoteItem) {
        return true;
    }
    // A chosen row whose note is not shown: the command says that a note must be selected.
    return !shown.rowNotes().isEmpty();
}

bool MainWindowInfo::run(MenuCommand command)
{
    if (!answers(command)) {
        return false;
    }
    _FileGetInfo_Action();
    return true;
}

void MainWindowInfo::_FileGetInfo_Action()
{
    if (!m_window.shownNote()->CurrentNoteItem) {
        NoticeRequest notice;
        notice.message = tr("You have to select a note before you can show it's info.");
        notice.icon = DialogIcon::Stop;
        m_app.dialogs().showNotice(notice);
        return;
    }
    InfoWindow* info = InfoWindow::instance(&m_window);
    const QScreen* screen = m_window.screen();
    ScreenPlacement::place(info, infoWindowPlace(m_window.frameGeometry(), screen ? screen->geometry() : QRect()));
    info->show();
    info->raise();
    ShowWindowInfo();
}

QPoint MainWindowInfo::infoWindowPlace(const QRect& mainFrame, const QRect& screen)
{
    // Wherever the main window stands: one moved right does not push the
    // window off towards the screen's edge.
    return { screen.left() + mainFrame.width() * 3 / 4, mainFrame.top() + 20 };
}

void MainWindowInfo::ShowWindowInfo()
{
    const std::optional<NoteItem>& note = m_window.shownNote()->CurrentNoteItem;
    if (!note || !m_app.IsWindowOpen(InfoWindow::windowTitleText())) {
        return;
    }
    InfoWindow::instance(&m_window)->InfoText()->setPlainText(NoteInfoText::build(*note));
}
