#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QPainter;

// The rounded search field of the Address Book: a canvas, SearchCanvas, on
// which the field is drawn from the search caps with a clear button in the
// right cap while it holds text; a one-line field, SearchField, inside it;
// and FocusCanvas for a focus ring. Return or Enter raises ReturnInField with
// the text (also an empty one); a mouse-up on the clear button empties the
// field and raises CancelButtonClicked. The host sets childLeft, childWidth
// and childHeight in its ConstructorEvent handler, raised first thing by
// Event_Open; the canvases then take that size.
class OvalSearchField : public QWidget
{
    Q_OBJECT

public:
    explicit OvalSearchField(QWidget* parent = nullptr);

    // Raises ConstructorEvent, then sizes the canvases to childWidth x childHeight.
    void Event_Open();

    // The text, with the caret after it; the focus stays where it is.
    void InsertSearchText(const QString& text);
    void ClearSearchField();
    QString GetSearchText() const;
    // The keyboard focus into the field, its whole text selected or the caret at its end.
    void FocusInSearchField(bool selectAll);

    bool UseFocusRing() const { return m_useFocusRing; }
    void setUseFocusRing(bool use);
    // Whether the inner field has the focus and a ring is drawn for it.
    bool SearchFieldHasFocus() const { return m_hasFocus; }

    QLineEdit* field() const { return m_field; }
    QWidget* searchCanvas() const { return m_searchCanvas; }
    // The clear button's box in the host's horizontal coordinates.
    QRect clearBox() const;

    // The geometry the field draws with, set by the host.
    int childLeft = 0;
    int childTop = 0;
    int childWidth = 0;
    int childHeight = 0;

Q_SIGNALS:
    void ReturnInField(const QString& text);
    void CancelButtonClicked();
    void ConstructorEvent();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DrawField(QPainter& g) const;
    void DrawFocusRing(QPainter& g) const;
    void placeField();
    bool SearchField_KeyDown(const QKeyEvent* key);
    void refresh();

    QWidget* m_searchCanvas = nullptr;
    QWidget* m_focusCanvas = nullptr;
    QLineEdit* m_field = nullptr;
    bool m_useFocusRing = false;
    bool m_hasFocus = false;
};
