/*
 * Turns the remembered window place into a rectangle and back. place reads the four fields
 * leniently through field and repairs what is out of range, while isSound is the strict test and
 * changes nothing. text writes the form that both of them read.
 */
#include "core/contacts/AbWinLoc.h"

#include <QStringList>

#include <cmath>

namespace {

// Far beyond any screen, and far from overflowing when added to.
constexpr double s_limit = 1000000.0;

} // namespace

int AbWinLoc::field(const QString& text, int n)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    if (n < 1 || n > parts.size()) {
        return 0;
    }
    bool ok = false;
    const double value = parts.at(n - 1).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return 0;
    }
    // The clamp comes before the rounding, so the result fits an int however large the number is:
    // "1e12" gives 1000000, and "12.6" gives 13.
    return int(std::lround(qBound(-s_limit, value, s_limit)));
}

bool AbWinLoc::isSound(const QString& text, int largest)
{
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() != 4) {
        return false;
    }
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const int value = parts.at(i).trimmed().toInt(&ok);
        // Unlike field, toInt refuses fractions. Left and top may be negative, width and height
        // may not.
        const int least = i < 2 ? -largest : 0;
        if (!ok || value < least || value > largest) {
            return false;
        }
    }
    return true;
}

QRect AbWinLoc::place(const QString& text, const QRect& mainWindow)
{
    if (text.isEmpty()) {
        return { mainWindow.left() + 20, mainWindow.top() + 20, firstSize().width(), firstSize().height() };
    }
    int left = field(text, 1);
    int top = field(text, 2);
    int width = field(text, 3);
    int height = field(text, 4);
    if (top < mainWindow.top()) {
        top = mainWindow.top() + 20;
    }
    if (left < 0) {
        left = 5;
    }
    // field gives 0 for a missing number, so "140;96" opens at the minimum size, 375 by 233.
    if (width <= 0 || width > maximumSize().width()) {
        width = minimumSize().width();
    }
    if (height <= 0 || height > maximumSize().height()) {
        height = minimumSize().height();
    }
    return { left, top, width, height };
}

QString AbWinLoc::text(const QRect& place)
{
    return QStringLiteral("%1;%2;%3;%4").arg(place.left()).arg(place.top()).arg(place.width()).arg(place.height());
}

QRect AbWinLoc::listRect(const QSize& window)
{
    return { 0, bandHeight, window.width(), qMax(0, window.height() - bandHeight) };
}
