#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QColor;
class QTextEdit;
class SearchFieldContainer;

// Finding text in a note window's text. While a search runs the text is
// grey and read-only, so repeated finds cannot change it; emptying the find
// field ends the search and gives the text back to editing.
class FindInNote : public QObject
{
    Q_OBJECT

public:
    // The text's background while a search runs.
    static QColor searchColor();

    explicit FindInNote(QTextEdit& notes, QObject* parent = nullptr);

    // The sound of a miss; QApplication::beep unless replaced.
    void setBeeper(std::function<void()> beeper);

    // The find field's Return, its emptying and its clear button drive the search.
    void attach(SearchFieldContainer& field);

    // Finds the next occurrence of text, without regard to case, selects it
    // and scrolls it onto the third visible line. A miss beeps and lets the
    // next find start over.
    void find(const QString& text);
    // Back to editing: white, editable, the selection collapsed to its start.
    void end();

    // Where the next find starts, in characters from 1; 0 while no search
    // runs or after a miss, 1 after a match that ended the text.
    int FindInNote_TextStartLoc() const { return m_startLoc; }
    // Find Next may run: the last find matched before the end of the text.
    bool mayFindNext() const { return m_startLoc > 1; }
    bool isSearching() const { return m_searching; }

private:
    void setSearchLook(bool searching);
    void scrollToLineAbove(int position, int linesAbove);

    QTextEdit& m_notes;
    QPointer<SearchFieldContainer> m_field;
    std::function<void()> m_beep;
    int m_startLoc = 0;
    bool m_searching = false;
};
