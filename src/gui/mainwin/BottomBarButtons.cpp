/*
 * Turns mouse events on the bottom bar into the four button commands. The constructor hooks the
 * bar's move, press and release; a press stores the hit button's name in m_pressed, and the
 * release takes that name back and compares it with the button then under the pointer. A matching
 * button that is available goes to run(), which hands the work to the preview, the note windows or
 * the main window. press() reaches run() without the mouse and leaves m_pressed alone.
 */
#include "gui/mainwin/BottomBarButtons.h"

#include "core/browser/DetailsColumn.h"
#include "core/mainwin/MainWindowState.h"
#include "gui/browser/DetailsRows.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowEditCommands.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/PreviewTextEditing.h"
#include "gui/windows/ControlEventFilter.h"

#include <QLabel>
#include <QWidget>

#include <utility>

BottomBarButtons::BottomBarButtons(MainWindow& window,
                                   ControlEventFilter& events,
                                   std::function<BottomBarGeometry::Buttons()> available)
    : m_window(window)
    , m_available(std::move(available))
{
    using Event = ControlEventFilter::Event;
    QWidget* bar = window.controls().BottomBar;
    // Returning false does not take the event, unlike the press below, which returns true.
    events.on(bar, Event::MouseMove, [this](QEvent*, QPoint at) {
        BottomBar_MouseMove(at);
        return false;
    });
    events.on(bar, Event::MouseDown, [this](QEvent*, QPoint at) { return BottomBar_MouseDown(at); });
    events.on(bar, Event::MouseUp, [this](QEvent*, QPoint at) {
        BottomBar_MouseUp(at);
        return false;
    });
}

int BottomBarButtons::buttonAt(const QPoint& point) const
{
    // The width is read from the control at each call, so hits follow a resized preview. A point
    // on no button gives a negative slot, which callers must test before casting to Button.
    return BottomBarGeometry::buttonAt(point, m_window.controls().NotesCanvas->width());
}

bool BottomBarButtons::BottomBar_MouseDown(const QPoint& point)
{
    const int slot = buttonAt(point);
    // The name is kept even for a button drawn disabled, as availability is tested only on
    // release. A press beside the buttons stores an empty name.
    m_pressed = slot < 0 ? QString() : BottomBarGeometry::buttonName(static_cast<BottomBarGeometry::Button>(slot));
    m_window.controls().BottomBar->update();
    // Taken whether a button was hit or not, so that the release comes here.
    return true;
}

void BottomBarButtons::BottomBar_MouseUp(const QPoint& point)
{
    const int slot = buttonAt(point);
    // Emptied before the early returns and before run(), so the pressed look ends however the
    // release turns out. Press on Edit and release on Print: pressed is "Edit", the name compared
    // is "Print", and nothing runs.
    const QString pressed = std::exchange(m_pressed, QString());
    m_window.controls().BottomBar->update();
    if (slot < 0) {
        return;
    }
    const auto button = static_cast<BottomBarGeometry::Button>(slot);
    // Pressing one button and releasing on another is no click; a button
    // drawn disabled does nothing.
    if (BottomBarGeometry::buttonName(button) != pressed
        || !m_available().testFlag(BottomBarGeometry::flagOf(button))) {
        return;
    }
    run(button);
}

void BottomBarButtons::BottomBar_MouseMove(const QPoint& point)
{
    m_window.controls().BottomBar->setCursor(buttonAt(point) < 0 ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void BottomBarButtons::press(BottomBarGeometry::Button button)
{
    if (m_available().testFlag(BottomBarGeometry::flagOf(button))) {
        run(button);
    }
}

void BottomBarButtons::run(BottomBarGeometry::Button button)
{
    switch (button) {
    case BottomBarGeometry::Button::Save:
        m_window.previewPane()->editing().saveEdits();
        break;
    case BottomBarGeometry::Button::Edit:
        edit();
        break;
    case BottomBarGeometry::Button::New:
        m_window.noteWindows().NewNote_Preface();
        break;
    case BottomBarGeometry::Button::Print:
        m_window.PrintNote(std::nullopt);
        break;
    }
}

void BottomBarButtons::edit()
{
    PreviewPane* preview = m_window.previewPane();
    BrowserPane* browser = m_window.browserPane();
    if (!preview || !browser) {
        return;
    }
    // The preview's edits are saved first, without a question.
    preview->editing().saveEdits();
    // The note the preview shows, whatever else is selected.
    const ShownNotes shown = browser->shownNotes();
    const QString path = shown.previewPath;
    if (path.isEmpty() || path.contains(QLatin1Char('\r'))) {
        return;
    }
    // A note that cannot be read is said by the reader.
    const std::optional<NoteItem> note = browser->MakeNoteItemFromXML(path, false);
    // The read must succeed in the to-do view too, though only the last call below passes the note
    // on.
    if (!note) {
        return;
    }
    if (m_window.state().ToDoFlag) {
        // The selected to-dos' notes open, with the acting row's to-do selected.
        const QList<ShownNotes::Row> rows = shown.rows();
        // The current row acts if there is one, else the first of the rows: current -1 with rows 4
        // and 6 gives 4. With neither, row is -1 and an empty text is passed.
        const int row = shown.current >= 0 ? shown.current : (rows.isEmpty() ? -1 : rows.first().row);
        m_window.noteWindows().EditNote_Preface(
            row < 0 ? QString() : browser->detailsRows().cellText(row, DetailsColumn::DueDateOrText));
        return;
    }
    m_window.noteWindows().EditNote(*note, QString(), false);
}
