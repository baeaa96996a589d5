#include "gui/notewin/NoteWindow.h"

#include "core/app/ScopedFlag.h"
#include "core/app/WindowThemeObject.h"
#include "core/notewin/NoteWindowGeometry.h"
#include "core/notewin/NoteWindowHeaderText.h"
#include "core/notewin/NoteWindowStartState.h"
#include "core/notewin_base/DirtyComparison.h"
#include "core/notewin_base/NameFilter.h"
#include "core/notewin_base/NoteRecordBuilder.h"
#include "core/notewin_base/NoteWindowText.h"
#include "core/index/IndexObject.h"
#include "core/notebook/NoteBook.h"
#include "core/notewin_base/SaveInteraction.h"
#include "core/security/NoteCipher.h"
#include "core/text/StyleRunString.h"
#include "gui/app/App.h"
#include "gui/attachments/AttachmentListModel.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/attachments/AttachmentMenuCommands.h"
#include "gui/attachments/AttachmentSectionHeader.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWinToolBar.h"
#include "gui/notewin/NoteWindowClosing.h"
#include "gui/notewin/NoteWindowColours.h"
#include "gui/notewin/NoteWindowDivider.h"
#include "gui/notewin/NoteWindowEditing.h"
#include "gui/notewin/NoteWindowMenus.h"
#include "gui/notewin/NoteWindowPrint.h"
#include "gui/notewin/NoteWindowSaveView.h"
#include "gui/notewin/NoteWindowTextTools.h"
#include "gui/notewin/NoteWindowToDoSave.h"
#include "gui/notewin/NoteWindowToDos.h"
#include "gui/notewin/NoteWindowStyles.h"
#include "gui/notewin/NoteWindowUndo.h"
#include "gui/text/NoteTextFont.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/text/WebAddressStyling.h"
#include "gui/ui/resources/InterfacePictures.h"
#include "platform/desktop/DesktopServices.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

constexpr int s_headerInfoLeft = 4;

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

void setBaseColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, color);
    widget->setPalette(palette);
}

// The status buttons may all be off, which an exclusive group does not allow.
void selectStatus(const NoteWindowControls& c, int status)
{
    QButtonGroup* group = c.theStatus0->group();
    group->setExclusive(false);
    c.theStatus0->setChecked(status == 0);
    c.theStatus1->setChecked(status == 1);
    c.theStatus2->setChecked(status == 2);
    group->setExclusive(true);
}

} // namespace

NoteWindow::NoteWindow(App& app, NoteWindowHost* host, QWidget* parent)
    : QuillmarWindow_SuperClass(app, parent)
    , m_host(host)
{
    setObjectName(QStringLiteral("NoteWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    if (app.menuBar()) {
        app.menuBar()->attachTo(menuBar());
    }
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("NoteWindowContent"));
    content->setAutoFillBackground(true);
    QPalette palette = content->palette();
    palette.setColor(QPalette::Window, QColor(0xE6, 0xE6, 0xE6));
    content->setPalette(palette);
    content->setMinimumSize(NoteWindowGeometry::minimumSize());
    content->setMaximumSize(NoteWindowGeometry::maximumSize());
    setCentralWidget(content);
    m_controls.CreateControls(content, this);
    content->installEventFilter(this);
    setWindowTitle(tr("Untitled"));

    const NoteWindowControls& c = m_controls;
    m_saveView = std::make_unique<NoteWindowSaveView>(*this);
    m_closing = std::make_unique<NoteWindowClosing>(*this);
    if (NoteWinToolBar* bar = toolBar()) {
        bar->NoteWinToolBar1_Open();
        connect(bar, &NoteWinToolBar::keyClicked, this, &NoteWindow::TB_Action);
    }
    m_editing = new NoteWindowEditing(*this);
    m_divider = new NoteWindowDivider(*this);
    connectAttachments();
    m_textTools = new NoteWindowTextTools(*this);
    m_undo = std::make_unique<NoteWindowUndo>(*this);
    m_styles = std::make_unique<NoteWindowStyles>(*this, *m_undo);
    m_menus = new NoteWindowMenus(*this);
    // The text's own tools answer their menu items before the window does.
    m_menus->addPart(m_textTools);
    m_menus->addPart(m_styles.get());
    m_toDos = new NoteWindowToDos(*this);
    m_toDoSave = new NoteWindowToDoSave(*this, *m_toDos);
    m_menus->addPart(m_toDos);
    if (AttachmentMenuCommands* attachments = attachmentCommands()) {
        m_menus->addPart(attachments);
    }
    m_menus->addPart(new NoteWindowPrint(*this));
    m_menus->setFindInNote(&m_textTools->finder());
    m_menus->setLastPasteText([this] { return m_styles->lastPaste().LastPasteText(); });

    connect(c.ToggleHeaderBtn, &QToolButton::clicked, this, [this] {
        ToggleHeaderBtnAction(0);
        SetToolbarHeaderStateFlag();
    });
    // The summary line follows every change of category, title and status.
    connect(c.theCategory, &QComboBox::editTextChanged, this, &NoteWindow::UpdateHeaderInfo);
    connect(c.theTitle, &QComboBox::editTextChanged, this, &NoteWindow::UpdateHeaderInfo);
    for (QRadioButton* radio : { c.theStatus0, c.theStatus1, c.theStatus2 }) {
        connect(radio, &QRadioButton::toggled, this, &NoteWindow::UpdateHeaderInfo);
    }
    connect(&app.noteCipher(), &NoteCipher::unlockedChanged, this, [this](bool unlocked) {
        if (unlocked) {
            unlockNotes();
        } else {
            lockNotes();
        }
    });
    // Timer1_Action: one repaint of the whole window once its controls exist.
    connect(c.Timer1, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    c.Timer1->start();
    resizeContent(NoteWindowGeometry::designSize());
    ArrangeWindowItems();
}

NoteWindow::~NoteWindow()
{
    // The handlers go before the fields they watch, which still report focus
    // and text changes while they are destroyed.
    delete std::exchange(m_menus, nullptr);
    delete std::exchange(m_toDoSave, nullptr);
    delete std::exchange(m_toDos, nullptr);
    delete m_textTools;
    delete m_editing;
    delete m_divider;
}

NoteWinToolBar* NoteWindow::toolBar() const
{
    return qobject_cast<NoteWinToolBar*>(m_controls.NoteWinToolBar1);
}

NoteWindowSaveView& NoteWindow::saveView() const
{
    return *m_saveView;
}

QSize NoteWindow::contentSize() const
{
    return centralWidget()->size();
}

void NoteWindow::resizeContent(const QSize& size)
{
    const int bar = menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height();
    const int tools = m_controls.NoteWinToolBar1->isHidden() ? 0 : m_controls.NoteWinToolBar1->sizeHint().height();
    // The frame's minimum follows the content's at once: one lowered just
    // before (the to-do pane going) would otherwise still hold the frame at
    // the wider width, and the window system then lays the content out to it.
    if (QLayout* frame = layout()) {
        frame->activate();
    }
    resize(size + QSize(0, bar + tools));
    // A hidden window lays its content out only when shown, and the controls
    // are placed before that: the content takes its size at once. A shown
    // window's content follows when the desktop has resized the window.
    if (!isVisible()) {
        centralWidget()->resize(size);
    }
}

void NoteWindow::Event_Open(const OpenState& open)
{
    PopulateInitialState();
    WindowCreationOrder = app().TakeWindowCreationNumber();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->availableGeometry().size() : NoteWindowGeometry::maximumSize();
    if (const std::optional<QSize> size = NoteWindowStartState::rememberedSize(
            open.CurrentNoteWindowSize, NoteWindowGeometry::minimumSize(), screenSize)) {
        // Set by the window itself: the resize handling records nothing.
        ScopedFlag guard(KillChangeEvent);
        resizeContent(*size);
    }
    m_state.LastAttListBoxHeight = 100;
    m_controls.theKeyword->addItems(open.keywordList);
    m_controls.theKeyword->setEditText(QString());
    const QFont font = noteTextFont(m_controls.theNotes->font(), app());
    m_controls.theNotes->setFont(font);
    m_controls.theNotes->document()->setDefaultFont(font);
    const NoteWindowStartState::ToolbarHeader state
        = NoteWindowStartState::toolbarHeaderState(open.NoteWindowToolbarHeaderState);
    ToggleToolbar(state.toolbar);
    ToggleNoteHeader(state.header);
    // Opened in the current theme, so a new note's text shows it as a shown note's does.
    if (const WindowThemeObject* theme
        = WindowThemeObject::GetTheme(static_cast<const AppSettings&>(app()), QString())) {
        NoteWindowColours::apply(*this, *theme);
    }
}

NoteWindowDisplayBuilder::Context NoteWindow::displayContext() const
{
    NoteWindowDisplayBuilder::Context context;
    context.docsPath = app().QuillmarDocsPath;
    context.homePath = app().QuillmarFolderPath;
    context.cipher = &app().noteCipher();
    return context;
}

bool NoteWindow::ShowNote(const NoteItem& note)
{
    const NoteWindowDisplayBuilder::Result shown
        = NoteWindowDisplayBuilder::build(note, NoteWindowDisplayBuilder::Fields::AsRead, displayContext());
    if (!shown.ok()) {
        failShowing(note, shown.failure);
        return false;
    }
    bool calendarChanged = apply(*shown.display);
    if (NoteWindowHost* h = host()) {
        h->previewStatus(m_state.shown.CurrentFilePath, shown.display->status);
    }
    NoteBook* book = noteBook();
    if (shown.display->saveImmediate && book) {
        // The note was rebuilt from its index entry: written back once, and
        // the window shows what the file holds now.
        if (const std::optional<NoteItem> saved = book->saveRecord(shown.display->note)) {
            const NoteWindowDisplayBuilder::Result reread
                = NoteWindowDisplayBuilder::build(*saved, NoteWindowDisplayBuilder::Fields::Opened, displayContext());
            if (reread.ok()) {
                calendarChanged = apply(*reread.display);
            }
        }
    }
    if (calendarChanged) {
        // The file takes the calendar's copy at once, so that the note and
        // its calendar agree again whether or not the user edits.
        saveNote(SaveInteraction::UpdateExisting);
    }
    return true;
}

void NoteWindow::failShowing(const NoteItem& note, NoteWindowDisplayBuilder::Failure failure)
{
    // Nothing half-filled stays on screen: the window goes first, then the
    // user is told. What the answer needs is taken before the window goes.
    App& application = app();
    const QPointer<NoteWindowHost> deleter = m_host;
    const QString path = note.Path;
    close();
    if (failure == NoteWindowDisplayBuilder::Failure::Locked) {
        application.ShowDialog(NoteWindowDisplayBuilder::lockedMessage());
        return;
    }
    QApplication::beep();
    ChoiceRequest question;
    question.message = NoteWindowDisplayBuilder::cannotDisplayMessage();
    question.explanation = NoteWindowDisplayBuilder::cannotDisplayExplanation();
    question.buttons = { { Answer::Delete, tr("Delete") }, { Answer::Ignore, tr("Ignore") } };
    question.cancelButton = Answer::Ignore;
    question.icon = DialogIcon::Stop;
    if (application.dialogs().choose(question) == Answer::Delete && deleter) {
        // Exactly this note, whatever else is selected.
        deleter->deleteNote(path);
    }
}

bool NoteWindow::apply(const NoteWindowDisplay& display)
{
    const NoteWindowControls& c = m_controls;
    {
        ScopedFlag guard(KillChangeEvent);
        c.theCategory->setEditText(display.theCategory);
        c.theTitle->setEditText(display.theTitle);
        QTextDocument& document = *c.theNotes->document();
        StyleRunString::SetStyleString(document, display.noteText, display.styleString);
        // A note is read from its top, not from where the filling stopped.
        c.theNotes->moveCursor(QTextCursor::Start);
        // What was shown is not an edit the user can undo.
        document.clearUndoRedoStacks();
        c.theNotes->setTextColor(Qt::black);
        selectStatus(c, display.status);
        c.theDateCreated->setText(display.theDateCreated);
        c.displayDateBlack->setText(display.displayDateBlack);
        setWindowTitle(NameFilter::CalculateWindowTitle(display.note, false, [this](const QString& title) {
            QWidget* other = app().GetWindowByTitle(title, true);
            return other && other != this;
        }));
        c.theEncryption->setChecked(display.theEncryption);
        c.theFlagged->setChecked(display.theFlagged);
        c.theKeyword->setEditText(display.theKeyword);
        c.AttListBox->attachments()->setRows(display.attachmentRows);
        c.AttLabelBlack->setText(display.attachmentLabel);
        setTextColor(c.AttLabelBlack, display.attachmentLabelColor);
        // The attachment section opens with its own commands; it stays closed here.
    }
    m_state.shown.CurrentNoteItem = display.note;
    m_state.shown.ModFieldNames.clear();
    // A to-do its calendar changed is taken into the window's note.
    const bool calendarChanged = m_toDos->fill(*m_state.shown.CurrentNoteItem);
    const WindowThemeObject* theme = WindowThemeObject::GetTheme(static_cast<const AppSettings&>(app()), QString());
    setBaseColor(c.theNotes, theme ? theme->NoteFieldBackColor : QColor(Qt::white));
    m_state.shown.CurrentFilePath = display.note.Path;
    m_state.shown.isNoteDirty = false;
    m_state.shown.KeyDownByUser = false;
    m_state.emptiedByLock = false;
    m_state.proposed.reset();
    setFieldsReadOnly(false);
    m_undo->seedShown(display.styleString);
    m_editing->followDirtyState();
    followLockState();
    UpdateHeaderInfo();
    return calendarChanged;
}

void NoteWindow::setFieldsReadOnly(bool readOnly)
{
    const NoteWindowControls& c = m_controls;
    c.theNotes->setReadOnly(readOnly);
    c.theCategory->lineEdit()->setReadOnly(readOnly);
    c.theTitle->lineEdit()->setReadOnly(readOnly);
    c.theKeyword->lineEdit()->setReadOnly(readOnly);
    for (QWidget* button :
         std::initializer_list<QWidget*> { c.theStatus0, c.theStatus1, c.theStatus2, c.theFlagged, c.theEncryption }) {
        button->setEnabled(!readOnly);
    }
}

void NoteWindow::emptyFields()
{
    const NoteWindowControls& c = m_controls;
    ScopedFlag guard(KillChangeEvent);
    c.theCategory->setEditText(QString());
    c.theTitle->setEditText(QString());
    c.theNotes->document()->clear();
    c.theNotes->document()->clearUndoRedoStacks();
    c.AttListBox->attachments()->setRows({});
    selectStatus(c, -1);
    c.theDateCreated->clear();
    c.displayDateBlack->clear();
    c.theFlagged->setChecked(false);
    c.theKeyword->setEditText(QString());
    c.AttLabelBlack->setText(NoteWindowDisplayBuilder::tr("Attachments"));
    setTextColor(c.AttLabelBlack, Qt::black);
    UpdateHeaderInfo();
}

void NoteWindow::lockNotes()
{
    forgetListedNames();
    const NoteItem* note = CurrentNoteItem();
    if (m_state.emptiedByLock || !note || !note->Encryption) {
        return;
    }
    // The opened texts leave the window with the key; the path stays, so the
    // window is still found as this note's window. Its title (and so the
    // Window menu) named the note too.
    emptyFields();
    m_toDos->clear();
    setWindowTitle(
        NameFilter::uniqueWindowTitle(NoteWindowDisplayBuilder::lockedWindowTitle(), [this](const QString& title) {
            QWidget* other = app().GetWindowByTitle(title, true);
            return other && other != this;
        }));
    {
        ScopedFlag guard(KillChangeEvent);
        m_controls.theEncryption->setChecked(true);
    }
    setFieldsReadOnly(true);
    m_state.shown.CurrentNoteItem.reset();
    m_state.shown.ModFieldNames.clear();
    m_state.shown.isNoteDirty = false;
    m_state.emptiedByLock = true;
    m_undo->clear();
    m_editing->followDirtyState();
    followLockState();
}

void NoteWindow::followLockState()
{
    // A locked note's window holds nothing of its note: what would change,
    // print or attach to the note waits for the unlock, as Save does.
    const bool locked = m_state.emptiedByLock;
    if (NoteWinToolBar* bar = toolBar()) {
        for (const QString& name : { QStringLiteral("Attach"), QStringLiteral("Print"), QStringLiteral("To-Do") }) {
            if (QAction* button = bar->button(name)) {
                button->setEnabled(!locked);
            }
        }
    }
    m_editing->followTextButtons(m_controls.theNotes->hasFocus());
    if (MenuBar1* menus = app().menuBar()) {
        menus->refreshEnabling();
    }
}

bool NoteWindow::prepareForLock(bool unattended)
{
    if (!m_closing->prepareForLock(unattended)) {
        return false;
    }
    lockNotes();
    return true;
}

void NoteWindow::unlockNotes()
{
    NoteWindowHost* h = host();
    if (!m_state.emptiedByLock || !app().noteCipher().isUnlocked() || !h) {
        return;
    }
    const std::optional<NoteItem> note = h->readNote(m_state.shown.CurrentFilePath);
    if (!note) {
        return;
    }
    const NoteWindowDisplayBuilder::Result shown
        = NoteWindowDisplayBuilder::build(*note, NoteWindowDisplayBuilder::Fields::AsRead, displayContext());
    if (shown.ok()) {
        apply(*shown.display);
    }
}

void NoteWindow::ToggleNoteHeader(int state, NoteWindow* target)
{
    NoteWindow* window = target ? target : this;
    const NoteWindowControls& c = window->m_controls;
    if (state == 0) {
        state = c.StaticText3->isHidden() ? 1 : -1;
    }
    const bool expand = NoteWindowStartState::headerExpandedAfter(state, !c.StaticText3->isHidden());
    for (QWidget* control : std::initializer_list<QWidget*> { c.StaticText3,
                                                              c.theCategory,
                                                              c.StaticText1,
                                                              c.theTitle,
                                                              c.theFlagged,
                                                              c.theEncryption,
                                                              c.StaticText2,
                                                              c.theStatus0,
                                                              c.theStatus1,
                                                              c.theStatus2 }) {
        control->setVisible(expand);
    }
    if (!expand) {
        const std::optional<int> sepBar = c.SepBar->isHidden() ? std::nullopt : std::optional<int>(c.SepBar->x());
        c.HeaderInfo->move(s_headerInfoLeft, 0);
        c.HeaderInfo->resize(
            NoteWindowGeometry::headerInfoWidth(window->contentSize().width(), sepBar, s_headerInfoLeft),
            c.HeaderInfo->height());
        window->UpdateHeaderInfo();
    }
    c.HeaderInfo->setVisible(!expand);
    c.ToggleHeaderBtn->setIcon(
        QIcon(InterfacePictures::picture(expand ? QStringLiteral("up_triangle") : QStringLiteral("down_triangle"))));
    window->ArrangeWindowItems();
    if (!c.AttListBox->isHidden()) {
        window->ShowAttachments(true);
    }
}

void NoteWindow::ToggleToolbar(int state)
{
    QToolBar* bar = m_controls.NoteWinToolBar1;
    const bool shown = NoteWindowStartState::toolbarShownAfter(state, !bar->isHidden());
    if (shown == !bar->isHidden()) {
        return;
    }
    // The toolbar sits above the content, whose size stays.
    const QSize content = contentSize();
    bar->setVisible(shown);
    ScopedFlag guard(KillChangeEvent);
    resizeContent(content);
}

void NoteWindow::ArrangeWindowItems(NoteWindow* target)
{
    NoteWindow* window = target ? target : this;
    const NoteWindowControls& c = window->m_controls;
    NoteWindowGeometry::Input in;
    in.window = window->contentSize();
    in.headerShown = !c.theCategory->isHidden();
    in.toDoPaneOpen = !c.SepBar->isHidden();
    in.attachmentListOpen = !c.KnobCanvas->isHidden();
    in.attachmentListHeight = c.AttListBox->height();
    in.statusLabelTop = c.StaticText2->y();
    in.categoryTop = c.theCategory->y();
    in.toggleButton = c.ToggleHeaderBtn->size();
    in.attachmentLabel = c.AttLabelBlack->geometry();
    in.disclosure = c.AttDisclosure->size();
    in.fontStyleLabel = c.currentFontSizeStyle->size();
    in.findField = c.SearchFieldContainer1->size();
    const NoteWindowGeometry::Output out = NoteWindowGeometry::ArrangeWindowItems(in);
    if (out.sepBarLeft) {
        c.SepBar->setGeometry(*out.sepBarLeft, 0, 1, in.window.height());
    }
    c.ToggleHeaderBtn->setGeometry(out.toggleHeaderBtn);
    c.AttDisclosure->setGeometry(out.attDisclosure);
    c.AttLabelBlack->setGeometry(out.attLabelBlack);
    c.displayDateBlack->setGeometry(out.displayDateBlack);
    c.AttListBox->setGeometry(out.attListBox);
    c.theNotes->setGeometry(out.theNotes);
    c.currentFontSizeStyle->setGeometry(out.currentFontSizeStyle);
    c.SearchFieldContainer1->setGeometry(out.searchField);
}

void NoteWindow::ToggleHeaderBtnAction(int state)
{
    if (state == 0) {
        state = m_controls.theCategory->isHidden() ? 1 : -1;
    }
    if (state == -1 || state == 1) {
        m_controls.ToggleHeaderBtn->setIcon(QIcon(
            InterfacePictures::picture(state == -1 ? QStringLiteral("down_triangle") : QStringLiteral("up_triangle"))));
    }
    ToggleToolbar(state);
    ToggleNoteHeader(state);
}

void NoteWindow::SetToolbarHeaderStateFlag()
{
    // A plain toggle changes this window only; "Make this Window Style
    // Default" is what sets the state later windows open with.
}

void NoteWindow::UpdateHeaderInfo()
{
    const NoteWindowControls& c = m_controls;
    c.HeaderInfo->setText(NoteWindowHeaderText::UpdateHeaderInfo(
        c.theCategory->currentText(), c.theTitle->currentText(), selectedStatus()));
}

void NoteWindow::ChangeStatusMenuHandler(int status)
{
    if (status < 0 || status > 2) {
        return;
    }
    {
        ScopedFlag guard(KillChangeEvent);
        selectStatus(m_controls, status);
    }
    m_editing->SetDirtyNote(DirtyComparison::Check, QStringLiteral("Status"), QString());
    UpdateHeaderInfo();
}

void NoteWindow::ToggleFlag()
{
    m_editing->SetDirtyNote(DirtyComparison::Check, QStringLiteral("theFlagged"), QString());
}

void NoteWindow::PrintNote()
{
    // A locked note's window would print its empty fields as a note of today.
    if (!host() || m_state.emptiedByLock) {
        return;
    }
    // The note as saved, or as the window shows it when it has unsaved edits or no file.
    const ShownNoteState& shown = m_state.shown;
    NoteItem note;
    if (shown.CurrentNoteItem && !shown.isNoteDirty) {
        note = *shown.CurrentNoteItem;
    } else {
        const NoteFields fields = m_saveView->fields();
        const bool neverSaved = fields.createdText.compare(QLatin1String("theCreationDate"), Qt::CaseInsensitive) == 0;
        note = NoteRecordBuilder::fromWindow(fields,
                                             neverSaved ? QString() : fields.createdText,
                                             shown.CurrentNoteItem ? shown.CurrentNoteItem->SaveCtr : 0,
                                             QDateTime::currentDateTime());
    }
    if (NoteWindowHost* h = host()) {
        h->printNote(note, m_state.PageSetup);
    }
}

void NoteWindow::PopulateInitialState()
{
    ScopedFlag guard(KillChangeEvent);
    std::optional<QStringList> categories = indexNames(3, QString());
    std::optional<QStringList> titles = indexNames(4, QString());
    if (!categories || !titles) {
        return;
    }
    PopulateComboBox(*m_controls.theCategory, *categories, true, false);
    PopulateComboBox(*m_controls.theTitle, *titles, true, false);
    // Every title now: the title box takes its category's again when it gets the focus.
    m_state.LastTitleCat.clear();
}

void NoteWindow::forgetListedNames()
{
    // The lists held the encrypted notes' categories and titles too; they go
    // with the key, and the index fills them again once it is filed anew.
    ScopedFlag guard(KillChangeEvent);
    QStringList none;
    PopulateComboBox(*m_controls.theCategory, none, false, false);
    PopulateComboBox(*m_controls.theTitle, none, false, false);
    m_state.LastTitleCat.clear();
}

void NoteWindow::ToggleToDo()
{
    m_toDos->ToggleToDo();
}

void NoteWindow::SelectToDoByString(const QString& text)
{
    m_toDos->SelectToDoByString(text);
}

void NoteWindow::connectAttachments()
{
    AttachmentListView* list = m_controls.AttListBox;
    AttachmentOperations::Section section;
    section.list = list;
    section.label = m_controls.AttLabelBlack;
    section.markChanged = [this](int mode) {
        m_editing->touch(QStringLiteral("Attachment"), false);
        m_editing->SetDirtyNote(mode, QStringLiteral("Attachment"), QString());
    };
    section.save = [this] { return saveNote(SaveInteraction::UpdateExisting); };
    section.isIndexLoading = [this] { return isIndexLoading(); };
    section.isLocked = [this] { return m_state.emptiedByLock; };
    section.openNote = [this](const QString& path) { app().Event_OpenDocument(path); };
    section.beep = [] { QApplication::beep(); };
    setAttachmentSection(std::move(section));
    connect(list, &AttachmentListView::keyPressed, this, &NoteWindow::KeyDownAttachment);
    connect(list, &QAbstractItemView::doubleClicked, this, &NoteWindow::DoubleClickAttachment);
    connect(list->attachments(), &AttachmentListModel::reordered, this, [this] {
        attachmentOperations()->section().markChanged(DirtyComparison::MarkDirty);
    });
    new AttachmentSectionHeader(
        m_controls.AttDisclosure,
        m_controls.AttLabelBlack,
        [list] { return !list->isHidden(); },
        [this](bool open) { ShowAttachments(open); },
        this);
}

void NoteWindow::ShowAttachments(bool show)
{
    m_divider->ShowAttachments(show);
}

bool NoteWindow::answersMenuCommand(MenuCommand command) const
{
    return m_menus && m_menus->answersMenuCommand(command);
}

bool NoteWindow::handleMenuCommand(MenuCommand command)
{
    return m_menus && m_menus->handleMenuCommand(command);
}

void NoteWindow::enableMenuItems(MenuBar1& bar)
{
    if (m_menus) {
        m_menus->enableMenuItems(bar);
    }
}

bool NoteWindow::answersStyleCommands() const
{
    return m_styles->answersStyleCommands();
}

void NoteWindow::HandleCMForFonts(const QString& fontName)
{
    m_styles->HandleCMForFonts(fontName);
}

void NoteWindow::HandleCMForStyles(TextStyle style)
{
    m_styles->HandleCMForStyles(style);
}

void NoteWindow::HandleCMForSize(int points)
{
    m_styles->HandleCMForSize(points);
}

QString NoteWindow::notesText() const
{
    return m_controls.theNotes->toPlainText().replace(QLatin1Char('\n'), QLatin1Char('\r'));
}

int NoteWindow::selectedStatus() const
{
    const NoteWindowControls& c = m_controls;
    return c.theStatus0->isChecked() ? 0 : c.theStatus1->isChecked() ? 1 : c.theStatus2->isChecked() ? 2 : -1;
}

bool NoteWindow::isFlagged() const
{
    return m_controls.theFlagged->isChecked();
}

bool NoteWindow::isEncrypted() const
{
    return m_controls.theEncryption->isChecked();
}

QString NoteWindow::categoryText() const
{
    return m_controls.theCategory->currentText();
}

QString NoteWindow::titleText() const
{
    return m_controls.theTitle->currentText();
}

QString NoteWindow::keywordText() const
{
    return m_controls.theKeyword->currentText();
}

QString NoteWindow::styleStringOfText() const
{
    return StyleRunString::GetStyleString(*m_controls.theNotes->document());
}

QList<QStringList> NoteWindow::toDoRows() const
{
    return m_toDos ? m_toDos->rows() : QList<QStringList>();
}

QList<QStringList> NoteWindow::attachmentRows() const
{
    return m_controls.AttListBox->attachments()->rows();
}

void NoteWindow::setAttachmentRows(const QList<QStringList>& rows)
{
    m_controls.AttListBox->attachments()->setRows(rows);
}

bool NoteWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Every size change lays the parts out again, the window's own ones too.
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        Resized();
    }
    return QuillmarWindow_SuperClass::eventFilter(watched, event);
}

void NoteWindow::changeEvent(QEvent* event)
{
    QuillmarWindow_SuperClass::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        Event_Activate();
    }
}

void NoteWindow::Event_Activate()
{
    app().RefreshWindowMenu(KillChangeEvent ? 2 : 1);
    if (NoteWindowHost* h = host(); h && !KillChangeEvent) {
        h->activated(this);
    }
    const WindowThemeObject* theme = WindowThemeObject::GetTheme(static_cast<const AppSettings&>(app()), QString());
    if (theme) {
        QPalette palette = centralWidget()->palette();
        palette.setColor(QPalette::Window, theme->WindowBackColor);
        centralWidget()->setPalette(palette);
    }
}

void NoteWindow::Resized()
{
    const NoteWindowControls& c = m_controls;
    // A hidden content area gets the size its opening gave it when it shows:
    // that is no resize of the user's.
    if (NoteWindowHost* h = host(); h && !KillChangeEvent && centralWidget()->isVisible()) {
        // The next window opens without the to-do pane's width. The pane is
        // taken off the width itself, not read from the separator: a window
        // system may report the sizes of a widening in steps, and the
        // separator then still stands where the step before put it.
        const QSize content = contentSize();
        const int width = c.SepBar->isHidden() ? content.width() : content.width() - NoteWindowGeometry::toDoPaneWidth;
        h->sizeChanged(QStringLiteral("%1|%2").arg(width).arg(content.height()));
    }
    ArrangeWindowItems();
    if (!c.KnobCanvas->isHidden()) {
        c.KnobCanvas->setGeometry(c.theNotes->x(), c.theNotes->y() - 11, c.theNotes->width(), c.KnobCanvas->height());
    }
    if (m_toDos && m_toDos->isShown()) {
        m_toDos->ArrangeToDoItems(0, 0);
    }
}

void NoteWindow::closeEvent(QCloseEvent* event)
{
    if (m_closing->Event_CancelClose()) {
        event->ignore();
        return;
    }
    // Event_Close: the Window menu is rebuilt without this window.
    unsetCursor();
    event->accept();
    QuillmarWindow_SuperClass::closeEvent(event);
    app().RefreshWindowMenu(1);
}

void NoteWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // A title still marked on the bar (a click on one whose menu is off)
        // is what Escape ends, as it would with the bar's own focus.
        QMenuBar* bar = menuBar();
        if (bar->activeAction()) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(bar, &escape);
            event->accept();
            return;
        }
        close();
    }
    // No key counts as taken here.
    event->ignore();
}

void NoteWindow::NewNote(NoteWindow* target, const QString& category, const QString& title, int status)
{
    NoteWindow* window = target;
    if (NoteWindowHost* h = host(); !window && h) {
        window = h->createWindow(this);
    }
    if (window) {
        window->prepareNewNote(category, title, status);
    }
}

void NoteWindow::prepareNewNote(const QString& category, const QString& title, int status)
{
    const NoteWindowControls& c = m_controls;
    NoteWindowHost* h = host();
    setWindowTitle(NewNoteProposal::untitledTitle(h ? h->takeUntitledNumber() : 0));
    PopulateInitialState();
    NewNoteProposal::Input input = h ? h->newNoteContext() : NewNoteProposal::Input();
    input.category = category;
    input.title = title;
    input.status = status;
    const NewNoteProposal::Proposal proposal = NewNoteProposal::propose(input);
    {
        ScopedFlag guard(KillChangeEvent);
        c.theCategory->setEditText(proposal.category);
        c.theTitle->setEditText(proposal.title);
        // Only the user's own tick encrypts a new note, whatever note the
        // window was made from or the main window shows.
        c.theEncryption->setChecked(false);
        selectStatus(c, proposal.status);
        c.displayDateBlack->setText(NewNoteProposal::creationLine(QDateTime::currentDateTime(), QLocale()));
        // What the window was given is not an edit the user can undo.
        c.theNotes->document()->clearUndoRedoStacks();
    }
    m_state.LastCat = proposal.category;
    // The proposal is the main window's, not the user's: closing the window
    // unchanged asks nothing.
    m_state.proposed = m_editing->fields();
    m_undo->seedNew();
    // A note that can be filed as proposed is worth saving from the start.
    m_editing->SetDirtyNote(DirtyComparison::Check, QStringLiteral("theCategory"), proposal.category);
    UpdateHeaderInfo();
    app().windowRegistry().bringToFront(this);
    const QString defaults = host() ? host()->defaultToolbarHeaderState() : QStringLiteral("1,1");
    if (defaults.section(QLatin1Char(','), 1, 1) != QLatin1String("1")) {
        ToggleNoteHeader(1);
    } else {
        ArrangeWindowItems();
    }
    c.theCategory->setFocus(Qt::OtherFocusReason);
    // The proposed category is selected: what the user types replaces it.
    c.theCategory->lineEdit()->selectAll();
}

void NoteWindow::TB_Action(const QString& key)
{
    const QString command = key.toLower();
    if (m_state.emptiedByLock && (command == QLatin1String("todo") || command == QLatin1String("print"))) {
        return;
    }
    if (command == QLatin1String("new")) {
        NewNote(nullptr, categoryText(), titleText(), qMax(0, selectedStatus()));
        return;
    }
    if (command == QLatin1String("todo")) {
        m_toDos->ToggleToDo();
        // Text selected in the note becomes a to-do; the caret stays where
        // the selection began.
        QTextCursor cursor = m_controls.theNotes->textCursor();
        if (cursor.hasSelection()) {
            m_toDos->AddNewToDo(cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')), false);
            cursor.setPosition(cursor.selectionStart());
            m_controls.theNotes->setTextCursor(cursor);
        }
        return;
    }
    if (command == QLatin1String("print")) {
        PrintNote();
        return;
    }
    if (command != QLatin1String("save")) {
        // Attach, the text's buttons and the styles are answered by their own parts.
        return;
    }
    if (isIndexLoading()) {
        NoticeRequest notice;
        notice.message = NoteWindowClosing::loadingSaveMessage();
        notice.icon = DialogIcon::Caution;
        app().dialogs().showNotice(notice);
        return;
    }
    FormatURLs(WebAddressMode::Format, *m_controls.theNotes);
    if (!isVisible()) {
        return;
    }
    // The focus goes back where the user was typing, the to-do's text or the
    // note's, with its insertion point (not the selection).
    QTextEdit* toDoText = m_toDos->textField();
    QTextEdit* typing
        = m_state.HasFocus.compare(toDoText->objectName(), Qt::CaseInsensitive) == 0 ? toDoText : m_controls.theNotes;
    const int caret = typing->textCursor().selectionStart();
    saveNote(SaveInteraction::UpdateExisting);
    if (isVisible()) {
        typing->setFocus(Qt::OtherFocusReason);
        QTextCursor cursor = typing->textCursor();
        cursor.setPosition(qMin(caret, typing->document()->characterCount() - 1));
        typing->setTextCursor(cursor);
    }
    UpdateHeaderInfo();
}

bool NoteWindow::saveNote(int mode, bool unattended)
{
    const bool saved = m_saveView->save(mode, unattended).isSaved();
    // Only a save clears the dirty state; anything else keeps every edit
    // marked, with Save enabled.
    if (saved) {
        m_editing->SetDirtyNote(DirtyComparison::Clear, QStringLiteral("FileUpdateExistingNote"), QString());
    } else {
        m_editing->SetDirtyNote(DirtyComparison::MarkDirty, QStringLiteral("FileUpdateExistingNote"), QString());
    }
    return saved;
}

std::optional<QStringList> NoteWindow::indexNames(int kind, const QString& name) const
{
    const NoteBook* book = noteBook();
    if (!book) {
        return std::nullopt;
    }
    const IndexObject* index = book->index();
    return index ? index->GetFamily(kind, name) : QStringList();
}

NoteBook* NoteWindow::noteBook() const
{
    NoteWindowHost* h = host();
    return h ? h->noteBook() : nullptr;
}

bool NoteWindow::isIndexLoading() const
{
    const NoteBook* book = noteBook();
    return book && book->isIndexLoading();
}

void NoteWindow::ManageCurrentGlobals(int mode, const NoteItem* note)
{
    if (mode == -1) {
        m_state.shown.CurrentFilePath.clear();
        m_state.shown.CurrentNoteItem.reset();
        m_state.shown.ModFieldNames.clear();
    } else if (mode == 1 && note) {
        m_state.shown.CurrentFilePath = note->Path;
        m_state.shown.CurrentNoteItem = *note;
        ScopedFlag guard(KillChangeEvent);
        m_controls.theDateCreated->setText(note->CreationDateNum);
    }
}

void NoteWindow::PopulateComboBox(QComboBox& box, QStringList& names, bool sort, bool addAll)
{
    // An "All" row is never wanted: the add-all flag changes nothing the box shows.
    Q_UNUSED(addAll);
    const QString typed = box.currentText();
    const QStringList rows = NoteWindowText::comboRows(names, sort);
    box.clear();
    box.addItems(rows);
    box.setEditText(typed);
}

void NoteWindow::EMailNote(const QString& address, const QString& category, const QString& title, const QString& body)
{
    // Whether a mail client opened the message is not known here.
    app().desktopServices().openUrl(mailUrl(address, category, title, body), nullptr);
}

QUrl NoteWindow::mailUrl(const QString& address, const QString& category, const QString& title, const QString& body)
{
    return DesktopServices::mailtoUrl(address, NoteWindowText::mailSubject(category, title), body);
}
