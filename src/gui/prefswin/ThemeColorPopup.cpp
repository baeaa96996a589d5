/*
 * Lets the user change one colour of the current theme from a pop-up list. ColorPopup gathers the
 * theme's colours, opens the picker beside the pressed swatch and returns while it is still open.
 * When the picker finishes, writeBack stores its SelColor and emits applied. The swatch's object
 * name is the key that finds the theme property, both on opening and on writing back.
 */
#include "gui/prefswin/ThemeColorPopup.h"

#include "core/app/AppSettings.h"
#include "core/app/WindowThemeObject.h"
#include "core/prefs/ThemeEditorRows.h"
#include "gui/prefswin/ThemeSwatch.h"
#include "gui/ui/ScreenPlacement.h"
#include "gui/ui/dialogs/ColorPickerWindow.h"

#include <QHeaderView>
#include <QMainWindow>
#include <QStringList>
#include <QTableWidget>

ThemeColorPopup::ThemeColorPopup(AppSettings& settings, QWidget* window)
    : QObject(window)
    , m_settings(settings)
    , m_window(window)
{
}

ColorPickerWindow* ThemeColorPopup::picker() const
{
    return m_picker.data();
}

void ThemeColorPopup::ColorPopup(int kind, ThemeSwatch* swatch)
{
    const WindowThemeObject* theme = WindowThemeObject::GetTheme(std::as_const(m_settings), QString());
    const ThemeEditorRows::Swatch* row = swatch ? ThemeEditorRows::swatchNamed(swatch->objectName()) : nullptr;
    // An open picker also ends the call here, so there is one pop-up at a time; m_picker turns
    // null by itself once the closed picker is deleted.
    if (kind != 1 || !theme || !row || m_picker) {
        return;
    }
    QStringList colours;
    for (const ThemeEditorRows::Swatch& each : ThemeEditorRows::swatches()) {
        colours << ColorPickerWindow::ColorToString(theme->property(QLatin1String(each.property)).value<QColor>());
    }
    const QColor current = theme->property(QLatin1String(row->property)).value<QColor>();
    // The doubled comma leaves an empty entry after the theme's colours, where the rows have their
    // separator; the swatch's own colour comes last.
    const QString hexColors
        = colours.join(QLatin1Char(',')) + QStringLiteral(",,") + ColorPickerWindow::ColorToString(current);

    auto* picker = new ColorPickerWindow(m_window);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setWindowModality(Qt::ApplicationModal);
    picker->setRows(ThemeEditorRows::popUpMenuItems(), hexColors);
    picker->SelColor = current;
    QTableWidget* list = picker->PopupListBox();
    // Fits the window to its rows: 14 rows of 20 pixels, for example, give a height of 290.
    const int height = list->verticalHeader()->defaultSectionSize() * list->rowCount() + 10;
    // Window coordinates are the content's, below any menu bar.
    const QWidget* content = swatch->window();
    if (const auto* main = qobject_cast<const QMainWindow*>(content); main && main->centralWidget()) {
        content = main->centralWidget();
    }
    // A swatch 40 wide at 100, 60 in the content gives the point 120, 60, which is then turned
    // into screen coordinates.
    const QPoint inWindow = swatch->mapTo(content, QPoint(0, 0));
    const QPoint corner = content->mapToGlobal(inWindow + QPoint(swatch->width() / 2, 0));
    picker->resize(picker->width(), height);
    // A swatch low on the page would put the list past the screen's edge: it moves up, or shrinks, to stay whole.
    const QMargins frame = ScreenPlacement::frameOf(picker);
    ScreenPlacement::place(picker, corner - QPoint(frame.left(), frame.top()));
    m_picker = picker;
    // The swatch may be destroyed while the picker is open; the guarded pointer then turns null
    // and nothing is written back.
    QPointer<ThemeSwatch> pressed(swatch);
    connect(picker, &QDialog::finished, this, [this, picker, pressed] {
        if (pressed) {
            writeBack(pressed, picker->SelColor);
        }
    });
    picker->open();
}

void ThemeColorPopup::writeBack(ThemeSwatch* swatch, const QColor& colour)
{
    const ThemeEditorRows::Swatch* row = ThemeEditorRows::swatchNamed(swatch->objectName());
    if (!row) {
        return;
    }
    // Stored before the signal goes out, so a receiver that repaints already reads the new colour.
    WindowThemeObject::SetProperty(m_settings, QLatin1String(row->property), colour, QString());
    Q_EMIT applied(swatch);
}
