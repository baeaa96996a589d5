/*
 * Draws the rows of a sample list in the current theme's colours. For each row, paint settles the
 * selection, focus and gradient state, has rowColour choose the plain colour, and hands the fill
 * and then the content to the base class.
 */
#include "gui/prefswin/ThemeSampleDelegate.h"

#include "core/app/AppSettings.h"
#include "core/app/WindowThemeObject.h"
#include "core/prefs/ThemeEditorRows.h"

#include <QAbstractItemView>
#include <QPainter>

// Keeps the sample and the settings by reference, so both must outlive the delegate; a temporary
// sample must not be passed.
ThemeSampleDelegate::ThemeSampleDelegate(const ThemeEditorRows::Sample& sample,
                                         const AppSettings& settings,
                                         std::function<QString()> chooserText,
                                         QObject* parent)
    : ThemedRowDelegate(parent)
    , m_sample(sample)
    , m_settings(settings)
    , m_chooserText(std::move(chooserText))
{
}

bool ThemeSampleDelegate::paintsGradient() const
{
    // An empty chooserText is allowed and means no gradient. Case is ignored, so "3D" counts as
    // well.
    return m_chooserText && m_chooserText().toLower() == QLatin1String("3d");
}

QColor ThemeSampleDelegate::rowColour(int row, bool selected, bool listHasFocus) const
{
    const WindowThemeObject& theme = currentTheme(&m_settings);
    // Selection is tested before the stripes, so a selected odd row still gets the selection
    // colour. Rows count from 0: rows 1, 3 and 5 are the white ones.
    if (selected) {
        return listHasFocus ? theme.WindowHiliteColorInFocus : theme.WindowHiliteColorNotInFocus;
    }
    if (row % 2 != 0 && theme.property(QLatin1String(m_sample.stripeProperty)).toBool()) {
        return Qt::white;
    }
    return theme.property(QLatin1String(m_sample.colourProperty)).value<QColor>();
}

void ThemeSampleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const bool focused = option.widget && option.widget->hasFocus();
    // The main window's gradient judges focus by the main window's own
    // controls, none of which is a sample: always its out-of-focus colours.
    const bool gradient = selected && paintsGradient();
    painter->save();
    paintFill(painter, option.rect, rowColour(index.row(), selected, focused), gradient, false);
    painter->restore();
    // White text goes with the gradient alone; a selected row in a plain selection colour keeps
    // black.
    paintContent(painter, option, index, gradient ? QColor(Qt::white) : QColor(Qt::black), selected);
}
