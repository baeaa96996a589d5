#pragma once

#include "core/preview/PreviewEditGuard.h"

class App;
class ControlEventFilter;
class MainWindow;
struct ShownNoteState;
struct MainWindowControls;

// The preview's header and its edit guard: the category and title fields, the
// "Category:" label, the flag and lock icons, and the one decision whether
// the note text and the status buttons may be edited, with its colours.
class PreviewHeader
{
public:
    // shown: the preview's note, whose path decides whether it may be edited.
    PreviewHeader(MainWindow& window, App& app, ControlEventFilter& events, const ShownNoteState& shown);

    // Decides the edit state afresh; with skipColors false also repaints the
    // window in the current theme's colours.
    void ManagePreviewPaneAndColors(bool forceReadOnly, bool skipColors);
    // Enables or disables the header labels, the status buttons, the
    // Attachments heading and the note text together.
    void TogglePreviewPane(bool enabled);
    // Whether the shown note may be edited once the window is active: the
    // same decision without the read-only state of an inactive window, which
    // the Save command and the status buttons do not depend on.
    bool editableWhenActive() const;

    // What the window's opening does to the header fields.
    void theCategoryDisplay_Open();
    void theTitleDisplay_Open();
    void previewPanePath_Open();

private:
    void wire(ControlEventFilter& events);
    PreviewEditGuard::Conditions conditions(bool forceReadOnly) const;
    void recolour();

    MainWindow& m_window;
    const MainWindowControls& m_controls;
    App& m_app;
    const ShownNoteState& m_shown;
};
