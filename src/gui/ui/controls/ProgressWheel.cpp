/*
 * Animates a wheel of twelve fading spokes: a timer advances the dark spoke and asks for a
 * repaint, and show and hide events start and stop it.
 */
#include "gui/ui/controls/ProgressWheel.h"

#include <QPainter>
#include <QTimer>

namespace {

constexpr int s_spokes = 12;

} // namespace

ProgressWheel::ProgressWheel(QWidget* parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    // Twelve steps of 80 ms make a turn in just under a second.
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % s_spokes;
        update();
    });
}

void ProgressWheel::showEvent(QShowEvent* event)
{
    m_timer->start();
    QWidget::showEvent(event);
}

void ProgressWheel::hideEvent(QHideEvent* event)
{
    m_timer->stop();
    QWidget::hideEvent(event);
}

void ProgressWheel::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal radius = qMin(width(), height()) / 2.0;
    g.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < s_spokes; ++i) {
        // The spoke at the current step is darkest; the ones behind it fade.
        const int age = (m_step - i + s_spokes) % s_spokes;
        QColor colour(80, 80, 80);
        // At step 2, spoke 0 has age 2 and opacity 0.86, spoke 3 age 11 and 0.23; adding s_spokes
        // keeps the remainder from going negative.
        colour.setAlphaF(1.0 - 0.07 * age);
        g.setPen(QPen(colour, qMax(1.5, radius / 4), Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
        g.rotate(360.0 / s_spokes);
    }
}
