/*
 * Shows a word with its suggestions and applies the user's choice to the target field.
 * UpdatePanel() fills the word field and asks the service for suggestions; a suggestion made
 * current is copied into the word field, from which Correct() takes the replacement. Correct(),
 * FindNext() and Ignore() each start a search in the target, whose result comes back through
 * UpdatePanel(). refreshButtons() works out the button states from the target and the word field.
 */
#include "gui/text/SpellingDialog.h"

#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/WindowRole.h"
#include "platform/spelling/SpellService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

SpellingDialog::SpellingDialog(SpellService& service, QWidget* parent)
    : QWidget(parent, Qt::Tool)
    , m_service(service)
    , m_wordField(new QLineEdit(this))
    , m_suggestions(new QListWidget(this))
    , m_correct(new QPushButton(tr("Correct"), this))
    , m_findNext(new QPushButton(tr("Find Next"), this))
    , m_ignore(new QPushButton(tr("Ignore"), this))
{
    setObjectName(QStringLiteral("SpellingDialog"));
    setWindowTitle(tr("Spelling"));
    WindowRole::announceAsWindow(this);
    m_wordField->setObjectName(QStringLiteral("wordField"));
    m_suggestions->setObjectName(QStringLiteral("suggestions"));
    m_wordField->setAccessibleName(tr("Word"));
    m_suggestions->setAccessibleName(tr("Suggestions"));
    m_correct->setObjectName(QStringLiteral("Correct"));
    m_findNext->setObjectName(QStringLiteral("FindNext"));
    m_ignore->setObjectName(QStringLiteral("Ignore"));
    for (QPushButton* button : { m_correct, m_findNext, m_ignore }) {
        button->setAutoDefault(false);
    }

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_correct);
    buttons->addWidget(m_findNext);
    buttons->addWidget(m_ignore);
    buttons->addStretch();
    auto* words = new QVBoxLayout;
    words->addWidget(m_wordField);
    words->addWidget(m_suggestions);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(words, 1);
    layout->addLayout(buttons);
    resize(360, 220);

    connect(m_wordField, &QLineEdit::textChanged, this, &SpellingDialog::refreshButtons);
    connect(m_suggestions, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        // Clearing the list reports an empty current text, which must not wipe the word just put
        // into the field.
        if (!text.isEmpty()) {
            m_wordField->setText(text);
        }
    });
    // Correct() reads the word field, not the item; making the item current has copied its text
    // there.
    connect(m_suggestions, &QListWidget::itemDoubleClicked, this, [this] { Correct(); });
    connect(m_correct, &QPushButton::clicked, this, &SpellingDialog::Correct);
    connect(m_findNext, &QPushButton::clicked, this, &SpellingDialog::FindNext);
    connect(m_ignore, &QPushButton::clicked, this, &SpellingDialog::Ignore);
    refreshButtons();
}

void SpellingDialog::setTarget(SpellCheckEditField* field)
{
    m_target = field;
    refreshButtons();
}

SpellCheckEditField* SpellingDialog::target() const
{
    return m_target;
}

void SpellingDialog::clearTarget(SpellCheckEditField* field)
{
    // Another field may have become the target since, and it must not lose its place when this one
    // goes.
    if (m_target == field) {
        m_target = nullptr;
        refreshButtons();
    }
}

void SpellingDialog::UpdatePanel(const QString& word)
{
    // Stored before the request, because the answer is compared with it. An empty word is stored
    // as well, so a late answer for the previous word is dropped.
    m_shownWord = word;
    m_wordField->setText(word);
    m_suggestions->clear();
    refreshButtons();
    if (word.isEmpty()) {
        // There is nothing to ask for, but listeners still learn that the panel is up to date.
        Q_EMIT suggestionsShown();
        return;
    }
    m_service.suggest(word, this, [this, word](const QStringList& words) {
        if (word != m_shownWord) {
            return; // another word was shown meanwhile
        }
        // Keeps currentTextChanged quiet while the list is refilled, so no suggestion replaces the
        // shown word by itself. Only the list is blocked; suggestionsShown comes from the dialog
        // and still goes out.
        const QSignalBlocker quiet(m_suggestions);
        m_suggestions->clear();
        m_suggestions->addItems(words);
        Q_EMIT suggestionsShown();
    });
}

void SpellingDialog::showPanel()
{
    show();
    raise();
}

void SpellingDialog::Correct()
{
    SpellCheckEditField* field = m_target;
    const QString word = m_wordField->text();
    // A double-click gets here without the Correct button, so the button's conditions are tested
    // again.
    if (!field || field->isReadOnly() || word.isEmpty()) {
        return;
    }
    // Comes before the insertion, so that the undo step is recorded with the text still
    // uncorrected.
    if (field->newUndoEntry) {
        field->newUndoEntry(QStringLiteral("Typing"));
    }
    QTextCursor cursor = field->textCursor();
    // Replaces the selection and leaves the cursor behind the new word. With "teh" at 10 to 13
    // corrected to "the", the cursor stands at 13 and the search goes on from there.
    cursor.insertText(word);
    field->setTextCursor(cursor);
    field->FindNextMisspelling(SpellCheckEditField::AfterSearch::UpdatePanel);
}

void SpellingDialog::FindNext()
{
    if (SpellCheckEditField* field = m_target) {
        field->FindNextMisspelling(SpellCheckEditField::AfterSearch::UpdatePanel);
    }
}

void SpellingDialog::Ignore()
{
    if (SpellCheckEditField* field = m_target) {
        // The word selected in the text, whatever the word field holds now.
        field->Ignore(field->textCursor().selectedText());
        // Comes after the word was added, since the search copies the ignore list into its request
        // at the start.
        field->FindNextMisspelling(SpellCheckEditField::AfterSearch::UpdatePanel);
    }
}

void SpellingDialog::showEvent(QShowEvent* event)
{
    // The target may have become read-only or editable while the window was hidden, and no signal
    // reports that here.
    refreshButtons();
    QWidget::showEvent(event);
}

void SpellingDialog::refreshButtons()
{
    const bool hasTarget = !m_target.isNull();
    m_correct->setEnabled(hasTarget && !m_target->isReadOnly() && !m_wordField->text().isEmpty());
    m_findNext->setEnabled(hasTarget);
    m_ignore->setEnabled(hasTarget);
}
