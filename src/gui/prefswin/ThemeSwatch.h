#pragma once

#include <QWidget>

class QPainter;
struct AppSettings;

// One colour swatch of the Themes page: a small button face showing one
// colour of the current theme, looked up by the swatch's name at every paint
// so it never shows a stale colour. A press asks for the colour pop-up.
class ThemeSwatch : public QWidget
{
    Q_OBJECT

public:
    ThemeSwatch(const char* name, const AppSettings& settings, QWidget* parent);

    // The current theme's colour of this swatch.
    QColor colour() const;
    // The face: a grey ramp from white down by 45 / height a row (none above
    // 45 pixels), a grey-230 frame, and the colour inset 8 and 4 pixels,
    // framed in grey 60.
    static void ColorButtonPaintEvent(QPainter& g, const QSize& size, const QColor& colour);

Q_SIGNALS:
    void pressed(ThemeSwatch* swatch);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const AppSettings& m_settings;
};
