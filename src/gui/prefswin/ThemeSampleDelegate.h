#pragma once

#include "gui/browser/ThemedRowDelegate.h"

#include <functional>

struct AppSettings;
namespace ThemeEditorRows {
struct Sample;
}

// Paints the rows of a list sample from the current theme, looked up at
// every paint: unselected rows in the list's colour, odd rows white under its
// stripe flag; the selected row in the in-focus or out-of-focus selection
// colour, or in the out-of-focus gradient while the chooser shows a theme
// named "3d"; selected rows bold.
class ThemeSampleDelegate : public ThemedRowDelegate
{
    Q_OBJECT

public:
    ThemeSampleDelegate(const ThemeEditorRows::Sample& sample,
                        const AppSettings& settings,
                        std::function<QString()> chooserText,
                        QObject* parent);

    // The background of an unselected row, or of the selected one.
    QColor rowColour(int row, bool selected, bool listHasFocus) const;
    bool paintsGradient() const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const ThemeEditorRows::Sample& m_sample;
    const AppSettings& m_settings;
    std::function<QString()> m_chooserText;
};
