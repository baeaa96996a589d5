/*
 * Holds the tables and list operations behind the colour themes. Two slot tables tie property
 * names to struct members; property() and setPropertyValue() work through them, and the built-in
 * themes are filled by the same route from a table of text values. Finding a theme goes through
 * themeIndex(), which turns an empty name into the current one and falls back to the last entry.
 * The list belongs to the AppSettings passed in, so returned pointers reach into it and must not
 * be kept across an append or removal.
 */
#include "core/app/WindowThemeObject.h"

#include "core/app/AppSettings.h"
#include "core/text/TextConversions.h"

#include <array>

namespace {

// Ties a property's name to a pointer to member, so one loop can serve every colour. A colour
// without an entry in kColours cannot be reached by name: setPropertyValue() returns false for it
// and the member keeps its default.
struct ColourSlot
{
    const char* name;
    QColor WindowThemeObject::*member;
};

struct FlagSlot
{
    const char* name;
    bool WindowThemeObject::*member;
};

// clang-format off
const std::array<ColourSlot, 12> kColours = {{
    {"AttTableBackColor", &WindowThemeObject::AttTableBackColor},
    {"CategoryTableBackColor", &WindowThemeObject::CategoryTableBackColor},
    {"DetailsTableBackColor", &WindowThemeObject::DetailsTableBackColor},
    {"TitleTableBackColor", &WindowThemeObject::TitleTableBackColor},
    {"ToDoTableBackColor", &WindowThemeObject::ToDoTableBackColor},
    {"FlagColor", &WindowThemeObject::FlagColor},
    {"NoteFieldBackColor", &WindowThemeObject::NoteFieldBackColor},
    {"SearchHiliteColor", &WindowThemeObject::SearchHiliteColor},
    {"ToDoStringBackColor", &WindowThemeObject::ToDoStringBackColor},
    {"WindowBackColor", &WindowThemeObject::WindowBackColor},
    {"WindowHiliteColorInFocus", &WindowThemeObject::WindowHiliteColorInFocus},
    {"WindowHiliteColorNotInFocus", &WindowThemeObject::WindowHiliteColorNotInFocus},
}};

// Flags have a table of their own because their members are bool. Both accessors search it before
// kColours, so a name present in both would be handled as a flag.
const std::array<FlagSlot, 5> kFlags = {{
    {"AttAltBackColor", &WindowThemeObject::AttAltBackColor},
    {"CategoryAltBackColor", &WindowThemeObject::CategoryAltBackColor},
    {"DetailsAltBackColor", &WindowThemeObject::DetailsAltBackColor},
    {"TitleAltBackColor", &WindowThemeObject::TitleAltBackColor},
    {"ToDoAltBackColor", &WindowThemeObject::ToDoAltBackColor},
}};

// The order in which the preferences file writes a stored theme's values.
const std::array<const char*, 17> kStoredOrder = {
    "AttAltBackColor", "AttTableBackColor", "CategoryAltBackColor", "CategoryTableBackColor",
    "DetailsAltBackColor", "DetailsTableBackColor", "TitleAltBackColor", "TitleTableBackColor",
    "ToDoAltBackColor", "ToDoTableBackColor", "FlagColor", "NoteFieldBackColor", "SearchHiliteColor",
    "ToDoStringBackColor", "WindowBackColor", "WindowHiliteColorInFocus", "WindowHiliteColorNotInFocus",
};

// The position here is the column in kBuiltIns and also the order in which SetDefaultThemes()
// appends. DefaultThemeNames() lists the same names in a different order, so a position in that
// list must not be used as a column.
const std::array<const char*, 5> kBuiltInNames
    = {"Built-in Standard", "Built-in Dark", "Built-in Light", "Built-in Cool", "Built-in Classic"};

// The built-in themes: one row per property, one column per theme in kBuiltInNames' order.
struct BuiltInRow
{
    const char* property;
    // Text for either kind of property: "true" or "false" for a flag, "&" and six hexadecimal
    // digits for a colour. SetDefaultThemes() asks isFlagProperty() which of the two it is.
    std::array<const char*, 5> values;
};

const std::array<BuiltInRow, 17> kBuiltIns = {{
    {"AttTableBackColor",           {"&FFFFFF", "&DFE5F1", "&FFFFFF", "&FEF9EA", "&ECF0FF"}},
    {"AttAltBackColor",             {"false",   "false",   "false",   "false",   "true"}},
    {"CategoryTableBackColor",      {"&DFE5F1", "&DFE5F1", "&DFE5F1", "&DFE5F1", "&ECF0FF"}},
    {"CategoryAltBackColor",        {"false",   "false",   "false",   "false",   "true"}},
    {"DetailsTableBackColor",       {"&DFE5F1", "&DFE5F1", "&FFFFFF", "&FEF9EA", "&ECF0FF"}},
    {"DetailsAltBackColor",         {"true",    "false",   "false",   "false",   "true"}},
    {"FlagColor",                   {"&FFFF00", "&FFFF00", "&FFFF00", "&FFFF00", "&FFFF00"}},
    {"SearchHiliteColor",           {"&00CF00", "&00CF00", "&00CF00", "&00CF00", "&00CF00"}},
    {"TitleTableBackColor",         {"&DFE5F1", "&DFE5F1", "&DFE5F1", "&DFE5F1", "&ECF0FF"}},
    {"TitleAltBackColor",           {"false",   "false",   "false",   "false",   "true"}},
    {"ToDoTableBackColor",          {"&DFE5F1", "&DFE5F1", "&FFFFFF", "&FEF9EA", "&ECF0FF"}},
    {"ToDoAltBackColor",            {"true",    "false",   "false",   "false",   "true"}},
    {"WindowBackColor",             {"&DFE5F1", "&DFE5F1", "&DFE5F1", "&DFE5F1", "&ECF0FF"}},
    {"WindowHiliteColorInFocus",    {"&4A6FFF", "&4A6FFF", "&4A6FFF", "&4A6FFF", "&4A6FFF"}},
    {"WindowHiliteColorNotInFocus", {"&CACACA", "&CACACA", "&CACACA", "&CACACA", "&CACACA"}},
    {"NoteFieldBackColor",          {"&FFFFFF", "&DFE5F1", "&FFFFFF", "&FEF9EA", "&FFFFFF"}},
    {"ToDoStringBackColor",         {"&FFFFFF", "&DFE5F1", "&FFFFFF", "&FEF9EA", "&FFFFFF"}},
}};
// clang-format on

const ColourSlot* colourSlot(const QString& name)
{
    for (const auto& slot : kColours) {
        if (name.compare(QLatin1String(slot.name), Qt::CaseInsensitive) == 0) {
            return &slot;
        }
    }
    return nullptr;
}

// A null result is not an error in itself: it is how isFlagProperty() and the accessors learn that
// a name is a colour or unknown.
const FlagSlot* flagSlot(const QString& name)
{
    for (const auto& slot : kFlags) {
        if (name.compare(QLatin1String(slot.name), Qt::CaseInsensitive) == 0) {
            return &slot;
        }
    }
    return nullptr;
}

// Position in settings.WindowThemes of the theme to use, or -1 for an empty list. An empty name
// becomes the current theme's name, and if that is empty too, "Built-in Standard". Should names
// differ only in letter case, the first match wins.
int themeIndex(const AppSettings& settings, const QString& name)
{
    QString wanted = name;
    if (wanted.isEmpty()) {
        wanted = settings.WindowTheme.isEmpty() ? QStringLiteral("Built-in Standard") : settings.WindowTheme;
    }
    const QList<WindowThemeObject>& themes = settings.WindowThemes;
    if (themes.isEmpty()) {
        return -1;
    }
    for (qsizetype i = 0; i < themes.size(); ++i) {
        if (themes.at(i).Name.toLower() == wanted.toLower()) {
            return int(i);
        }
    }
    // Nothing matched, so the last theme stands in; straight after SetDefaultThemes() that is
    // "Built-in Classic". The caller gets no sign of this, so one that needs an exact match has to
    // compare Name itself.
    return int(themes.size() - 1);
}

} // namespace

QStringList WindowThemeObject::DefaultThemeNames()
{
    return { QStringLiteral("Built-in Standard"),
             QStringLiteral("Built-in Cool"),
             QStringLiteral("Built-in Dark"),
             QStringLiteral("Built-in Light"),
             QStringLiteral("Built-in Classic") };
}

bool WindowThemeObject::isBuiltIn() const
{
    // Whole names are compared, unlike in ThemedRowLook::isBuiltInThemeName(), which looks at the
    // prefix. A theme called "Built-in Mine" is therefore a user's theme here but is painted as a
    // built-in one.
    return DefaultThemeNames().contains(Name, Qt::CaseInsensitive);
}

void WindowThemeObject::SetDefaultThemes(AppSettings& settings)
{
    // The user's themes go as well, so stored ones have to be added after this call.
    settings.WindowThemes.clear();
    for (std::size_t column = 0; column < kBuiltInNames.size(); ++column) {
        WindowThemeObject theme;
        theme.Name = QLatin1String(kBuiltInNames.at(column));
        // Each row sets one property of this column's theme. For column 4, "Built-in Classic", the
        // row AttAltBackColor holds "true" and WindowBackColor holds "&ECF0FF".
        for (const BuiltInRow& row : kBuiltIns) {
            const QString property = QLatin1String(row.property);
            const QString value = QLatin1String(row.values.at(column));
            theme.setPropertyValue(property,
                                   theme.isFlagProperty(property) ? QVariant(value == QLatin1String("true"))
                                                                  : QVariant(StringToColor(value)));
        }
        settings.WindowThemes.append(theme);
    }
}

QStringList WindowThemeObject::GetThemeNames(const AppSettings& settings, int selector)
{
    QStringList names;
    for (const WindowThemeObject& theme : settings.WindowThemes) {
        const bool builtIn = theme.isBuiltIn();
        if (selector == -1 ? builtIn : selector == 1 ? !builtIn : true) {
            names.append(theme.Name);
        }
    }
    return names;
}

WindowThemeObject* WindowThemeObject::GetTheme(AppSettings& settings, const QString& name)
{
    const int i = themeIndex(settings, name);
    // Indexing the non-const list detaches it from any implicitly shared copy, so writing through
    // the pointer changes these settings alone.
    return i < 0 ? nullptr : &settings.WindowThemes[i];
}

const WindowThemeObject* WindowThemeObject::GetTheme(const AppSettings& settings, const QString& name)
{
    const int i = themeIndex(settings, name);
    return i < 0 ? nullptr : &settings.WindowThemes.at(i);
}

QList<WindowThemeObject>& WindowThemeObject::DeleteTheme(AppSettings& settings, const QString& name)
{
    // The current theme's name in the settings is not touched. If the theme it names is removed,
    // GetTheme() with an empty name falls back to the last one left.
    settings.WindowThemes.removeIf(
        [&name](const WindowThemeObject& theme) { return theme.Name.toLower() == name.toLower(); });
    return settings.WindowThemes;
}

WindowThemeObject* WindowThemeObject::DuplicateTheme(AppSettings& settings, const QString& newName)
{
    if (newName.isEmpty()) {
        return nullptr;
    }
    // Lookups ignore letter case and stop at the first match, so a "mine" added after "Mine" could
    // not be found by name.
    for (const WindowThemeObject& theme : settings.WindowThemes) {
        if (theme.Name.toLower() == newName.toLower()) {
            return nullptr;
        }
    }
    // as_const picks the read-only overload, so looking up the source does not detach the list.
    // The result is null when the list is empty, and the copy then starts from the defaults: black
    // colours and no stripes.
    const WindowThemeObject* current = GetTheme(std::as_const(settings), QString());
    WindowThemeObject copy = current ? *current : WindowThemeObject();
    copy.Name = newName;
    // copy is a separate object by now; append() may move the list's elements, after which current
    // must not be used.
    settings.WindowThemes.append(copy);
    return &settings.WindowThemes.last();
}

QColor WindowThemeObject::StringToColor(const QString& text)
{
    // The leading :: selects the free function. Without it this member would call itself without
    // end.
    return ::StringToColor(text);
}

WindowThemeObject* WindowThemeObject::SetProperty(AppSettings& settings,
                                                  const QString& propertyName,
                                                  const QVariant& value,
                                                  const QString& themeName)
{
    WindowThemeObject* theme = GetTheme(settings, themeName);
    // The result of setPropertyValue() is dropped, so an unknown property name also returns the
    // theme, just unchanged. A non-null result does not prove that something was set.
    if (theme) {
        theme->setPropertyValue(propertyName, value);
    }
    return theme;
}

QStringList WindowThemeObject::propertyNames()
{
    QStringList names;
    for (const char* name : kStoredOrder) {
        names.append(QLatin1String(name));
    }
    return names;
}

bool WindowThemeObject::isFlagProperty(const QString& propertyName) const
{
    return flagSlot(propertyName) != nullptr;
}

// The variant holds a bool for a flag and a QColor for a colour. An unknown name, "Name" included,
// gives an invalid variant, which is how a caller can tell it from a false flag.
QVariant WindowThemeObject::property(const QString& propertyName) const
{
    if (const FlagSlot* slot = flagSlot(propertyName)) {
        return this->*(slot->member);
    }
    if (const ColourSlot* slot = colourSlot(propertyName)) {
        return this->*(slot->member);
    }
    return {};
}

bool WindowThemeObject::setPropertyValue(const QString& propertyName, const QVariant& value)
{
    if (const FlagSlot* slot = flagSlot(propertyName)) {
        // Text is accepted too: by Qt's rule an empty text, "0" and "false" give false, other text
        // true.
        this->*(slot->member) = value.toBool();
        return true;
    }
    if (const ColourSlot* slot = colourSlot(propertyName)) {
        // Text goes through StringToColor(); another kind of value has to convert to QColor, and
        // one that cannot ends up as black in the next line.
        QColor colour = value.typeId() == QMetaType::QString ? StringToColor(value.toString()) : value.value<QColor>();
        // toRgb() brings colours given in another model, such as HSV, into one form. QColor's
        // comparison also looks at the model, so without this two themes with the same visible
        // colour could compare as different.
        this->*(slot->member) = colour.isValid() ? colour.toRgb() : QColor(Qt::black);
        return true;
    }
    return false;
}
