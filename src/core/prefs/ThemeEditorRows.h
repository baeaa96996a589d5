#pragma once

#include <QList>
#include <QString>

// The Themes page's editing rows: the twelve colour swatches with their
// labels and the colour pop-up's row names, and the five stripe boxes, each
// tied to the theme property it shows. The swatch order is also the order of
// the pop-up's rows and of the name lookup.
namespace ThemeEditorRows {

struct Swatch
{
    const char* name; // the swatch control
    const char* property; // the WindowThemeObject colour it shows
    const char* popUpRow; // its row in the colour pop-up
    const char* label; // the label control
    const char* labelText;
    int left;
    int top;
    int labelLeft;
    int labelWidth;
};

struct Stripe
{
    const char* name; // the check box
    const char* property; // the WindowThemeObject flag it shows
    const char* list; // the list it stripes, as its sample is named
    int left;
    int top;
};

// A list sample: one-column rows painted in a list colour of the theme.
struct Sample
{
    const char* name;
    const char* colourProperty;
    const char* stripeProperty;
    const char* rowText;
    int rows;
    int selectedRow; // after a refill; -1 for none
    int left;
    int top;
    int width;
    int height;
    bool border;
};

constexpr int SwatchWidth = 55;
constexpr int SwatchHeight = 22;

const QList<Swatch>& swatches();
const QList<Stripe>& stripes();
// In the order a refill empties and fills them.
const QList<Sample>& samples();
// The swatch of that control name; nullptr for none.
const Swatch* swatchNamed(const QString& name);
// The pop-up's rows: the twelve colours, a separator and "Other...".
QString popUpMenuItems();

} // namespace ThemeEditorRows
