/*
 * Lets the user choose, create, delete and edit window themes, with samples that show the current
 * one. The constructor only builds the controls; ThemeName_Open later fills the chooser, and its
 * selection runs ThemeName_Change, the path a user's choice takes too. That handler updates
 * m_settings.WindowTheme, then refreshes the editor, the chooser, the samples, the window height
 * and the host in turn. The methods share no cached theme: each asks GetTheme for the current one
 * with an empty name. m_samples and m_stripes run parallel to the ThemeEditorRows tables and are
 * matched by index.
 */
#include "gui/prefswin/PrefsThemesPage.h"

#include "core/app/AppSettings.h"
#include "core/app/DialogSeam.h"
#include "core/app/WindowThemeObject.h"
#include "core/prefs/ThemeEditorRows.h"
#include "gui/prefswin/PrefsControls.h"
#include "gui/prefswin/PrefsWindowHost.h"
#include "gui/prefswin/ThemeColorPopup.h"
#include "gui/prefswin/ThemeSampleCanvas.h"
#include "gui/prefswin/ThemeSampleDelegate.h"
#include "gui/prefswin/ThemeSwatch.h"
#include "gui/ui/resources/InterfacePictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

using namespace PrefsControls;
using Row = ThemeChooserRows::Row;
using RowKind = ThemeChooserRows::Kind;

namespace {

// The theme that becomes current after a deletion, a failed duplication or "Set Defaults".
const QString s_standard = QStringLiteral("Built-in Standard");

// A label runs up to its swatch and no further; a caption the room still
// cannot hold, in this font or language, takes a smaller size, never cut.
void fitBeforeSwatch(QLabel* caption, int room)
{
    QFont font = caption->font();
    // Takes off one pixel per pass until the text fits or the size reaches 9. It needs a font
    // sized in pixels: pixelSize() is -1 for one sized in points, and the loop would not run.
    while (QFontMetrics(font).horizontalAdvance(caption->text()) > room && font.pixelSize() > 9) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    caption->setFont(font);
    const int needed = QFontMetrics(font).horizontalAdvance(caption->text());
    // Widens the label to its text plus one pixel, up to the room, and never narrows it. With
    // width 60 and room 80, a text of 70 gives 71 and one of 90 gives 80; with room 50 the width
    // stays 60. The inner max keeps the upper bound from falling below the lower, which std::clamp
    // requires.
    caption->resize(std::clamp(needed + 1, caption->width(), std::max(caption->width(), room)), caption->height());
}

} // namespace

PrefsThemesPage::PrefsThemesPage(QWidget* page, AppSettings& settings, DialogSeam& dialogs, PrefsWindowHost& host)
    : QObject(page)
    , m_settings(settings)
    , m_dialogs(dialogs)
    , m_host(host)
{
    // The order matters: the samples capture m_theme, which the chooser creates, and ticking a
    // stripe box in buildEditor can run FillThemeTables, which indexes m_samples.
    buildChooser(page);
    buildSamples(page);
    buildEditor(page);
    m_popup = new ThemeColorPopup(settings, page);
    connect(m_popup, &ThemeColorPopup::applied, this, &PrefsThemesPage::swatchPicked);
    marker(page, "ThemesBottom", QStringLiteral("ThemesBottom"), 4, 589, 596);
}

void PrefsThemesPage::buildChooser(QWidget* page)
{
    label(page, "StaticText15", tr("Window Themes"), 20, 41, 193, 20, true);
    label(page, "StaticText14", tr("Theme Name"), 33, 70, 95, 20);
    m_theme = popUp(page, "ThemeName", 140, 69, 279);
    connect(m_theme, &QComboBox::currentIndexChanged, this, &PrefsThemesPage::ThemeName_Change);
    m_defaults = button(page, "PushButton6", tr("Set Defaults"), 238, 371, 119);
    connect(m_defaults, &QPushButton::clicked, this, &PrefsThemesPage::PushButton6_Action);
}

void PrefsThemesPage::buildSamples(QWidget* page)
{
    auto* strip = new QLabel(page);
    strip->setObjectName(QStringLiteral("Canvas1"));
    strip->setPixmap(InterfacePictures::prefs_top_bar());
    place(strip, 200, 104, 372, 40);
    // Captures the combo box pointer, so a delegate gets the text shown at the time it asks, not
    // the text at build time.
    const auto chooserText = [theme = m_theme] { return theme->currentText(); };
    for (const ThemeEditorRows::Sample& sample : ThemeEditorRows::samples()) {
        auto* list = new QListWidget(page);
        list->setObjectName(QLatin1String(sample.name));
        list->setAccessibleName(tr("%1 sample").arg(tr(sample.rowText)));
        QFont font = list->font();
        font.setPixelSize(9);
        list->setFont(font);
        list->setFrameShape(sample.border ? QFrame::StyledPanel : QFrame::NoFrame);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setAttribute(Qt::WA_MacShowFocusRect, false);
        list->setItemDelegate(new ThemeSampleDelegate(sample, m_settings, chooserText, list));
        place(list, sample.left, sample.top, sample.width, sample.height);
        m_samples.append(list);
    }
    const struct
    {
        ThemeSampleCanvas::Kind kind;
        int top;
        int height;
    } canvases[] = {
        { ThemeSampleCanvas::Kind::Backdrop, 104, 56 },
        { ThemeSampleCanvas::Kind::NoteField, 213, 48 },
        { ThemeSampleCanvas::Kind::ToDoString, 315, 48 },
    };
    for (const auto& canvas : canvases) {
        auto* sample = new ThemeSampleCanvas(canvas.kind, m_settings, page);
        place(sample, 31, canvas.top, 167, canvas.height);
        m_canvases.append(sample);
    }
}

void PrefsThemesPage::buildEditor(QWidget* page)
{
    for (const ThemeEditorRows::Swatch& row : ThemeEditorRows::swatches()) {
        auto* swatch = new ThemeSwatch(row.name, m_settings, page);
        swatch->setAccessibleName(tr(row.popUpRow));
        place(swatch, row.left, row.top, ThemeEditorRows::SwatchWidth, ThemeEditorRows::SwatchHeight);
        // m_popup is read when the swatch is pressed, so it may still be null here; the
        // constructor creates it after this method returns.
        connect(swatch, &ThemeSwatch::pressed, this, [this](ThemeSwatch* pressed) { m_popup->ColorPopup(1, pressed); });
        m_swatches.append(swatch);
        QLabel* caption
            = label(page, row.label, tr(row.labelText), row.labelLeft, row.top, row.labelWidth, 20, false, 12);
        // The room ends two pixels short of the swatch: a label at 20 with its swatch at 120 gets
        // 98.
        fitBeforeSwatch(caption, row.left - row.labelLeft - 2);
        m_labels.append(caption);
    }
    const WindowThemeObject* current = WindowThemeObject::GetTheme(std::as_const(m_settings), QString());
    for (const ThemeEditorRows::Stripe& stripe : ThemeEditorRows::stripes()) {
        QCheckBox* box = checkBox(page, stripe.name, tr("Use White Stripes"), stripe.left, stripe.top, 113);
        // Five boxes read alike: each is named for the list it stripes.
        box->setAccessibleName(tr("Use White Stripes in the %1").arg(tr(stripe.list)));
        QFont font = box->font();
        font.setPixelSize(10);
        box->setFont(font);
        // Stays off until SetTheme or the box's own handler finds that the current theme is the
        // user's own.
        box->setEnabled(false);
        // The handler keeps a reference to the table entry, so the list behind stripes() must
        // outlive the boxes.
        connect(box, &QCheckBox::toggled, this, [this, box, &stripe] { stripeBox_Action(box, stripe); });
        // The open step: each box starts from the current theme's flag.
        if (current) {
            // The signal is already connected, so a flag that is set runs stripeBox_Action right
            // here, during construction.
            box->setChecked(current->property(QLatin1String(stripe.property)).toBool());
        }
        m_stripes.append(box);
    }
}

// Gathers what SetTheme switches on and off together: swatches, stripe boxes and swatch captions.
// The chooser and "Set Defaults" are left out, so they stay usable under a built-in theme.
QList<QWidget*> PrefsThemesPage::editingControls() const
{
    QList<QWidget*> controls;
    for (QWidget* w : m_swatches) {
        controls.append(w);
    }
    for (QWidget* w : m_stripes) {
        controls.append(w);
    }
    for (QWidget* w : m_labels) {
        controls.append(w);
    }
    return controls;
}

bool PrefsThemesPage::hidesColourRows() const
{
    // Reads the chooser's text, not the stored setting, so the answer is right only once the
    // chooser shows the current theme again.
    return WindowThemeObject::DefaultThemeNames().contains(m_theme->currentText(), Qt::CaseInsensitive);
}

void PrefsThemesPage::ThemeName_Open()
{
    int current = 0;
    const QList<Row> rows = ThemeChooserRows::openingRows(m_settings, &current);
    {
        const QSignalBlocker quiet(m_theme);
        showRows(rows);
        // Adding the first row to an empty combo box selects it. Without this reset, choosing row
        // 0 below would be no change and ThemeName_Change would not run.
        m_theme->setCurrentIndex(-1);
    }
    // A selection from here runs the change, which completes the menu.
    m_theme->setCurrentIndex(current);
}

void PrefsThemesPage::ThemeName_Change(int row)
{
    // A combo box reports -1 when it has no current row, and there is nothing to act on then.
    if (row < 0) {
        return;
    }
    // The row's stored kind decides, not its text, so a theme whose name matches a command's
    // wording is still handled as a theme.
    switch (RowKind(m_theme->itemData(row, KindRole).toInt())) {
    case RowKind::DeleteTheme:
        // Only a user theme offers the command; the row's own text is never a name.
        if (const WindowThemeObject* current = WindowThemeObject::GetTheme(std::as_const(m_settings), QString());
            current && !current->isBuiltIn()) {
            WindowThemeObject::DeleteTheme(m_settings, current->Name);
        }
        m_settings.WindowTheme = s_standard;
        break;
    case RowKind::CreateNew:
        if (const std::optional<QString> name = askNewThemeName()) {
            // The new theme becomes current under the name just entered. Cancelling the prompt
            // skips this and keeps the current theme.
            m_settings.WindowTheme = WindowThemeObject::DuplicateTheme(m_settings, *name) ? *name : s_standard;
        }
        break;
    case RowKind::Theme:
        m_settings.WindowTheme = m_theme->itemData(row, NameRole).toString();
        break;
    case RowKind::Separator:
        // Changes no setting; the steps below put the selection back on the current theme, as they
        // do after a cancelled prompt.
        break;
    }
    // Fetched again because the cases above may have deleted or replaced the theme that was
    // current.
    const WindowThemeObject* current = WindowThemeObject::GetTheme(std::as_const(m_settings), QString());
    SetTheme(current ? current->Name : QString(), true);
    completeChooser();
    repaintSamplesAndSwatches();
    // Has to follow completeChooser: the height depends on hidesColourRows, which reads the
    // chooser's text, and until then that may be a command row.
    Q_EMIT heightChanged();
    m_host.ManagePreviewPaneAndColors();
}

std::optional<QString> PrefsThemesPage::askNewThemeName()
{
    TextRequest request;
    request.label = ThemeChooserRows::namePrompt();
    // Asks until the name is accepted or the user cancels; cancelling returns an empty optional.
    // After a first refusal the prompt changes to the retry wording.
    for (;;) {
        const std::optional<QString> name = m_dialogs.promptText(request);
        if (!name || ThemeChooserRows::acceptsNewName(m_settings, *name)) {
            return name;
        }
        request.label = ThemeChooserRows::nameRetryPrompt();
    }
}

void PrefsThemesPage::completeChooser()
{
    // This runs inside ThemeName_Change. Unblocked, refilling and selecting would call that
    // handler again, which would come back here.
    const QSignalBlocker quiet(m_theme);
    // The new rows are worked out from those now in the combo box, so they must be read before
    // showRows clears it.
    const QList<Row> rows = ThemeChooserRows::completedRows(m_settings, shownRows());
    showRows(rows);
    m_theme->setCurrentIndex(ThemeChooserRows::currentThemeRow(m_settings, rows));
}

// The inverse of showRows: rebuilds the row list from the two data roles stored on each item.
QList<Row> PrefsThemesPage::shownRows() const
{
    QList<Row> rows;
    for (int i = 0; i < m_theme->count(); ++i) {
        rows.append({ RowKind(m_theme->itemData(i, KindRole).toInt()), m_theme->itemData(i, NameRole).toString() });
    }
    return rows;
}

void PrefsThemesPage::showRows(const QList<Row>& rows)
{
    // Callers must block the combo box's signals first, since clearing it and adding the first row
    // both change the current index.
    m_theme->clear();
    for (const Row& row : rows) {
        // Taken before the insertion, so it is the index of the new row whether that is a
        // separator or an item.
        const int at = m_theme->count();
        if (row.kind == RowKind::Separator) {
            m_theme->insertSeparator(at);
        } else {
            m_theme->addItem(row.text);
        }
        // Separators get their kind too, so that shownRows can tell them from themes.
        m_theme->setItemData(at, int(row.kind), KindRole);
        m_theme->setItemData(at, row.text, NameRole);
    }
}

void PrefsThemesPage::PushButton6_Action()
{
    m_settings.WindowTheme = s_standard;
    // Moving to row 0 runs ThemeName_Change, which refreshes the page; if row 0 is already
    // current, no signal comes.
    m_theme->setCurrentIndex(0);
}

void PrefsThemesPage::SetTheme(const QString& themeName, bool refill)
{
    Q_UNUSED(themeName); // the current theme is shown, whatever the caller names
    const WindowThemeObject* theme = WindowThemeObject::GetTheme(std::as_const(m_settings), QString());
    if (!theme) {
        return;
    }
    const QList<ThemeEditorRows::Stripe>& stripes = ThemeEditorRows::stripes();
    for (qsizetype i = 0; i < stripes.size(); ++i) {
        // The box's own handler runs when its value changes.
        m_stripes.at(i)->setChecked(theme->property(QLatin1String(stripes.at(i).property)).toBool());
    }
    m_canvases.first()->update();
    // Worked out and applied after the stripe boxes are set, because their handler enables or
    // disables a box by itself and this result has to be the last word.
    const bool editable = !WindowThemeObject::DefaultThemeNames().contains(theme->Name, Qt::CaseInsensitive);
    for (QWidget* control : editingControls()) {
        control->setEnabled(editable);
    }
    if (refill) {
        FillThemeTables();
    }
}

void PrefsThemesPage::FillThemeTables()
{
    const QList<ThemeEditorRows::Sample>& samples = ThemeEditorRows::samples();
    for (QListWidget* list : m_samples) {
        list->clear();
    }
    // Table entry i describes list i. An entry with 3 rows and selectedRow 1 gives three items
    // with the same text, the second one current; a negative selectedRow leaves the selection
    // alone.
    for (qsizetype i = 0; i < samples.size(); ++i) {
        QListWidget* list = m_samples.at(i);
        for (int row = 0; row < samples.at(i).rows; ++row) {
            list->addItem(tr(samples.at(i).rowText));
        }
        if (samples.at(i).selectedRow >= 0) {
            list->setCurrentRow(samples.at(i).selectedRow);
        }
    }
}

void PrefsThemesPage::stripeBox_Action(QCheckBox* box, const ThemeEditorRows::Stripe& stripe)
{
    const QString property = QLatin1String(stripe.property);
    const WindowThemeObject* theme = WindowThemeObject::GetTheme(std::as_const(m_settings), QString());
    if (!theme) {
        return;
    }
    if (WindowThemeObject::GetThemeNames(m_settings, -1).contains(theme->Name, Qt::CaseInsensitive)) {
        // A built-in theme keeps its flags: the box takes its value back.
        box->setEnabled(false);
        // Restoring the value emits toggled and enters this handler once more. That inner call
        // finds box and theme equal, so setChecked changes nothing and the recursion ends.
        box->setChecked(theme->property(property).toBool());
    } else {
        box->setEnabled(true);
    }
    // Reads the box again instead of the toggled value, so for a built-in theme it writes back the
    // flag just restored.
    WindowThemeObject::SetProperty(m_settings, property, box->isChecked(), QString());
    FillThemeTables();
}

void PrefsThemesPage::swatchPicked(ThemeSwatch* swatch)
{
    swatch->repaint();
    FillThemeTables();
    // The field samples show the picked colour too, so none shows a stale one.
    for (ThemeSampleCanvas* canvas : m_canvases) {
        canvas->update();
    }
}

void PrefsThemesPage::repaintSamplesAndSwatches()
{
    for (ThemeSwatch* swatch : m_swatches) {
        swatch->update();
    }
    for (ThemeSampleCanvas* canvas : m_canvases) {
        canvas->update();
    }
    for (QListWidget* list : m_samples) {
        // The rows are painted on the list's viewport, so updating the list widget itself would
        // not redraw them.
        list->viewport()->update();
    }
}
