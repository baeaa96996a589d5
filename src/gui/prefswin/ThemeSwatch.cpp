/*
 * Shows one theme colour as a small button and reports presses on it. The object name given at
 * construction is the key to the colour, so renaming the widget changes what it shows, and an
 * unknown name shows white.
 */
#include "gui/prefswin/ThemeSwatch.h"

#include "core/app/AppSettings.h"
#include "core/app/WindowThemeObject.h"
#include "core/prefs/ThemeEditorRows.h"

#include <QMouseEvent>
#include <QPainter>

ThemeSwatch::ThemeSwatch(const char* name, const AppSettings& settings, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
{
    setObjectName(QLatin1String(name));
    setFocusPolicy(Qt::NoFocus);
}

QColor ThemeSwatch::colour() const
{
    const ThemeEditorRows::Swatch* swatch = ThemeEditorRows::swatchNamed(objectName());
    const WindowThemeObject* theme = WindowThemeObject::GetTheme(m_settings, QString());
    if (!swatch || !theme) {
        return Qt::white;
    }
    return theme->property(QLatin1String(swatch->property)).value<QColor>();
}

void ThemeSwatch::ColorButtonPaintEvent(QPainter& g, const QSize& size, const QColor& colour)
{
    const int w = size.width();
    const int h = size.height();
    if (w <= 0 || h <= 0) {
        return;
    }
    // A height of 20 gives a step of 2: row 1 has shade 255 and row 19 has 219. Above 45 the step
    // is 0, which would never end the loop, so the ramp is skipped.
    const int step = 45 / h;
    if (step > 0) {
        int y = 0;
        for (int shade = 255; shade >= 210; shade -= step) {
            ++y;
            g.fillRect(0, y, w, 1, QColor(shade, shade, shade));
            if (y >= h) {
                break;
            }
        }
    }
    g.setBrush(Qt::NoBrush);
    g.setPen(QColor(230, 230, 230));
    g.drawRect(0, 0, w - 1, h - 1);
    if (w > 16 && h > 8) {
        g.fillRect(8, 4, w - 16, h - 8, colour);
        g.setPen(QColor(60, 60, 60));
        // An outline drawn by drawRect is one pixel larger than its given size, so 17 and 9 put it
        // on the edge of the filled area.
        g.drawRect(8, 4, w - 17, h - 9);
    }
}

void ThemeSwatch::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter g(this);
    ColorButtonPaintEvent(g, size(), colour());
}

void ThemeSwatch::mousePressEvent(QMouseEvent* event)
{
    // A disabled swatch gets no presses from the toolkit.
    event->accept();
    Q_EMIT pressed(this);
}
