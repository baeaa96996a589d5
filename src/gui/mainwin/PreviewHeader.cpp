/*
 * Keeps the preview's header and its editability in step with the shown note and the theme.
 * Conditions gathered from the shown path, the app and the window go to PreviewEditGuard, and its
 * answer is put on the note text, the status buttons and the to-do field. A full pass then
 * recolours the window and the open note windows. The shown note's state is held by reference, so
 * each decision uses the path of that moment; a caller changing the note has to set the path
 * before asking for a new decision.
 */
#include "gui/mainwin/PreviewHeader.h"

#include "core/preview/PreviewEditGuard.h"
#include "core/app/WindowThemeObject.h"
#include "gui/app/App.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowColours.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "gui/ui/resources/InterfacePictures.h"
#include "gui/windows/ControlEventFilter.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>

namespace {

// The header fields' colour until the theme's is first applied.
const QColor s_fieldStartColor(0xDF, 0xE5, 0xF1);

// Works on a copy of the widget's palette and sets it back whole, so the colours of the other
// roles stay as they were.
void setColor(QWidget* w, QPalette::ColorRole role, const QColor& color)
{
    QPalette palette = w->palette();
    palette.setColor(role, color);
    w->setPalette(palette);
}

// A null picture leaves the canvas unpainted. The painter is a temporary that ends with its
// statement, so painting is finished before the handler returns.
void drawPicture(QWidget* canvas, const QPixmap& picture)
{
    if (!picture.isNull()) {
        QPainter(canvas).drawPixmap(0, 0, picture);
    }
}

} // namespace

// The window, app and shown state are kept as references and have to outlive the header. The event
// handlers capture this object or the canvas pointers.
PreviewHeader::PreviewHeader(MainWindow& window, App& app, ControlEventFilter& events, const ShownNoteState& shown)
    : m_window(window)
    , m_controls(window.controls())
    , m_app(app)
    , m_shown(shown)
{
    wire(events);
}

void PreviewHeader::wire(ControlEventFilter& events)
{
    using Event = ControlEventFilter::Event;
    events.on(m_controls.StaticText1, Event::MouseDown, [this](QEvent*, QPoint) {
        QApplication::beep();
        m_window.update();
        return false;
    });
    // The icons show their pictures and nothing else.
    events.on(m_controls.theFlaggedCanvas, Event::Paint, [flag = m_controls.theFlaggedCanvas](QEvent*, QPoint) {
        drawPicture(flag, InterfacePictures::flagIconForPreview());
        return false;
    });
    events.on(m_controls.theEncryptedCanvas, Event::Paint, [lock = m_controls.theEncryptedCanvas](QEvent*, QPoint) {
        drawPicture(lock, InterfacePictures::lockIconForPreview());
        return false;
    });
}

void PreviewHeader::theCategoryDisplay_Open()
{
    setColor(m_controls.theCategoryDisplay, QPalette::Base, s_fieldStartColor);
}

void PreviewHeader::theTitleDisplay_Open()
{
    setColor(m_controls.theTitleDisplay, QPalette::Base, s_fieldStartColor);
}

void PreviewHeader::previewPanePath_Open()
{
    m_controls.previewPanePath->clear();
}

// The editing state is applied on each call, whatever skipColors says; the flag holds back only
// the wider recolouring. The note text's own background is part of the editing state and changes
// either way.
void PreviewHeader::ManagePreviewPaneAndColors(bool forceReadOnly, bool skipColors)
{
    const PreviewEditGuard::State state = PreviewEditGuard::decide(
        conditions(forceReadOnly), WindowThemeObject::GetTheme(std::as_const(m_app), QString()));

    SpellCheckEditField* notes = m_controls.theNotes;
    setColor(notes, QPalette::Base, state.notesBackColor);
    notes->setFrameShape(state.notesBorderShown ? QFrame::StyledPanel : QFrame::NoFrame);
    notes->setReadOnly(state.readOnly);
    for (QRadioButton* radio : { m_controls.theStatus0, m_controls.theStatus1, m_controls.theStatus2 }) {
        radio->setEnabled(state.statusButtonsEnabled);
    }
    // The guard may give no colour for the to-do field, which then keeps the one it has.
    if (state.toDoDisplayBackColor) {
        setColor(m_controls.ToDoDisplayField, QPalette::Base, *state.toDoDisplayBackColor);
    }
    if (!skipColors) {
        recolour();
    }
}

// Collects the facts afresh and caches none of them. With an empty path noNoteShown is true and
// openInNoteWindow false; with a path the app is asked whether a note window holds that note.
PreviewEditGuard::Conditions PreviewHeader::conditions(bool forceReadOnly) const
{
    const QString path = m_shown.CurrentFilePath;
    PreviewEditGuard::Conditions conditions;
    conditions.noNoteShown = path.isEmpty();
    // The empty test comes first so that the app is not searched for a window with no path.
    conditions.openInNoteWindow = !path.isEmpty() && m_app.CheckForThisNoteWindow(path);
    conditions.indexLoading = m_window.state().isIndexLoading;
    conditions.forceReadOnly = forceReadOnly;
    conditions.editingAvailable = true;
    return conditions;
}

bool PreviewHeader::editableWhenActive() const
{
    // No theme is passed because only readOnly is taken from the answer and its colours are
    // dropped.
    return !PreviewEditGuard::decide(conditions(false), nullptr).readOnly;
}

void PreviewHeader::recolour()
{
    const WindowThemeObject* theme = WindowThemeObject::GetTheme(std::as_const(m_app), QString());
    // Without a theme the present colours stay, and the code below may dereference the pointer
    // freely.
    if (!theme) {
        return;
    }
    setColor(m_controls.BackBoxForMac, QPalette::Window, theme->WindowBackColor);
    setColor(m_window.centralWidget(), QPalette::Window, theme->WindowBackColor);
    setColor(m_controls.theCategoryDisplay, QPalette::Base, theme->WindowBackColor);
    setColor(m_controls.theTitleDisplay, QPalette::Base, theme->WindowBackColor);
    for (QWidget* window : m_app.GetAllOpenNoteWindodws()) {
        // The app hands out plain widgets; one that is not a NoteWindow gives null here and is
        // passed over.
        if (auto* note = qobject_cast<NoteWindow*>(window)) {
            NoteWindowColours::apply(*note, *theme);
        }
    }
    // The strip keeps its own copy of the window colour; the lists and the
    // bottom bar read the theme as they paint.
    m_controls.TopControls->setTheme(*theme);
    m_controls.BottomBar->update();
    // In front, the window has just drawn its lists (a note shown or cleared).
    if (QApplication::activeWindow() == &m_window) {
        return;
    }
    for (QAbstractItemView* list : std::initializer_list<QAbstractItemView*> { m_controls.AttListBox,
                                                                               m_controls.ToDoListBox,
                                                                               m_controls.CategoryTable,
                                                                               m_controls.TitleTable,
                                                                               m_controls.DetailsTable }) {
        // An item view draws its rows on the viewport, so that is the widget that has to be
        // repainted.
        list->viewport()->update();
    }
}

// PreviewPane::display reads StaticText1's enabled state as the state of this whole group, so that
// label has to stay in the list. The category and title fields are not in it and keep their own
// state.
void PreviewHeader::TogglePreviewPane(bool enabled)
{
    QWidget* const controls[]
        = { m_controls.StaticText1,   m_controls.StaticText2, m_controls.StaticText3, m_controls.theCreatedLabel,
            m_controls.theStatus0,    m_controls.theStatus1,  m_controls.theStatus2,  m_controls.AttDisclosure,
            m_controls.AttLabelBlack, m_controls.theNotes };
    for (QWidget* control : controls) {
        control->setEnabled(enabled);
    }
}
