/*
 * Collects an old category and title and their replacements, asks for confirmation and announces
 * the change with a signal; it renames nothing itself. The constructor builds the controls, fills
 * the lists from the index and then applies the caller's preselection, in that order. Choosing an
 * existing category narrows the existing titles, and choosing a title seeds the new one. Handlers
 * end in ActivateOKBtn, which enables Replace All by the rule in replaceAllowed. Without an index
 * the lists of names are empty.
 */
#include "gui/ui/dialogs/GlobalCatTitleChange.h"

#include "core/app/DialogSeam.h"
#include "core/notewin_base/RenameTargets.h"
#include "core/index/IndexObject.h"
#include "core/model/NoteNameLength.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

QStringList sortedCopy(QStringList names)
{
    // The list came in by value, so sorting it leaves the caller's own list in its order.
    names.sort(Qt::CaseInsensitive);
    return names;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& place)
{
    auto* widget = new QLabel(text, parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(place);
    return widget;
}

QComboBox* combo(QWidget* parent, const char* name, bool editable, const QRect& place)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(place);
    box->setEditable(editable);
    // These settings come after setEditable because a completer needs the line edit. Without the
    // completer, typing "Work" is not extended to an existing "Workshop"; with NoInsert, a typed
    // name is not added to the list on Return.
    if (editable) {
        box->setCompleter(nullptr);
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    return box;
}

} // namespace

GlobalCatTitleChange::GlobalCatTitleChange(const Setup& setup, DialogSeam& dialogs, QWidget* parent)
    : QDialog(parent)
    , m_index(setup.index)
    , m_dialogs(dialogs)
    , m_encryptedNotesHidden(setup.encryptedNotesHidden)
{
    setObjectName(QStringLiteral("GlobalCatTitleChange"));
    setWindowTitle(tr("Global Change"));
    setWindowModality(Qt::WindowModal);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMinimizeButtonHint);
    setFixedSize(372, 265);
    // Each step needs the one before: the lists go into existing boxes, and the preselection
    // searches filled lists.
    CreateControls();
    fillLists();
    Event_Open(setup);
}

GlobalCatTitleChange::~GlobalCatTitleChange() = default;

QString GlobalCatTitleChange::confirmMessage()
{
    return tr("Are you sure you want to continue?");
}

QString GlobalCatTitleChange::confirmExplanation()
{
    return tr("The changes are permanent, the original categories and titles will be lost. ");
}

void GlobalCatTitleChange::CreateControls()
{
    m_staticText1 = label(this,
                          "StaticText1",
                          tr("This will globally change all instances of the selected Category and Title with the "
                             "new Category and Title.  Be careful, you cannot undo this operation!"),
                          { 20, 14, 339, 48 });
    m_staticText1->setWordWrap(true);
    m_staticText1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QLabel* existingCategory = label(this, "StaticText2", tr("Existing Category"), { 20, 71, 128, 20 });
    QLabel* existingTitle = label(this, "StaticText3", tr("Existing Title"), { 20, 103, 128, 20 });
    m_existingCategory = combo(this, "ExistingCategory", false, { 152, 73, 191, 20 });
    m_existingTitle = combo(this, "ExistingTitle", false, { 152, 102, 191, 20 });
    QLabel* newCategory = label(this, "StaticText4", tr("New Category"), { 20, 149, 128, 20 });
    QLabel* newTitle = label(this, "StaticText5", tr("New Title"), { 20, 181, 128, 20 });
    m_newCategory = combo(this, "NewCategory", true, { 152, 148, 191, 20 });
    m_newTitle = combo(this, "NewTitle", true, { 152, 180, 191, 20 });
    // A screen reader names each box by the label beside it.
    existingCategory->setBuddy(m_existingCategory);
    existingTitle->setBuddy(m_existingTitle);
    newCategory->setBuddy(m_newCategory);
    newTitle->setBuddy(m_newTitle);

    m_replaceBtn = new QPushButton(tr("Replace All"), this);
    m_replaceBtn->setObjectName(QStringLiteral("ReplaceBtn"));
    m_replaceBtn->setGeometry(245, 225, 98, 20);
    m_replaceBtn->setEnabled(false);
    // With Replace All out of the running and Cancel as the default button, Return does not start
    // the change, even while Replace All has the focus.
    m_replaceBtn->setAutoDefault(false);

    m_cancelBtn = new QPushButton(tr("Cancel"), this);
    m_cancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    m_cancelBtn->setGeometry(138, 225, 80, 20);
    m_cancelBtn->setDefault(true);

    // Tab order is creation order.
    setTabOrder(m_existingCategory, m_existingTitle);
    setTabOrder(m_existingTitle, m_newCategory);
    setTabOrder(m_newCategory, m_newTitle);
    setTabOrder(m_newTitle, m_replaceBtn);
    setTabOrder(m_replaceBtn, m_cancelBtn);

    m_newCategory->lineEdit()->installEventFilter(this);
    m_newTitle->lineEdit()->installEventFilter(this);

    // activated comes only from a choice by the user, not from setCurrentIndex, which is why
    // Event_Open calls the two existing-name handlers by hand. editTextChanged also follows
    // changes made in code, so a setEditText outside a signal blocker updates the Replace All
    // button too.
    connect(m_existingCategory, &QComboBox::activated, this, &GlobalCatTitleChange::ExistingCategory_Change);
    connect(m_existingTitle, &QComboBox::activated, this, &GlobalCatTitleChange::ExistingTitle_Change);
    connect(m_newCategory, &QComboBox::activated, this, &GlobalCatTitleChange::NewCategory_Change);
    connect(m_newCategory, &QComboBox::editTextChanged, this, &GlobalCatTitleChange::ActivateOKBtn);
    connect(m_newTitle, &QComboBox::editTextChanged, this, &GlobalCatTitleChange::ActivateOKBtn);
    connect(m_newTitle, &QComboBox::activated, this, &GlobalCatTitleChange::ActivateOKBtn);
    connect(m_replaceBtn, &QPushButton::clicked, this, &GlobalCatTitleChange::ReplaceBtn_Action);
    connect(m_cancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void GlobalCatTitleChange::fillLists()
{
    const QStringList categories
        = m_index ? sortedCopy(m_index->GetFamily(NameFamilies::AllCategories, QString())) : QStringList();
    const QStringList titles
        = m_index ? sortedCopy(m_index->GetFamily(NameFamilies::AllTitles, QString())) : QStringList();
    // Nothing is chosen until the preselection or the user chooses.
    for (QComboBox* box : { m_existingCategory, m_newCategory }) {
        // Blocked so that clearing and refilling does not run ActivateOKBtn on half-filled boxes.
        // Adding items to an empty combo box selects the first of them, hence the return to -1
        // below.
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItems(categories);
        box->setCurrentIndex(-1);
    }
    for (QComboBox* box : { m_existingTitle, m_newTitle }) {
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItems(titles);
        box->setCurrentIndex(-1);
    }
    m_newCategory->setEditText(QString());
    m_newTitle->setEditText(QString());
}

void GlobalCatTitleChange::Event_Open(const Setup& setup)
{
    // Selects the first entry that equals the text, ignoring case. An empty or unknown text
    // returns false and leaves the box as it was, so the matching handler is not run.
    auto choose = [](QComboBox* box, const QString& text) {
        if (text.isEmpty()) {
            return false;
        }
        for (int i = 0; i < box->count(); ++i) {
            if (box->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
                box->setCurrentIndex(i);
                return true;
            }
        }
        return false;
    };
    // The category has to come first, because its handler refills the title box and drops the
    // choice there. For "Work" and "Plan", the box first holds all titles, then the all-titles
    // entry and the titles of "Work", and "Plan" is looked up among those. If "Work" has no such
    // title, none is chosen.
    if (choose(m_existingCategory, setup.selectedCategory)) {
        ExistingCategory_Change();
    }
    if (choose(m_existingTitle, setup.selectedTitle)) {
        ExistingTitle_Change();
    }
    // Needed when neither name was found and no handler ran. Replace All stays disabled after
    // opening in either case, as New Category is still empty.
    ActivateOKBtn();
}

void GlobalCatTitleChange::ExistingCategory_Change()
{
    if (m_existingCategory->currentIndex() < 0) {
        return;
    }
    const QString category = m_existingCategory->currentText();
    QStringList titles
        = m_index ? sortedCopy(m_index->GetFamily(NameFamilies::TitlesOfCategory, category)) : QStringList();
    // Added after the sort, so that it stays at the top whatever the titles are.
    titles.prepend(RenameTargets::allTitlesEntry());
    {
        const QSignalBlocker quiet(m_existingTitle);
        m_existingTitle->clear();
        m_existingTitle->addItems(titles);
        // The earlier title choice is dropped with the old list, so Replace All is disabled until
        // a title is chosen again. New Title keeps its text and its enabled state.
        m_existingTitle->setCurrentIndex(-1);
    }
    ActivateOKBtn();
}

void GlobalCatTitleChange::ExistingTitle_Change()
{
    if (m_existingTitle->currentIndex() < 0) {
        return;
    }
    const QString title = m_existingTitle->currentText();
    if (title.compare(RenameTargets::allTitlesEntry(), Qt::CaseInsensitive) == 0) {
        // The text stays in the disabled box, and replaceAllowed stops asking for it. Choosing a
        // single title later enables the box again and overwrites that text with the chosen title,
        // so a change of category alone needs no typing there.
        m_newTitle->setEnabled(false);
    } else {
        m_newTitle->setEnabled(true);
        m_newTitle->setEditText(title);
    }
    ActivateOKBtn();
}

void GlobalCatTitleChange::NewCategory_Change()
{
    // clear() empties the edit text along with the list, so the typed title is saved and put back.
    // With "Plan" typed, picking the category "Home" offers the titles of "Home" while the field
    // still reads "Plan".
    const QString kept = m_newTitle->currentText();
    const QStringList titles
        = m_index ? m_index->GetFamily(NameFamilies::TitlesOfCategory, m_newCategory->currentText()) : QStringList();
    {
        const QSignalBlocker quiet(m_newTitle);
        m_newTitle->clear();
        m_newTitle->addItems(titles);
        m_newTitle->setCurrentIndex(-1);
        m_newTitle->setEditText(kept);
    }
    ActivateOKBtn();
}

bool GlobalCatTitleChange::replaceAllowed() const
{
    // An index of -1 means no existing name has been chosen. A new title counts only while its box
    // is enabled: the all-titles entry with the new category "Job" is allowed with an empty New
    // Title, while the single title "Plan" is refused until New Title has text.
    if (m_existingCategory->currentIndex() < 0 || m_existingTitle->currentIndex() < 0) {
        return false;
    }
    return !m_existingCategory->currentText().isEmpty() && !m_existingTitle->currentText().isEmpty()
        && !m_newCategory->currentText().isEmpty()
        && (!m_newTitle->isEnabled() || !m_newTitle->currentText().isEmpty());
}

void GlobalCatTitleChange::ActivateOKBtn()
{
    m_replaceBtn->setEnabled(replaceAllowed());
}

bool GlobalCatTitleChange::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress
        && (watched == m_newCategory->lineEdit() || watched == m_newTitle->lineEdit())) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Backspace gives character 8 and the arrow keys give no text, so neither meets the limit
        // below. A selection is exempt because the typed character replaces it instead of
        // lengthening the text.
        const QString typed = key->text();
        const auto* field = static_cast<const QLineEdit*>(watched);
        // Typing stops at the limit (in characters); editing keys, below a
        // blank, still work, and a longer pasted text is left as it is.
        if (!typed.isEmpty() && typed.at(0).unicode() >= 32
            && NoteNameLength::of(field->text()) >= NoteNameLength::s_max && !field->hasSelectedText()) {
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Return presses the default button, Cancel, from the fields too.
            m_cancelBtn->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void GlobalCatTitleChange::ReplaceBtn_Action()
{
    ActivateOKBtn();
    if (!replaceAllowed()) {
        return;
    }
    ChoiceRequest question;
    question.message = confirmMessage();
    question.explanation = confirmExplanation();
    if (m_encryptedNotesHidden) {
        question.explanation += QLatin1Char('\n') + RenameTargets::lockedNotesWarning();
    }
    question.buttons = { { Answer::Continue, tr("Continue") }, { Answer::Cancel, tr("Cancel") } };
    question.cancelButton = Answer::Cancel;
    question.icon = DialogIcon::Caution;
    // Any answer but Continue leaves the dialog open with its fields as they were.
    if (m_dialogs.choose(question) != Answer::Continue) {
        return;
    }
    MakeChanges(m_existingCategory->currentText(),
                m_existingTitle->currentText(),
                m_newCategory->currentText(),
                m_newTitle->currentText());
}

void GlobalCatTitleChange::MakeChanges(const QString& oldCat,
                                       const QString& oldTitle,
                                       const QString& newCat,
                                       const QString& newTitle)
{
    // Hidden first: the job's progress window stands where the dialog was.
    done(QDialog::Accepted);
    // Slots on the dialog's closing signals have already run by now, since done() emits them
    // itself. The new title goes along even when its box was disabled; that state is not passed,
    // so only the all-titles entry in oldTitle marks such a change.
    Q_EMIT changesConfirmed(oldCat, oldTitle, newCat, newTitle);
}
