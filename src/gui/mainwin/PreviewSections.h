#pragma once

#include "core/preview/PreviewSectionLayout.h"

#include <QObject>
#include <QRect>

#include <functional>
#include <optional>

class App;
class ControlEventFilter;
class QToolButton;
struct MainWindowControls;

// The Attachments, Notes and To-Dos sections of the preview: their layout on
// the canvases, the triangles and labels that fold them, and the hover
// cursor of their headers. A triangle's Value is the section's state; every
// change of it, by a click, a label click or code, lays the sections out.
class PreviewSections : public QObject
{
    Q_OBJECT

public:
    PreviewSections(const MainWindowControls& controls,
                    App& app,
                    ControlEventFilter& events,
                    QObject* parent = nullptr);

    // The pane's column: Left 0, its width the Left of the splitter right of
    // the pane, its bottom the Top of the bottom bar. Until the window's
    // layout gives one, the design places of those two controls stand.
    void setPaneRect(const QRect& pane);
    QRect paneRect() const;

    // Places every control of the column; name is "Initialize", the control
    // that caused the layout, or empty for a general relayout.
    void HandlePreviewPaneControls(const QString& name, bool flag, int position);

    // Sets a triangle's Value by code; a change lays the sections out, as a click does.
    void setSectionOpen(QToolButton* triangle, bool open);

    const PreviewSectionLayout& layout() const { return m_layout; }

Q_SIGNALS:
    // Each layout request, as asked, before it is applied.
    void layoutAsked(const QString& name, bool flag, int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wireHeaders(ControlEventFilter& events);
    // A click on a triangle: its section opens or folds.
    void Disclosure_Action(QToolButton* triangle);
    // The section's state that the preferences keep, after the user's click.
    void remember(const QToolButton* triangle);
    bool labelClicked(const QPoint& windowPoint);
    PreviewSectionLayout::Frame frame() const;
    void apply();

    const MainWindowControls& m_controls;
    App& m_app;
    PreviewSectionLayout m_layout;
    std::optional<QRect> m_pane;
};
