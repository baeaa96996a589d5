/*
 * Shows one note at a time in the main window's preview and keeps m_shown, the record of which
 * note that is. A note passes from the save question through PreviewDisplayBuilder, which makes a
 * display record, to apply, which puts the record into the controls; display then makes the note
 * current, fills its to-dos and marks the pane clean. Methods that replace the note at the user's
 * wish settle unsaved edits first, while display itself asks nothing. Header, sections, knobs,
 * search marks, editing, status buttons and to-dos are separate parts owned by the pane.
 */
#include "gui/mainwin/PreviewPane.h"

#include "core/app/ScopedFlag.h"
#include "core/notebook/NoteBook.h"
#include "core/notebook/NoteRead.h"
#include "core/notewin/NoteWindowDisplay.h"
#include "core/notewin_base/ShownNoteState.h"
#include "core/preview/PreviewDisplayRecord.h"
#include "gui/app/App.h"
#include "gui/mainwin/PreviewSaving.h"
#include "gui/attachments/AttachmentListModel.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/PreviewHeader.h"
#include "gui/mainwin/PreviewKnobs.h"
#include "gui/mainwin/PreviewSearchMarks.h"
#include "gui/mainwin/PreviewSections.h"
#include "gui/mainwin/PreviewStatusButtons.h"
#include "gui/mainwin/PreviewTextEditing.h"
#include "gui/mainwin/PreviewToDoList.h"
#include "gui/text/HeldScrollText.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/windows/ControlEventFilter.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>

namespace {

void setTextColor(QWidget* w, QPalette::ColorRole role, const QColor& color)
{
    QPalette palette = w->palette();
    palette.setColor(role, color);
    w->setPalette(palette);
}

} // namespace

// The header keeps a reference to m_shown, so the state has to live as long as the header does.
// The editing, status button and to-do parts receive the pane itself and are made last, when the
// header and sections already exist.
PreviewPane::PreviewPane(MainWindow& window, App& app)
    : m_window(window)
    , m_controls(window.controls())
    , m_app(app)
    , m_header(std::make_unique<PreviewHeader>(window, app, window.controlEvents(), m_shown))
    , m_sections(std::make_unique<PreviewSections>(m_controls, app, window.controlEvents()))
{
    connect(m_sections.get(), &PreviewSections::layoutAsked, this, &PreviewPane::layoutAsked);
    m_knobs = std::make_unique<PreviewKnobs>(
        m_controls, window.state(), window.controlEvents(), [this](const QString& name, bool flag, int position) {
            HandlePreviewPaneControls(name, flag, position);
        });
    // The hooks are read when the marks ask, so hooks set after construction still count. No value
    // means no search is on; an empty string means search mode without a text hook or with an
    // empty text.
    m_searchMarks = std::make_unique<PreviewSearchMarks>(window, [this]() -> std::optional<QString> {
        if (!m_hooks.inSearchMode || !m_hooks.inSearchMode()) {
            return std::nullopt;
        }
        return m_hooks.searchText ? m_hooks.searchText() : QString();
    });
    ControlEventFilter& events = window.controlEvents();
    m_editing = std::make_unique<PreviewTextEditing>(*this, window, app, events);
    m_statusButtons = std::make_unique<PreviewStatusButtons>(*this, window, app, events);
    m_toDos = std::make_unique<PreviewToDoList>(*this, window, app, events);
}

// Defined here, where the types of the parts are complete, as unique_ptr needs in order to delete
// them.
PreviewPane::~PreviewPane() = default;

void PreviewPane::setHooks(Hooks hooks)
{
    m_hooks = std::move(hooks);
}

const PreviewSectionLayout& PreviewPane::sectionLayout() const
{
    return m_sections->layout();
}

// Puts the pane into its empty state: the disclosures are set before the sections are laid out,
// and the pane starts read-only with the theme's wider recolouring left out.
void PreviewPane::Open()
{
    m_header->theCategoryDisplay_Open();
    m_header->theTitleDisplay_Open();
    m_header->previewPanePath_Open();
    m_controls.AttDisclosure->setChecked(false);
    m_controls.NotesDisclosure->setChecked(true);
    // The To-Dos section as the user last left it.
    m_controls.ToDoDisclosure->setChecked(m_app.PreviewToDosOpen);
    m_editing->Open();
    m_toDos->Open();
    apply(PreviewDisplayBuilder::noNote());
    // Has to follow apply, which writes the record's date into both date labels.
    m_controls.displayDateWhite->clear();
    m_header->ManagePreviewPaneAndColors(true, true);
    HandlePreviewPaneControls(QString(), false, 0);
    HandlePreviewPaneControls(QStringLiteral("Initialize"), false, 0);
}

void PreviewPane::setPaneRect(const QRect& pane)
{
    m_sections->setPaneRect(pane);
}

// Until a saving part is set, the answer is that there was nothing to save.
PreviewSink::FlushResult PreviewPane::flushPendingEdits(FlushMode mode)
{
    // Whether edits are saved never depends on the text being read-only at
    // this moment (a deactivated window is read-only too).
    return m_saving ? m_saving->savePreview(mode) : FlushResult::NothingToSave;
}

// A clock hook replaces the system time for the display's today as well as for a new note's date.
QDateTime PreviewPane::now() const
{
    return m_hooks.clock ? m_hooks.clock() : QDateTime::currentDateTime();
}

// Gathers the app's folders and settings, the date and two control positions afresh for each
// display, so a change in any of them shows with the next note.
PreviewDisplayBuilder::Context PreviewPane::context() const
{
    PreviewDisplayBuilder::Context context;
    context.docsPath = m_app.QuillmarDocsPath;
    context.homePath = m_app.QuillmarFolderPath;
    context.cipher = &m_app.noteCipher();
    context.today = now().date();
    context.inSearchMode = m_hooks.inSearchMode && m_hooks.inSearchMode();
    context.autoFitAttachments = m_app.DefaultsAutoAttachmentField;
    QWidget* content = m_window.centralWidget();
    // Both positions are measured from the central widget, however deeply the control is nested;
    // mapTo needs that widget to be an ancestor of the control.
    context.detailsTableLeft = m_controls.DetailsTable->mapTo(content, QPoint(0, 0)).x();
    context.categoryLabelTop = m_controls.StaticText1->mapTo(content, QPoint(0, 0)).y();
    return context;
}

bool PreviewPane::editableWhenActive() const
{
    return m_header->editableWhenActive();
}

// When the user keeps the edits, display is not reached and the former note stays. False therefore
// means either that refusal or a note that could not be shown, in which case the pane has been
// emptied.
bool PreviewPane::ShowNote(const NoteItem& note, PreviewDisplayBuilder::Fields fields)
{
    return mayProceed(flushPendingEdits(FlushMode::AskFirst)) && display(note, fields);
}

// Replaces the pane's content without asking about unsaved edits, so a caller has to settle or
// give them up first.
bool PreviewPane::display(const NoteItem& note, PreviewDisplayBuilder::Fields fields)
{
    const PreviewDisplayBuilder::Result result = PreviewDisplayBuilder::build(note, fields, context());
    if (!result.ok()) {
        // The pane is emptied before the problem dialog opens, so the former note does not stand
        // behind a message about another one. The reason appears as the placeholder of the empty
        // text.
        clearToNoNoteState(result.reason);
        // A locked note is the callers' to keep out; one that does not open is a problem with the note.
        if (result.failure == PreviewDisplayBuilder::Failure::NotOpened) {
            problemWithNote(note.Path);
        }
        return false;
    }
    const PreviewDisplayRecord& record = *result.record;
    // Shown again in place (after a tick), not after another note or none.
    const QString shownBefore = m_window.shownNote()->CurrentFilePath;
    const bool sameNoteAgain
        = !shownBefore.isEmpty() && shownBefore.compare(record.storedPath, Qt::CaseInsensitive) == 0;
    apply(record);
    m_controls.ToDoDisclosure->setEnabled(true);
    m_controls.ToDoLabelBlack->setEnabled(true);
    // The attachment section, closed to input until a note is shown, takes
    // the list's clicks and keys from now on.
    m_controls.AttCanvas->setEnabled(true);
    m_controls.AttDisclosure->setEnabled(true);
    m_controls.AttLabelBlack->setEnabled(true);
    m_header->ManagePreviewPaneAndColors(false, false);
    // StaticText1 stands for the whole group that TogglePreviewPane switches, which saves
    // switching it again for each note.
    if (!m_controls.StaticText1->isEnabled()) {
        TogglePreviewPane(true);
    }
    // The attachment section is laid out again for the new note's rows, but only when it is open
    // and automatic fitting is on.
    if (m_app.DefaultsAutoAttachmentField && m_controls.AttDisclosure->isChecked()) {
        HandlePreviewPaneControls(QStringLiteral("AttDisclosure"), true, 0);
    }
    ShownNoteState& shown = m_shown;
    // Set before the to-dos are filled: the filling works on this stored note, not on the
    // caller's, so what it replaces there is kept.
    shown.CurrentNoteItem = record.note;
    shown.ModFieldNames.clear();
    // The to-dos of the current note, opened: a calendar copy that replaces one stays in it.
    m_toDos->PopulateToDoListBoxForMainWindow(*shown.CurrentNoteItem, sameNoteAgain);
    m_editing->markClean();
    // While the state asks for the focus to be left alone, it is not moved; the second flag
    // records that a note was shown meanwhile.
    if (MainWindowState& state = m_window.state(); state.ShownNoteLeavesFocus) {
        state.FocusLeftByShownNote = true;
    } else {
        m_controls.DetailsTable->setFocus();
    }
    m_window.ShowWindowInfo();
    // Runs once the note is current, so the path already matches if the written note comes back
    // through showWrittenBack.
    if (record.saveImmediate && m_hooks.writeBack) {
        m_hooks.writeBack(*shown.CurrentNoteItem);
    }
    m_searchMarks->noteShown();
    return true;
}

// Ignored when the preview has moved on to another note or has been edited since, because display
// would overwrite those edits without asking.
void PreviewPane::showWrittenBack(const QString& storedPath, const NoteItem& written)
{
    const ShownNoteState& shown = m_shown;
    if (shown.isNoteDirty || shown.CurrentFilePath.compare(storedPath, Qt::CaseInsensitive) != 0) {
        return;
    }
    display(written, PreviewDisplayBuilder::Fields::AsRead);
}

// Edits are settled before the clearing, which marks the pane clean; the second question inside
// ShowNote thus comes after that mark. If the note cannot be read, the pane stays empty and the
// result is false.
bool PreviewPane::showNoteAt(const QString& storedPath)
{
    if (!mayProceed(flushPendingEdits(FlushMode::AskFirst))) {
        return false;
    }
    // Nothing of the note shown before may stay beside the reader's message.
    clearToNoNoteState(QString());
    const std::optional<NoteItem> note = readNote(storedPath);
    return note && ShowNote(*note);
}

// Gives up unsaved edits without asking: the clean mark is set first and the fields are then
// filled from the file. When no note is shown or the read fails, the pane is emptied and false
// returned.
bool PreviewPane::rereadShownNote()
{
    const QString storedPath = shownPath();
    m_editing->markClean();
    const std::optional<NoteItem> note = storedPath.isEmpty() ? std::nullopt : readNote(storedPath);
    if (!note) {
        clearToNoNoteState(QString());
        return false;
    }
    return display(*note, PreviewDisplayBuilder::Fields::AsRead);
}

std::optional<NoteItem> PreviewPane::readNote(const QString& storedPath) const
{
    NoteRead::Mode mode;
    mode.offersRebuild = true;
    return m_window.browserPane()->readNote(storedPath, mode).note;
}

// False means the edits were kept, and then the pane has not been touched.
bool PreviewPane::ClearPreviewPane()
{
    if (!mayProceed(flushPendingEdits(FlushMode::AskFirst))) {
        return false;
    }
    clearToNoNoteState(QString());
    return true;
}

bool PreviewPane::NewNote()
{
    if (!mayProceed(flushPendingEdits(FlushMode::AskFirst))) {
        return false;
    }
    // Without the hook the new note starts with status 0.
    const int stripStatus = m_hooks.stripStatus ? m_hooks.stripStatus() : 0;
    apply(PreviewDisplayBuilder::newNote(stripStatus, now()));
    // A new note has no file yet, so the path and current note item of the former note must not
    // remain, or the pane would still name that note.
    ManageCurrentGlobals(-1, nullptr);
    m_editing->markClean();
    m_controls.theNotes->setFocus();
    QTextCursor caret = m_controls.theNotes->textCursor();
    caret.setPosition(0);
    // textCursor returns a copy, so moving it has no effect until it is set back.
    m_controls.theNotes->setTextCursor(caret);
    m_header->ManagePreviewPaneAndColors(true, false);
    m_searchMarks->paneCleared();
    return true;
}

void PreviewPane::clearToNoNoteState(const QString& placeholder)
{
    apply(PreviewDisplayBuilder::noNote());
    m_controls.displayDateWhite->clear();
    // Has to come after apply, which blanks the placeholder.
    m_controls.theNotes->setPlaceholderText(placeholder);
    m_header->ManagePreviewPaneAndColors(false, false);
    ManageCurrentGlobals(-1, nullptr);
    m_editing->markClean();
    m_searchMarks->paneCleared();
}

void PreviewPane::problemWithNote(const QString& storedPath)
{
    QApplication::beep();
    ChoiceRequest problem;
    problem.message = tr("There is a problem with the note you selected to display");
    problem.explanation = NoteWindowDisplayBuilder::cannotDisplayExplanation();
    problem.buttons = { { Answer::Delete, tr("Delete") }, { Answer::Ignore, tr("Ignore") } };
    // Dismissing the dialog counts as Ignore, so only an explicit Delete removes the note.
    problem.cancelButton = Answer::Ignore;
    problem.icon = DialogIcon::Stop;
    if (m_app.dialogs().choose(problem) != Answer::Delete) {
        return;
    }
    NoteBook* book = m_window.loading().noteBook();
    // The dialog comes first, so a Delete answer without a note book or a path ends here with
    // nothing removed.
    if (!book || storedPath.isEmpty()) {
        return;
    }
    // Exactly the note that failed, never the rows selected in the browser.
    NoteRemove::Context context;
    context.previewOpenInWindow = m_app.CheckForThisNoteWindow(storedPath) != nullptr;
    book->remove({ storedPath }, context);
}

// Mode -1 forgets the shown note, its path label and the changed field names. Mode 1 stores a copy
// of the given note and its path, leaving the label and field names alone. Other modes, and mode 1
// with a null note, change nothing. The visible text is not touched in any case.
void PreviewPane::ManageCurrentGlobals(int mode, const NoteItem* note)
{
    ShownNoteState& shown = m_shown;
    if (mode == -1) {
        shown.CurrentFilePath.clear();
        shown.CurrentNoteItem.reset();
        m_controls.previewPanePath->clear();
        shown.ModFieldNames.clear();
    } else if (mode == 1 && note) {
        shown.CurrentFilePath = note->Path;
        shown.CurrentNoteItem = *note;
    }
}

void PreviewPane::ManagePreviewPaneAndColors(bool forceReadOnly, bool skipColors)
{
    m_header->ManagePreviewPaneAndColors(forceReadOnly, skipColors);
}

void PreviewPane::TogglePreviewPane(bool enabled)
{
    m_header->TogglePreviewPane(enabled);
}

void PreviewPane::HandlePreviewPaneControls(const QString& name, bool flag, int position)
{
    m_sections->HandlePreviewPaneControls(name, flag, position);
}

// Writes a record into the controls and sets the shown path, but not the current note item: a
// caller has to set or clear that afterwards. The to-do list is left empty here for the same
// reason.
void PreviewPane::apply(const PreviewDisplayRecord& record)
{
    // Code-made changes are never the user's edits.
    ScopedFlag guard(m_window.KillChangeEvent);
    const MainWindowControls& c = m_controls;
    for (QLineEdit* field : { c.theCategoryDisplay, c.theTitleDisplay }) {
        setTextColor(field, QPalette::Text, Qt::black);
    }
    c.theCategoryDisplay->setText(record.theCategoryDisplay);
    c.theTitleDisplay->setText(record.theTitleDisplay);
    c.theCreatedDisplay->setText(record.theCreatedDisplay);
    c.theDateCreated->setText(record.theDateCreated);
    c.displayDateWhite->setText(record.displayDate);
    c.displayDateBlack->setText(record.displayDate);
    // The note shown is the one whose fields are set here; the hidden label
    // only displays its path.
    m_shown.CurrentFilePath = record.storedPath;
    c.previewPanePath->setText(record.storedPath);
    c.theKeyword->setText(record.theKeyword);
    selectStatus(record.status);

    c.theFlaggedCanvas->setVisible(record.icons.flagVisible);
    // The rectangle is set only for a visible icon; a hidden one keeps its old place until it is
    // shown again.
    if (record.icons.flagVisible) {
        c.theFlaggedCanvas->setGeometry(record.icons.flag);
    }
    c.theEncryptedCanvas->setVisible(record.icons.lockVisible);
    if (record.icons.lockVisible) {
        c.theEncryptedCanvas->setGeometry(record.icons.lock);
    }

    c.theNotes->setPlaceholderText(QString());
    HeldScrollText::setStyledText(*c.theNotes, record.noteText, record.styleString);
    // An undo must never bring back another note's text.
    m_editing->textReplaced();

    fillAttachments(record);
    c.ToDoLabelBlack->setText(record.toDoLabel);
    // A shown note's to-dos are filled once it is the current note.
    m_toDos->clear();
    // A record without this value leaves the section open or closed as it was. It comes after the
    // rows are filled, so the section opens on the new note's attachments.
    if (record.attachmentsOpen) {
        m_sections->setSectionOpen(c.AttDisclosure, *record.attachmentsOpen);
    }
}

void PreviewPane::fillAttachments(const PreviewDisplayRecord& record)
{
    const MainWindowControls& c = m_controls;
    setAttachmentRows(record.attachmentRows);
    c.AttLabelBlack->setText(record.attachmentLabel);
    // Without a colour in the record the label keeps the one set for an earlier note.
    if (record.attachmentLabelColor) {
        setTextColor(c.AttLabelBlack, QPalette::WindowText, *record.attachmentLabelColor);
    }
}

QList<QStringList> PreviewPane::attachmentRows() const
{
    return m_controls.AttListBox->attachments()->rows();
}

void PreviewPane::setAttachmentRows(const QList<QStringList>& rows)
{
    m_controls.AttListBox->attachments()->setRows(rows);
}

// Takes 0, 1 or 2 for the matching button; any other number, such as -1, leaves all three off.
void PreviewPane::selectStatus(int radio)
{
    QRadioButton* const buttons[] = { m_controls.theStatus0, m_controls.theStatus1, m_controls.theStatus2 };
    if (radio >= 0 && radio < 3) {
        buttons[radio]->setChecked(true);
        return;
    }
    // A group that is exclusive keeps one button on; none means none.
    for (QRadioButton* button : buttons) {
        // An auto-exclusive button that is on refuses to be switched off directly, so the rule is
        // lifted for the change and restored straight after, for the user's next click.
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}
