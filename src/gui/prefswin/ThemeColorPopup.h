#pragma once

#include <QObject>
#include <QPointer>

class ColorPickerWindow;
class ThemeSwatch;
class QWidget;
struct AppSettings;

// The colour pop-up of a Themes page swatch: the theme's twelve colours,
// a separator and "Other...", opened at the swatch's top and mid-width over
// the window. When it closes, its colour (the swatch's own when nothing was
// taken) goes into the current theme and `applied` follows, so the page
// repaints the swatch and refills its samples.
class ThemeColorPopup : public QObject
{
    Q_OBJECT

public:
    ThemeColorPopup(AppSettings& settings, QWidget* window);

    // Kind 1 is the theme pop-up; any other does nothing. Returns at once:
    // the pop-up is modal to the application and writes back as it closes.
    void ColorPopup(int kind, ThemeSwatch* swatch);
    // The pop-up while it is open.
    ColorPickerWindow* picker() const;

Q_SIGNALS:
    void applied(ThemeSwatch* swatch);

private:
    void writeBack(ThemeSwatch* swatch, const QColor& colour);

    AppSettings& m_settings;
    QWidget* m_window;
    QPointer<ColorPickerWindow> m_picker;
};
