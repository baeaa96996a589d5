#pragma once

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
class SpellCheckEditField;
class SpellService;

// The "Spelling" tool window: the word found, its suggestions and the
// buttons Correct, Find Next and Ignore. They act on the note text that had
// the focus last, until that text closes; with no target they do nothing.
// Correct is the user's edit of that text: it records a "Typing" undo step
// first and marks the note edited like typing does. It needs a word to put
// in and a text that may be edited; Find Next and Ignore still select in a
// read-only text.
class SpellingDialog : public QWidget
{
    Q_OBJECT

public:
    explicit SpellingDialog(SpellService& service, QWidget* parent = nullptr);

    void setTarget(SpellCheckEditField* field);
    // Forgets field when it is the target.
    void clearTarget(SpellCheckEditField* field);
    SpellCheckEditField* target() const;

    // Shows word and asks for its suggestions.
    void UpdatePanel(const QString& word);
    void showPanel();

    void Correct();
    void FindNext();
    void Ignore();

Q_SIGNALS:
    // The suggestions for the shown word arrived.
    void suggestionsShown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshButtons();

    SpellService& m_service;
    QPointer<SpellCheckEditField> m_target;
    QLineEdit* m_wordField;
    QListWidget* m_suggestions;
    QPushButton* m_correct;
    QPushButton* m_findNext;
    QPushButton* m_ignore;
    QString m_shownWord;
};
