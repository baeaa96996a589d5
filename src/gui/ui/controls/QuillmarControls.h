#pragma once

#include "core/browser/BrowserStrip.h"
#include "core/ui/controls/TopStripGeometry.h"
#include "gui/ui/controls/DrawnParts.h"

#include <QColor>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QLineEdit;
class QPainter;
class SearchFieldContainer;
struct WindowThemeObject;

// The main window's top strip: the search field with its menu glyph and clear
// button, the Open / Closed / Other / All status slider, the to-do, flag and
// lock toggles and the back and forward arrows. The search field is a
// SearchFieldContainer laid over the strip, whose signals the strip passes on;
// everything else is drawn from the interface pictures, and presses are
// hit-tested against the rectangles the drawing leaves behind and come out as
// signals.
//
// Qt draws only in paint events: every Draw* call stores its state and
// rectangle and repaints that element at once. The drawn parts carry the
// names their window gives them, as tooltips and for screen readers.
class QuillmarControls : public QWidget, public BrowserStrip, public DrawnParts
{
    Q_OBJECT

public:
    // The parts of the strip that can be switched off one by one. A disabled
    // element draws greyed and a press on it raises nothing; the slider alone
    // still raises MouseDownInStatusSlider and beeps, as it does while the
    // index loads.
    enum class Element
    {
        SearchFieldMenu,
        StatusSlider,
        ToDo,
        Flag,
        Lock,
        Back,
        Fwd,
    };
    Q_ENUM(Element)

    // The drawn parts, in their order as DrawnParts indexes.
    enum class Part
    {
        SearchFieldMenu,
        ClearButton,
        StatusSlider,
        OpenPosition,
        ClosedPosition,
        OtherPosition,
        AllPosition,
        ToDo,
        Flag,
        Lock,
        Back,
        Fwd,
    };
    Q_ENUM(Part)
    static constexpr int PartCount = 12;

    explicit QuillmarControls(QWidget* parent = nullptr);
    ~QuillmarControls() override;

    // The name a part's tooltip and a screen reader give it: the caption of
    // the command the part runs.
    void setPartName(Part part, const QString& name);
    int partCount() const override { return PartCount; }
    Description describePart(int index) const override;
    void pressPart(int index) override;
    void setPartValue(int index, int value) override;

    QLineEdit* searchField() const;

    // The colours of the current theme; the strip's backdrop takes its tint.
    void setTheme(const WindowThemeObject& theme);

    // The slider's enabled state is the one SetStatusSliderState sets. The
    // arrows start disabled: there is no history until the window says so.
    void setElementEnabled(Element element, bool enabled);
    bool isElementEnabled(Element element) const;

    // Runs around every simulated click with true, then false, so the window
    // can hold back its change handlers (its KillChangeEvent).
    void setChangeEventGuard(std::function<void(bool)> guard);
    // The sound of a refused press; QApplication::beep unless replaced.
    void setBeeper(std::function<void()> beeper);

    // Status slider and toggles.
    int GetStatus() const override { return m_StatusSliderValue; }
    void SetStatus(int value);
    void SetStatusSliderState(bool enabled);
    bool GetFlagState() const { return m_FlagState; }
    void SetFlagState(bool state);
    bool GetLockState() const { return m_LockState; }
    void SetLockState(bool state);
    bool GetToDoState() const override { return m_ToDoState; }
    void SetToDoState(bool state);
    void SetBackState(bool pressed);
    void SetFwdState(bool pressed);
    // Both arrows released, each enabled when there is history that way.
    void SetEnabledHistoryButtonState(bool canGoBack, bool canGoForward);
    void RepaintAll();

    // The search field.
    QString GetText() const override;
    void SetText(const QString& text) override;
    bool GetSearchFieldState() const;
    void setInSearchMode(bool inSearchMode);
    bool GetSearchFieldXState() const;
    void SetSearchFieldFocus();
    // Focus, with a non-empty text selected whole. The flag changes nothing.
    void EnterIntoSearchField(bool flag);
    // The search syntax's terms; an empty text parses what the field holds.
    QStringList GetParsedSearchString(const QString& text) const;

    // Drawing one element at once; each stores the state it draws.
    void DrawStatusSlider(int value, bool knobOnly);
    void DrawSearchField();
    void DrawToDoButton(bool state);
    void DrawFlagButton(bool state);
    void DrawLockButton(bool state);
    void DrawBackButton(bool pressed);
    void DrawFwdButton(bool pressed);
    // The full repaint: every element from the state, both arrows released.
    void PaintEvent();

    // Simulated clicks, as the menus and the window need them.
    void CallEvent_SearchFieldCleared();
    void CallEvent_FlagBtnClicked();
    void CallEvent_ToDoClicked();
    void CallEvent_LockBtnClicked();
    // 1 Open, 2 Closed, 3 Other, 4 or more All; 0 or less does nothing.
    void CallEvent_StatusSliderChanged(int position);

    // The click and release routines behind the mouse events.
    void MouseDownEvent(int x, int y, bool isContextual, int sliderPosition);
    void MouseUpEvent(int x, int y);

    // Element rectangles as "left|top|bottom|right" (empty until drawn), and
    // the focus area as "left|top|width|height".
    QString SearchFieldDropDownRect() const;
    QString SearchFieldXLoc() const;
    QString SearchFieldRect() const;
    QString FlagRect() const;
    QString LockRect() const;
    QString ToDoRect() const;
    QString BackRect() const;
    QString FwdRect() const;
    // The same hit rectangles as QRects: all edges inside, invalid until drawn.
    QRect elementRect(Element element) const;
    QRect clearButtonRect() const;
    QString HasFocus() const;

Q_SIGNALS:
    void StatusChanged(int value);
    void SearchFieldFocus();
    void SearchFieldCleared();
    void LockChanged(bool unlocked);
    void FlagChanged(bool previousState);
    void SearchFieldTextChanged(const QString& text);
    void SearchFieldKeyDown(const QString& key);
    void SearchFieldHitReturn(const QString& text);
    void SearchFieldMenuMouseDown();
    void BackClicked();
    void FwdClicked();
    void ToDoChanged(bool previousState);
    void MouseDownInStatusSlider();
    void SearchFieldKeyUp();
    void BackContextualClicked();
    void FwdContextualClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void paintBackdrop(QPainter& p) const;
    void paintStatusSlider(QPainter& p) const;
    void paintButtons(QPainter& p);
    void repaintButton(TopStripGeometry::Button button);
    void simulatePress(const QRect& element);
    void simulatePress(Element element);
    void pressElement(Element element, bool isContextual);
    // The picture button an element is drawn as; none for the slider and the menu glyph.
    static std::optional<TopStripGeometry::Button> buttonOf(Element element);
    void pressSlider(int x, int sliderPosition);
    bool hits(Element element, int x, int y) const;
    bool pointsAt(const QPoint& point) const;

    SearchFieldContainer* m_search = nullptr;
    std::array<bool, 7> m_enabled {};
    std::function<void(bool)> m_guard;
    std::function<void()> m_beep;
    QColor m_themeTint;

    int m_StatusSliderValue = 0;
    bool m_StatusSliderDisabled = true;
    bool m_FlagState = false;
    bool m_LockState = false;
    bool m_ToDoState = false;
    bool m_ContextualClick = false;
    bool m_backDown = false;
    bool m_fwdDown = false;

    std::array<QRect, 5> m_buttonRects;
    // Set once a button has been laid out, shown or given way.
    std::array<bool, 5> m_buttonDrawn {};
    std::array<QString, PartCount> m_partNames;
};
