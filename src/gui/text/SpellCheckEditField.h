#pragma once

#include <QSet>
#include <QStringList>
#include <QTextEdit>

#include <functional>

class QKeyEvent;

// The styled note text of the preview and the note windows: a rich-text
// editor with spell checking. The search for the next misspelt word runs on
// SpellingSupport's worker; its answer is used only while the text and the
// selection are still those it searched, otherwise the field asks again.
// The words ignored here belong to this field alone and end with it.
class SpellCheckEditField : public QTextEdit
{
    Q_OBJECT

public:
    explicit SpellCheckEditField(QWidget* parent = nullptr);
    ~SpellCheckEditField() override;

    // Every paste (keys, Edit menu, context menu, middle click) ends in the
    // window's paste action when one is set.
    std::function<void(const QMimeData* source)> pasteAction;
    // Records an undo step of the window's before a change the user asked
    // for from elsewhere (the spelling window's Correct).
    std::function<void(const QString& label)> newUndoEntry;

    // What follows a finished search.
    enum class AfterSearch
    {
        Nothing,
        UpdatePanel, // the spelling window shows the selection and its suggestions
        UpdateAndShowPanel
    };

    // Selects the next misspelt word after the selection, wrapping round,
    // and scrolls its line to the top; nothing changes when there is none.
    // The search finishes later (searchFinished).
    void FindNextMisspelling(AfterSearch then = AfterSearch::Nothing);
    // Check Spelling: find, then show the spelling window with the selection.
    void SpellingSpelling();
    void ShowPanel();
    void UpdatePanel(const QString& word);
    void Ignore(const QString& word);
    QStringList IgnoreList() const { return m_ignored; }

    // The field's spelling commands; each is handled (true).
    bool _EditSpelling_Action() { return true; }
    bool _SpellingCheckSpelling_Action();
    bool _SpellingSpelling_Action();

    // Bumped by every change of the text.
    quint64 revision() const { return m_revision; }

    // Ctrl+Tab and Ctrl+Shift+Tab, which take the focus out of the text
    // (forward tells which way); Tab alone types a tab.
    static bool movesFocus(const QKeyEvent& key, bool* forward = nullptr);

Q_SIGNALS:
    // A search ended; found tells whether it selected a word.
    void searchFinished(bool found);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void askForNext();
    void scrollLineToTop(int position);

    quint64 m_revision = 0;
    QStringList m_ignored;
    // The search under way: its number (newer ones replace it) and what follows it.
    quint64 m_searchSerial = 0;
    bool m_searching = false;
    AfterSearch m_after = AfterSearch::Nothing;
};
