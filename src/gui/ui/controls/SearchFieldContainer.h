#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

class QKeyEvent;
class QLineEdit;
class QPainter;

// What differs between the two places the search field stands. The
// defaults are the note window's find field; topStrip() gives the main
// window's search field:
//
//                 note window's find field        main window's top strip
//   frame         SF_Left_w, SF_Right(_x), grey   SF_Left_w_24, SF_Right(_X)_24 and
//                 lines and a white band, laid    SF_Back stretched, laid out by
//                 out by its own size             the strip's width
//   text colour   black                           black with the focus, else grey-blue
//   key-down      the key's typed text, every     control characters for keys that
//   text          key                             type nothing (Return 13, Enter 3,
//                                                 arrows 28-31); modifiers unreported
//   Escape        ends a search, as the clear     reported and left to the field
//                 button does
//   Return        selects the text to its end     selects it back to its start
//   text changed  on every change                 only when more than case changed;
//                                                 key-up follows every change
//   redrawing     on the next paint               at once, also as the focus moves
//   menu glyph    always live, arrow pointer      can be greyed; hand pointer
//   presses       go on to the parent too         stay with the field
//   accessible    "Find in Note", parts "Find     "Search Notes", parts "Search
//   names         Options", "Clear Find" (its     Options", "Clear Search" (the
//                 window names them)              strip names them)
struct SearchFieldOptions
{
    enum class Frame
    {
        NoteWindow,
        TopStrip,
    };
    Frame frame = Frame::NoteWindow;
    bool classicKeyText = false;
    bool escapeEndsSearch = true;
    bool returnShowsStart = false;
    bool reportsCaseChanges = true;
    bool dimsWithoutFocus = false;
    bool drawsAtOnce = false;
    bool handOverMenu = false;
    bool passesPresses = true;

    static SearchFieldOptions topStrip();
};

// The search field: a one-line field, SearchField, inside a frame drawn from
// cap pictures, with a menu glyph on the left, a clear button on the right
// while the field holds text, and a focus ring. It reports typing, Return,
// focus, the clear button and the menu glyph by signals and tells whether a
// search is under way.
//
// In the top strip the field covers the whole strip, masked to its frame, so
// that both share one set of coordinates and presses elsewhere reach the strip.
class SearchFieldContainer : public QWidget
{
    Q_OBJECT

public:
    explicit SearchFieldContainer(QWidget* parent = nullptr, const SearchFieldOptions& options = SearchFieldOptions());

    QString GetText() const;
    void SetText(const QString& text);
    int GetFldWidth() const;
    bool GetFocus() const;
    // Whether a search is under way: the field holds text or Return was pressed in it.
    bool GetState() const { return m_InSearchMode; }
    void setInSearchMode(bool inSearchMode) { m_InSearchMode = inSearchMode; }
    // Raises SearchFieldHitReturn with the field's text, even an empty one.
    void CallEvent_HitReturn();

    QLineEdit* field() const { return m_field; }

    bool ShowFocusRing() const { return m_ShowFocusRing; }
    void setShowFocusRing(bool show);
    // A greyed glyph is drawn without its arrow and a press on it raises nothing.
    bool menuEnabled() const { return m_menuEnabled; }
    void setMenuEnabled(bool enabled);

    // Stores the drawn places and has the frame drawn with the next paint.
    void DrawSearchField();
    // As a mouse press at a point would: the clear button or the menu glyph.
    void pressAt(const QPoint& point);

    // The drawn places as the mouse handling reads them: invalid until drawn.
    QRect dropDownRect() const { return m_dropDown; }
    QRect clearRect() const { return m_clear; }
    // The outermost focus ring, kept from the last drawing with the focus.
    QRect focusArea() const { return m_focusArea; }
    // Whether the clear button showed at the last drawing.
    bool clearShowing() const { return m_clearShowing; }

    // The same places as texts: left|top|width|height for the ring, else left|top|bottom|right.
    QString SearchFieldRect() const;
    QString SearchFieldXLoc() const;
    QString SearchFieldDropDownRect() const;
    QString HasFocus() const { return m_HasFocus; }

Q_SIGNALS:
    void SearchFieldCleared();
    void SearchFieldFocus();
    void SearchFieldHitReturn(const QString& text);
    void SearchFieldKeyDown(const QString& key);
    void SearchFieldTextChanged(const QString& text);
    void SearchFieldKeyUp();
    void SearchFieldMenuMouseDown();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the frame's places lie for the current size.
    struct Places
    {
        QRect dropDown;
        QRect clear;
        QRect focusArea;
        QRect inner;
    };
    Places places() const;
    void storePlaces(const Places& at);
    void placeField();
    // In the top strip: the strip's whole face, masked to the frame; places
    // drawn before move with the strip's width at once.
    void followStrip();
    void paintNoteWindowFrame(QPainter& g);
    void paintTopStripFrame(QPainter& g);
    void paintRings(QPainter& g);

    QString keyText(const QKeyEvent* key) const;
    bool isReturn(const QKeyEvent* key) const;
    QColor textColour() const;
    void SearchField_TextChange(const QString& text);
    void SearchField_KeyDown(const QKeyEvent* key);
    void SearchField_GotFocus();
    void SearchField_LostFocus();
    // What the clear button does: the field emptied and the search ended.
    void clearSearch();
    void repaintRing();

    SearchFieldOptions m_options;
    QLineEdit* m_field = nullptr;
    QRect m_dropDown;
    QRect m_clear;
    QRect m_focusArea;
    QString m_HasFocus;
    QString m_LastReported;
    bool m_clearShowing = false;
    bool m_InSearchMode = false;
    bool m_menuEnabled = true;
    bool m_opened = false;
    int m_ContainerLeft = 0;
    bool m_ShowFocusRing = true;
};
