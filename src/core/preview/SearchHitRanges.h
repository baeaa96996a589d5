#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

struct ToDoObject;

// Where the strip's search shows in the note of the preview: its terms and
// scope word, which places of the pane a scope word lets be marked, and the
// stretches of a text that the terms cover. Positions and lengths are QString
// indices, as text widgets and cursors count them.
class SearchHitRanges
{
public:
    // The places that show hits: the note text (and its "Notes" label), the two
    // header fields, and the Attachments and To-Dos labels.
    enum class Place
    {
        NoteText,
        Category,
        Title,
        Attachments,
        ToDos,
    };

    struct Range
    {
        qsizetype start = 0;
        qsizetype length = 0;

        qsizetype end() const { return start + length; }
        bool operator==(const Range&) const = default;
    };

    // The green of hit characters and of a section label with a hit.
    static QColor hitColor() { return QColor(0, 207, 0); }

    // The search of the strip's field text: lower-cased, trimmed and parsed as
    // the index query parses it; a last element holding "kind:" is the scope
    // word and no term.
    static SearchHitRanges fromFieldText(const QString& fieldText);
    // parsed: the parser's list, the scope word (if any) last.
    explicit SearchHitRanges(QStringList parsed);

    const QStringList& terms() const { return m_terms; }
    const QString& scopeWord() const { return m_scopeWord; }

    // Whether the scope word lets the place be marked: always without one;
    // with one, only the places it names. An unknown scope word marks nothing.
    bool marks(Place place) const;

    // Where the term occurs in text, ignoring case, left to right and never
    // overlapping ("a" in "aa" twice). An empty term occurs nowhere.
    static QList<Range> occurrences(const QString& text, const QString& term);

    // Every term's occurrences in text, sorted and joined where two terms'
    // hits overlap; none when the place is not marked.
    QList<Range> ranges(Place place, const QString& text) const;

    // Whether any term occurs in text, for places marked as a whole (the
    // section labels); false when the place is not marked.
    bool anyHit(Place place, const QString& text) const;

    // The to-dos' texts in list order, joined by one blank, as the To-Dos
    // label searches them (a phrase may run from one to-do into the next).
    static QString toDoText(const QList<ToDoObject>& toDos);

private:
    QStringList m_terms;
    QString m_scopeWord;
};
