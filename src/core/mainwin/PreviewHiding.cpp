/*
 * Switches the main window between both sides shown, preview hidden and details hidden, by writing
 * the settings and then having the view run its layout from them. HidePreview and HideDetails call
 * each other to bring the other side back, and the chain ends because HideDetails(false) calls
 * neither. The settings are the state both share, so a share or flag the layout depends on has to
 * be written before it runs.
 */
#include "core/mainwin/PreviewHiding.h"

#include "core/app/AppSettings.h"
#include "core/mainwin/PaneLayout.h"
#include "core/mainwin/PreviewHidingView.h"

#include <cmath>

namespace {

const QString kPreviewItem = QStringLiteral("ViewHidePreview");
const QString kDetailsItem = QStringLiteral("ViewHideDetails");
const QString kLeftSplitter = QStringLiteral("LeftThumbCanvas");

// Both ends are excluded: a share of 1 would leave the browser hidden just when it is asked to
// show.
bool usableShare(double share)
{
    return std::isfinite(share) && share > 0.0 && share < 1.0;
}

} // namespace

PreviewHiding::PreviewHiding(AppSettings& settings, PreviewHidingView& view)
    : m_settings(settings)
    , m_view(view)
{
}

void PreviewHiding::HidePreview(bool hide)
{
    // Done for both values of hide, and before anything else, so that the share is back below 1
    // when the layouts at the end run.
    if (m_settings.HiddenDetails) {
        HideDetails(false);
    }
    m_view.setMenuItemText(kPreviewItem, previewMenuText(hide));
    m_settings.HiddenPreview = hide;
    for (const QString& name : previewControls()) {
        m_view.setControlVisible(name, !hide);
    }
    if (hide) {
        m_view.setControlLeft(QStringLiteral("DetailsTable"), 0);
    }
    m_view.setControlVisible(QStringLiteral("BackBoxForMac"), !hide);
    if (!hide) {
        // The browser keeps its 500 pixels right of the "Other" button.
        const QRect other = m_view.controlGeometry(QStringLiteral("theStatus2"));
        // Left plus width, because QRect::right() is one less than that.
        const int otherRight = other.left() + other.width();
        // With otherRight at 350 the window needs 850: at 800 wide the splitter goes to 350 and
        // the window grows to 850, at 850 or more both stay.
        if (m_view.windowWidth() < otherRight + PaneLayout::BrowserMinimum) {
            m_view.setControlLeft(kLeftSplitter, otherRight);
            m_view.setWindowWidth(otherRight + PaneLayout::BrowserMinimum);
        }
    }
    m_view.ResizeWindowItems(PaneLayout::FullLayout);
    m_view.ResizeWindowItems(PaneLayout::DragLayout);
    if (!hide) {
        m_view.reshowCurrentNote();
    }
}

void PreviewHiding::HideDetails(bool hide)
{
    if (hide) {
        if (m_settings.HiddenPreview) {
            HidePreview(false);
        }
        // Hiding twice must not record the hidden share as the one to return to.
        if (m_settings.NoteWidth != 1.0) {
            // A share of 0.35 is kept here on the first hide; a second hide finds 1.0 and leaves
            // the 0.35 alone.
            m_settings.NoteWidthLast = m_settings.NoteWidth;
        }
        m_settings.NoteWidth = 1.0;
        m_view.setControlVisible(kLeftSplitter, false);
        m_view.ResizeWindowItems(PaneLayout::FullLayout);
        m_view.setMenuItemText(kDetailsItem, detailsMenuText(true));
        m_settings.HiddenDetails = true;
        return;
    }
    // A share other than 1 stays, so showing a side that is already shown does not move the
    // border. From 1, a kept 0.35 comes back, while a kept 0, 1 or NaN gives 0.4.
    if (m_settings.NoteWidth == 1.0) {
        m_settings.NoteWidth = usableShare(m_settings.NoteWidthLast) ? m_settings.NoteWidthLast : DefaultShare;
    }
    m_view.ResizeWindowItems(PaneLayout::FullLayout);
    m_view.setMenuItemText(kDetailsItem, detailsMenuText(false));
    m_settings.HiddenDetails = false;
    // When HidePreview(true) made this call, its own loop hides the splitter again, as the first
    // of previewControls().
    m_view.setControlVisible(kLeftSplitter, true);
}

PreviewHiding::State PreviewHiding::state(const AppSettings& settings)
{
    // HiddenPreview is asked first, so it wins if both flags are set.
    if (settings.HiddenPreview) {
        return State::PreviewHidden;
    }
    return settings.HiddenDetails ? State::DetailsHidden : State::BothShown;
}

// The menu table's own texts, untranslated like it.
QString PreviewHiding::previewMenuText(bool previewHidden)
{
    // The text names what the next click does, not the present state.
    return previewHidden ? QStringLiteral("Show Preview Pane") : QStringLiteral("Hide Preview Pane");
}

QString PreviewHiding::detailsMenuText(bool detailsHidden)
{
    return detailsHidden ? QStringLiteral("Show Details") : QStringLiteral("Hide Details");
}

QStringList PreviewHiding::previewControls()
{
    return { kLeftSplitter,
             QStringLiteral("theEncryptedCanvas"),
             QStringLiteral("theFlaggedCanvas"),
             QStringLiteral("StaticText1"),
             QStringLiteral("theCategoryDisplay"),
             QStringLiteral("StaticText2"),
             QStringLiteral("theTitleDisplay"),
             QStringLiteral("theCreatedDisplay"),
             QStringLiteral("theCreatedLabel"),
             QStringLiteral("StaticText3"),
             QStringLiteral("theStatus0"),
             QStringLiteral("theStatus1"),
             QStringLiteral("theStatus2"),
             QStringLiteral("AttCanvas"),
             QStringLiteral("NotesCanvas"),
             QStringLiteral("TodoCanvas") };
}

void PreviewHiding::settleAtOpening(AppSettings& settings)
{
    if (settings.NoteWidth == 1.0) {
        settings.NoteWidth = DefaultShare;
    }
    // Cleared whatever the share was; HiddenPreview stays as stored.
    settings.HiddenDetails = false;
}
