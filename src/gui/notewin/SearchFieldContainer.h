#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QPainter;

// The note window's find field: a one-line field, SearchField, inside a
// frame drawn from cap pictures, with a menu glyph on the left, a clear
// button on the right while the field holds text, and a focus ring. It
// reports typing, Return, focus, the clear button and the menu glyph by
// signals and tells whether a find is under way.
class SearchFieldContainer : public QWidget
{
    Q_OBJECT

public:
    explicit SearchFieldContainer(QWidget* parent = nullptr);

    QString GetText() const;
    // In black, as typed text is.
    void SetText(const QString& text);
    int GetFldWidth() const;
    bool GetFocus() const;
    // Whether a find is under way: the field holds text or Return was pressed in it.
    bool GetState() const { return m_InSearchMode; }
    // Raises SearchFieldHitReturn with the field's text, even an empty one.
    void CallEvent_HitReturn();

    QLineEdit* field() const { return m_field; }

    bool ShowFocusRing() const { return m_ShowFocusRing; }
    void setShowFocusRing(bool show);

    // The drawn places, as the mouse handling reads them: empty until drawn.
    QString SearchFieldRect() const { return m_SearchFieldRect; } // left|top|width|height
    QString SearchFieldXLoc() const { return m_SearchFieldXLoc; } // left|top|bottom|right
    QString SearchFieldDropDownRect() const { return m_SearchFieldDropDownRect; }
    QString HasFocus() const { return m_HasFocus; }

Q_SIGNALS:
    void SearchFieldCleared();
    void SearchFieldFocus();
    void SearchFieldHitReturn(const QString& text);
    void SearchFieldKeyDown(const QString& key);
    void SearchFieldTextChanged(const QString& text);
    void SearchFieldMenuMouseDown();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Event_Open();
    void DrawSearchField(QPainter& g);
    void SearchField_TextChange(const QString& text);
    void SearchField_KeyDown(const QString& key, int code);
    void SearchField_GotFocus();
    void SearchField_LostFocus();
    // What the clear button does: the field emptied and the search ended.
    void clearSearch();
    void repaintRing();

    QLineEdit* m_field = nullptr;
    QString m_SearchFieldRect;
    QString m_SearchFieldXLoc;
    QString m_SearchFieldDropDownRect;
    QString m_HasFocus;
    bool m_InSearchMode = false;
    bool m_HasMenu = false;
    bool m_opened = false;
    int m_ContainerLeft = 0;
    int m_ContainerTop = 0;
    bool m_ShowFocusRing = true;
};
