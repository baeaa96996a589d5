#pragma once

#include <QString>
#include <QStringList>

struct AppSettings;
class PreviewHidingView;

// Hiding the preview pane or the details side (the browser) from the View
// menu. One side at most is hidden: hiding one first brings the other back.
// The settings say which: HiddenPreview, or HiddenDetails with the share
// NoteWidth at 1 (the layout hides the browser at exactly 1) and the earlier
// share kept in NoteWidthLast.
class PreviewHiding
{
public:
    enum class State
    {
        BothShown,
        PreviewHidden,
        DetailsHidden
    };

    static constexpr double DefaultShare = 0.4;

    PreviewHiding(AppSettings& settings, PreviewHidingView& view);

    // True hides the preview pane, false shows it.
    void HidePreview(bool hide);
    // True hides the details side, false shows it.
    void HideDetails(bool hide);

    static State state(const AppSettings& settings);
    static QString previewMenuText(bool previewHidden); // "Show Preview Pane" / "Hide Preview Pane"
    static QString detailsMenuText(bool detailsHidden); // "Show Details" / "Hide Details"
    // The preview's controls that hiding it hides, in the order they change.
    static QStringList previewControls();

    // Before the window opens: a stored share of 1 would open with the details
    // side hidden and no way back, so it opens with the default share.
    static void settleAtOpening(AppSettings& settings);

private:
    AppSettings& m_settings;
    PreviewHidingView& m_view;
};
