/*
 * Turns the user's work in a note window's fields into the window's shared state: the names of the
 * touched fields, the dirty flag and the name of the field in focus. Key, mouse and focus events
 * pass through eventFilter before the widget sees them; finished changes arrive as the widgets'
 * signals and mostly end in touch followed by SetDirtyNote, which has the fields compared and
 * moves the Save button along. Code that fills a text field holds KillChangeEvent meanwhile, or
 * the fill counts as an edit. Ticking encryption while the notes are locked goes through the
 * host's unlock and finishes in a later callback.
 */
#include "gui/notewin/NoteWindowEditing.h"

#include "core/notewin/HeaderKeyFilter.h"
#include "core/notewin_base/DirtyComparison.h"
#include "core/security/NoteCipher.h"
#include "gui/app/App.h"
#include "gui/menus/FocusedTextField.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWinToolBar.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/text/SpellCheckEditField.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// These two serve as touched-field names and as the value of HasFocus, which focusLeftTheMenus
// looks up as a widget's object name, so they must match the names the boxes carry.
const QString s_category = QStringLiteral("theCategory");
const QString s_title = QStringLiteral("theTitle");

// The completer works on the box's own model, so refilling the list also changes what is offered.
// Its parent is the box and not the line edit, because a QLineEdit deletes a completer it owns
// when another, or none, is set, and completion() takes these off and puts them back repeatedly.
QCompleter* makeCompleter(QComboBox* box, QCompleter::CompletionMode mode)
{
    auto* completer = new QCompleter(box->model(), box);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(mode);
    return completer;
}

} // namespace

// The window must have built its controls already, since m_c is a reference to them and the line
// edits are used at once.
NoteWindowEditing::NoteWindowEditing(NoteWindow& window)
    : QObject(&window)
    , m_window(window)
    , m_c(window.controls())
{
    const NoteWindowControls& c = m_c;
    // Completion is on only while the user works in a box. The category and
    // title boxes list the names that match under the box, and the box holds
    // what is typed until one is picked: a name written into the text ahead
    // of the caret (inline) came back with every key, so a title that began
    // an existing one could not be typed over or shortened.
    m_categoryCompleter = makeCompleter(c.theCategory, QCompleter::PopupCompletion);
    m_titleCompleter = makeCompleter(c.theTitle, QCompleter::PopupCompletion);
    // An editable QComboBox starts with a completer of its own. Switching completion off here
    // removes that one, so nothing completes until a key or a click switches on the popup
    // completer made above.
    completion(c.theCategory, false);
    completion(c.theTitle, false);
    // The keyword box keeps its inline completer for good; completion() serves just the category
    // and title boxes.
    c.theKeyword->lineEdit()->setCompleter(makeCompleter(c.theKeyword, QCompleter::InlineCompletion));

    for (QComboBox* box : { c.theCategory, c.theTitle }) {
        // The box has the focus and the keys, and hands them to its line edit
        // past any filter; code and tests may also reach the line edit directly.
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
        box->setMaxVisibleItems(20);
    }
    c.theNotes->installEventFilter(this);

    connect(c.theCategory, &QComboBox::editTextChanged, this, &NoteWindowEditing::theCategory_TextChanged);
    connect(c.theTitle, &QComboBox::editTextChanged, this, &NoteWindowEditing::theTitle_TextChanged);
    // The box also says "activated" when it merely loses the focus with a
    // listed name in it: only a name other than the note's is a change.
    connect(c.theCategory, &QComboBox::activated, this, [this] {
        SetDirtyNote(DirtyComparison::Check, s_category, m_c.theCategory->currentText());
        m_window.state().LastCat = m_c.theCategory->currentText();
    });
    connect(c.theTitle, &QComboBox::activated, this, [this] {
        SetDirtyNote(DirtyComparison::Check, s_title, m_c.theTitle->currentText());
    });
    connect(c.theKeyword, &QComboBox::editTextChanged, this, &NoteWindowEditing::theKeyword_TextChanged);
    connect(c.theNotes, &QTextEdit::textChanged, this, &NoteWindowEditing::theNotes_TextChange);
    // A radio button emits clicked for a click by the user or click(), not for setChecked, so
    // showing a note's status by setChecked does not come through here and needs no guard.
    for (QRadioButton* radio : { c.theStatus0, c.theStatus1, c.theStatus2 }) {
        connect(radio, &QRadioButton::clicked, this, [this] {
            touch(QStringLiteral("Status"), false);
            SetDirtyNote(DirtyComparison::Check, QStringLiteral("Status"), QString());
        });
    }
    // ToggleFlag runs even under the change guard; the guard just keeps the name out of the
    // touched fields. In a window without a note record touch adds nothing either.
    connect(c.theFlagged, &QCheckBox::clicked, this, [this] {
        if (!m_window.KillChangeEvent) {
            touch(QStringLiteral("theFlagged"), true);
        }
        m_window.ToggleFlag();
    });
    connect(c.theEncryption, &QCheckBox::clicked, this, &NoteWindowEditing::theEncryption_Action);
    // This signal reports focus moves in the whole application, so the handler itself sorts out
    // those that end in this window.
    connect(qApp, &QApplication::focusChanged, this, &NoteWindowEditing::focusLeftTheMenus);
}

NoteWindowEditing::~NoteWindowEditing() = default;

QString NoteWindowEditing::HasFocus() const
{
    return m_window.state().HasFocus;
}

QString NoteWindowEditing::LastCat() const
{
    return m_window.state().LastCat;
}

// Keeps the list free of duplicates, so a field typed in many times appears once, at the place of
// its first touch. With onlyWithRecord a new note's field is not listed, which is why
// theCategory_TextChanged tests for the record as well as for the name.
void NoteWindowEditing::touch(const QString& name, bool onlyWithRecord)
{
    QStringList& names = m_window.state().shown.ModFieldNames;
    if (names.contains(name) || (onlyWithRecord && !m_window.CurrentNoteItem())) {
        return;
    }
    names.append(name);
}

// Reads the widgets afresh at each call, apart from the to-do order flag, which is kept in the
// window's state. A negative selectedStatus() counts as status 0.
DirtyComparison::Fields NoteWindowEditing::fields() const
{
    const NoteWindow& w = m_window;
    DirtyComparison::Fields fields;
    fields.category = w.categoryText();
    fields.title = w.titleText();
    fields.noteText = w.notesText();
    fields.keyword = w.keywordText();
    fields.status = qMax(0, w.selectedStatus());
    fields.flagged = w.isFlagged();
    fields.encrypted = w.isEncrypted();
    fields.attachmentCount = int(w.attachmentRows().size());
    fields.toDoText = DirtyComparison::toDoTextOfRows(w.toDoRows());
    fields.toDoOrderEdited = m_window.state().shown.toDoOrderEdited;
    return fields;
}

// False as soon as the window has a note record or holds no proposal. Otherwise every compared
// field must equal the proposal, so typing a letter and removing it again makes the note count as
// proposed once more.
bool NoteWindowEditing::isAsProposed() const
{
    const std::optional<DirtyComparison::Fields>& proposed = m_window.state().proposed;
    return proposed && !m_window.CurrentNoteItem() && fields() == *proposed;
}

// Mode Check gathers the current fields for the comparison; the other modes pass empty ones. A
// negative decision leaves both the dirty flag and the Save button as they are, while any other is
// applied to the shown note before the button follows it.
void NoteWindowEditing::SetDirtyNote(int mode, const QString& fieldName, const QString& fieldValue)
{
    const NoteWindow& w = m_window;
    // The empty fields of a locked note's window are no edit of the note.
    if (w.isEmptiedByLock()) {
        return;
    }
    const DirtyComparison::Fields compared = mode == DirtyComparison::Check ? fields() : DirtyComparison::Fields();
    ShownNoteState& shown = m_window.state().shown;
    const int decided = DirtyComparison::decide(mode, compared, w.CurrentNoteItem(), fieldName, fieldValue);
    if (decided < 0) {
        return;
    }
    DirtyComparison::apply(decided, shown);
    followDirtyState();
}

// Menu enabling is refreshed just when the button's state really flips, so typing on in a note
// that is already dirty does not recompute the menus at every key. A window without a toolbar or
// Save button skips the refresh too.
void NoteWindowEditing::followDirtyState()
{
    NoteWinToolBar* bar = m_window.toolBar();
    QAction* save = bar ? bar->button(QStringLiteral("Save")) : nullptr;
    const bool dirty = m_window.state().shown.isNoteDirty;
    if (save && save->isEnabled() != dirty) {
        save->setEnabled(dirty);
        if (MenuBar1* menus = m_window.application().menuBar()) {
            menus->refreshEnabling();
        }
    }
}

// Watches the category and title boxes, their line edits and the note text. Returning true
// swallows the event, which happens only for a key that headerKeyDown refuses; everything else
// goes on to the widget.
bool NoteWindowEditing::eventFilter(QObject* watched, QEvent* event)
{
    const NoteWindowControls& c = m_c;
    for (QComboBox* box : { c.theCategory, c.theTitle }) {
        if (watched != box->lineEdit() && watched != box) {
            continue;
        }
        const QString name = box == c.theCategory ? s_category : s_title;
        switch (event->type()) {
        case QEvent::KeyPress:
            return headerKeyDown(box, name, static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonPress:
            headerMouseDown(box, name);
            break;
        case QEvent::FocusIn:
            // The title list is brought up to date as the box gains the focus, before the user can
            // open it or type against it.
            if (box == c.theTitle) {
                theTitle_GotFocus();
            }
            m_window.state().HasFocus = name;
            break;
        case QEvent::FocusOut:
            // The completion's own list takes the focus for a moment as it
            // opens, and the menus while the user chooses from them.
            if (!FocusedTextField::isToTheMenus(*static_cast<QFocusEvent*>(event))) {
                m_window.state().HasFocus.clear();
                completion(box, false);
            }
            break;
        default:
            break;
        }
        return false;
    }
    if (watched == c.theNotes) {
        if (event->type() == QEvent::FocusIn) {
            textFocus(true, false);
        } else if (event->type() == QEvent::FocusOut) {
            textFocus(false, FocusedTextField::isToTheMenus(*static_cast<QFocusEvent*>(event)));
        } else if (event->type() == QEvent::KeyPress && !c.theNotes->isReadOnly()) {
            touch(QStringLiteral("theNotes"), false);
        }
    }
    return QObject::eventFilter(watched, event);
}

// Runs before the line edit gets the key. A refused key returns first and leaves no trace in the
// touched fields; an accepted one switches completion on in time for the list to match the
// character it is about to insert.
bool NoteWindowEditing::headerKeyDown(QComboBox* box, const QString& name, QKeyEvent* key)
{
    // Forward delete is a printable key to the filter, as its code 127 says.
    const QString text = key->key() == Qt::Key_Delete ? QString(QChar(127)) : key->text();
    if (HeaderKeyFilter::refuses(box->currentText(), text)) {
        return true;
    }
    touch(name, true);
    completion(box, true);
    return false;
}

// A click alone marks the category as touched, but not the title, which is touched by a key or by
// a change of its text. HasFocus is set after setFocus because a box that already has the focus
// gets no new FocusIn to set it.
void NoteWindowEditing::headerMouseDown(QComboBox* box, const QString& name)
{
    if (box == m_c.theCategory) {
        touch(name, true);
    }
    if (m_window.state().HasFocus != name) {
        box->setFocus(Qt::MouseFocusReason);
        m_window.state().HasFocus = name;
    }
    completion(box, true);
}

// May be called at every key and click: it acts just when the line edit's completer has to change.
// Any box other than the category box is given the title completer, so pass only those two.
void NoteWindowEditing::completion(QComboBox* box, bool on)
{
    QCompleter* completer = box == m_c.theCategory ? m_categoryCompleter.data() : m_titleCompleter.data();
    QLineEdit* edit = box->lineEdit();
    if (on && edit->completer() != completer) {
        edit->setCompleter(completer);
    } else if (!on && edit->completer()) {
        // The list is hidden before its completer is detached, so none stays open for a box that
        // no longer completes.
        if (QAbstractItemView* list = edit->completer()->popup(); list && list->isVisible()) {
            list->hide();
        }
        edit->setCompleter(nullptr);
    }
}

// For a note with a record the comparison waits until the category has been touched by a key or
// click.
void NoteWindowEditing::theCategory_TextChanged(const QString& text)
{
    if (!m_window.KillChangeEvent) {
        // A new note is checked at every change: one typed before its category
        // would otherwise leave a fileable note marked unchanged.
        const QStringList& names = m_window.state().shown.ModFieldNames;
        const bool hasRecord = m_window.CurrentNoteItem() != nullptr;
        if (names.contains(s_category) || !hasRecord) {
            SetDirtyNote(DirtyComparison::Check, s_category, text);
        }
    }
    // LastCat follows changes made under the guard as well, because theTitle_GotFocus uses it to
    // tell whether the title list belongs to another category.
    m_window.state().LastCat = text;
}

void NoteWindowEditing::theTitle_TextChanged(const QString& text)
{
    if (m_window.KillChangeEvent) {
        return;
    }
    touch(s_title, true);
    SetDirtyNote(DirtyComparison::Check, s_title, text);
}

// Refills the title list only when the category differs, ignoring case, from the one the list was
// last checked for. With LastTitleCat "Work", a LastCat of "work" changes nothing, while "Home"
// fetches the titles of that category. An empty category fetches nothing.
void NoteWindowEditing::theTitle_GotFocus()
{
    NoteWindowState& state = m_window.state();
    const QString category = m_c.theCategory->currentText();
    const bool refill = !category.isEmpty() && state.LastCat.compare(state.LastTitleCat, Qt::CaseInsensitive) != 0;
    std::optional<QStringList> titles = refill ? m_window.indexNames(1, category) : std::nullopt;
    if (titles) {
        {
            // A refill is not an edit.
            const bool kill = m_window.KillChangeEvent;
            m_window.KillChangeEvent = true;
            NoteWindow::PopulateComboBox(*m_c.theTitle, *titles, false, false);
            // Puts back the value found, not false, so a guard already held by a caller outlasts
            // this refill.
            m_window.KillChangeEvent = kill;
        }
        m_c.theTitle->lineEdit()->selectAll();
    }
    state.LastTitleCat = state.LastCat;
}

void NoteWindowEditing::theKeyword_TextChanged()
{
    if (m_window.KillChangeEvent) {
        return;
    }
    touch(QStringLiteral("Keyword"), true);
    SetDirtyNote(DirtyComparison::Check, QStringLiteral("Keyword"), QString());
}

// Also catches changes that come without a key in the text, such as a drop or a paste by mouse.
// The touch is recorded for a new note too.
void NoteWindowEditing::theNotes_TextChange()
{
    if (m_window.KillChangeEvent) {
        return;
    }
    touch(QStringLiteral("theNotes"), false);
    SetDirtyNote(DirtyComparison::Check, QStringLiteral("theNotes"), QString());
}

// Losing the focus or an emptied, locked window is enough to switch the buttons off. Names the
// toolbar has no button for are passed over.
void NoteWindowEditing::followTextButtons(bool textFocused)
{
    const bool enabled = textFocused && !m_window.isEmptiedByLock();
    if (NoteWinToolBar* bar = m_window.toolBar()) {
        for (const QString& name : NoteWinToolBar::textButtonNames()) {
            if (QAction* button = bar->button(name)) {
                button->setEnabled(enabled);
            }
        }
    }
}

// Acts when the focus comes from a menu and lands on something other than a menu in this window.
// With HasFocus "theTitle", landing on the title box or its inner line edit keeps the name, and
// landing on the attachment list clears it.
void NoteWindowEditing::focusLeftTheMenus(QWidget* old, QWidget* now)
{
    // The field the menus acted on keeps its name until the focus goes
    // elsewhere from them; a field that takes it names itself as it does.
    QString& focus = m_window.state().HasFocus;
    if (focus.isEmpty() || !FocusedTextField::isMenu(old) || !now || FocusedTextField::isMenu(now)
        || now->window() != &m_window) {
        return;
    }
    const QWidget* named = m_window.findChild<QWidget*>(focus);
    if (!named || (named != now && !named->isAncestorOf(now))) {
        focus.clear();
    }
}

// The text buttons go off even when the focus moves to the menus, but the name stays, so a menu
// command still knows its field. On a real loss the name is cleared only if it is still the
// text's, since another field may have set its own.
void NoteWindowEditing::textFocus(bool gained, bool toTheMenus)
{
    followTextButtons(gained);
    if (gained) {
        m_window.state().HasFocus = QStringLiteral("theNotes");
    } else if (!toTheMenus && m_window.state().HasFocus == QLatin1String("theNotes")) {
        m_window.state().HasFocus.clear();
    }
}

// Unticking, or ticking while the cipher is unlocked, goes straight to the record check. Ticking
// while locked sets the box back, asks the host to unlock and leaves the rest to unlockFinished.
void NoteWindowEditing::theEncryption_Action(bool checked)
{
    touch(QStringLiteral("theEncryption"), false);
    if (checked && !m_window.application().noteCipher().isUnlocked()) {
        // The box waits for the lock's outcome; it shows that outcome, not the click.
        {
            const bool kill = m_window.KillChangeEvent;
            m_window.KillChangeEvent = true;
            m_c.theEncryption->setChecked(false);
            m_window.KillChangeEvent = kill;
        }
        NoteWindowHost* host = m_window.host();
        // With a request already under way, or no host to ask, the box simply stays off.
        if (m_awaitingUnlock || !host) {
            return;
        }
        m_awaitingUnlock = true;
        m_c.theEncryption->setEnabled(false);
        // The answer can come after this window has closed; the guarded pointer turns the callback
        // into nothing then.
        const QPointer<NoteWindowEditing> self(this);
        const bool started = host->requestUnlock([self](NoteWindowHost::UnlockEnd end) {
            if (self) {
                self->unlockFinished(end);
            }
        });
        // When no unlock could start, the box would stay disabled, so the failure is handled here.
        // The flag test keeps unlockFinished from running twice if the callback has already come.
        if (!started && m_awaitingUnlock) {
            unlockFinished(NoteWindowHost::UnlockEnd::Failed);
        }
        return;
    }
    encryptionRecordCheck();
}

// Ends the wait on each outcome: the box is usable again, is ticked only if the notes were
// unlocked, and is then compared with the record. Failed gets no notice here, because the lock has
// already told the user why.
void NoteWindowEditing::unlockFinished(NoteWindowHost::UnlockEnd end)
{
    const bool unlocked = end == NoteWindowHost::UnlockEnd::Unlocked;
    m_awaitingUnlock = false;
    m_c.theEncryption->setEnabled(true);
    {
        const bool kill = m_window.KillChangeEvent;
        m_window.KillChangeEvent = true;
        m_c.theEncryption->setChecked(unlocked);
        m_window.KillChangeEvent = kill;
    }
    encryptionRecordCheck();
    if (end == NoteWindowHost::UnlockEnd::Cancelled) {
        // The box turned itself off again: without a word that looks like a fault.
        NoticeRequest notice;
        notice.message = encryptionCancelledMessage();
        notice.explanation = tr("Encrypting a note needs the note password, and its prompt (or the key store's own) "
                                "was cancelled.  Tick Encrypted again to give the password.");
        notice.icon = DialogIcon::Caution;
        m_window.application().dialogs().showNotice(notice);
    }
}

QString NoteWindowEditing::encryptionCancelledMessage()
{
    return tr("The note is not encrypted: the encrypted notes stayed locked.");
}

// Marks the note dirty when the box and the record disagree, for example an unticked box on an
// encrypted note; agreement changes nothing. Without a record there is nothing to compare with.
void NoteWindowEditing::encryptionRecordCheck()
{
    const NoteItem* record = m_window.CurrentNoteItem();
    if (!record) {
        return;
    }
    if (m_c.theEncryption->isChecked() != record->Encryption) {
        SetDirtyNote(DirtyComparison::MarkDirty, QStringLiteral("theEncryption"), QString());
    }
}
