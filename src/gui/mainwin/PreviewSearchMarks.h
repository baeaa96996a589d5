#pragma once

#include "core/preview/SearchHitRanges.h"

#include <QHash>
#include <QObject>

#include <functional>
#include <optional>

class MainWindow;
class QLabel;
class QLineEdit;
struct MainWindowControls;

// Marks where the strip's search occurs in the note of the preview: the hit
// characters of the note text and of the category and title fields, and the
// section labels of the places with a hit. Marks are overlays drawn over
// what the controls hold (extra selections in the text, layout formats in
// the fields), so the note's text, styles and saved style runs never change,
// and marking again only replaces the marks.
class PreviewSearchMarks : public QObject
{
    Q_OBJECT

public:
    // The strip's search field text while the strip is in search mode; none
    // outside a search.
    using SearchSource = std::function<std::optional<QString>()>;

    PreviewSearchMarks(MainWindow& window, SearchSource search, QObject* parent = nullptr);

    // After a note is shown and has become the current note: every place
    // marked afresh for the current search, or cleared outside one.
    void noteShown();
    // After the pane was emptied (no note, a new note): nothing marked, the
    // section labels as for no note.
    void paneCleared();

    // The note text and its "Notes" label, while a search is shown in the note.
    void TextChangedEventForSearchText();
    // The "Attachments" and "To-Dos" labels of the current note.
    void HilitePreviewPaneLabels();
    // A header field's hits, from its current text.
    void theCategoryDisplay_TextChange();
    void theTitleDisplay_TextChange();
    // A click into the note text ends the search marks shown in it.
    bool theNotes_MouseDown();

    // The note text's hits as marked now, and a header field's.
    QList<SearchHitRanges::Range> textMarks() const;
    QList<SearchHitRanges::Range> fieldMarks(const QLineEdit* field) const { return m_fieldMarks.value(field); }

private:
    std::optional<SearchHitRanges> currentSearch() const;
    void markField(QLineEdit* field, SearchHitRanges::Place place);
    void clearTextMarks();

    MainWindow& m_window;
    const MainWindowControls& m_controls;
    SearchSource m_search;
    QHash<const QLineEdit*, QList<SearchHitRanges::Range>> m_fieldMarks;
};
