/*
 * Stores user themes as XML elements named after their properties and reads them back into a list.
 * Both directions ask isFlagProperty whether a value is a flag or a colour, so the element names
 * must stay the property names.
 */
#include "core/prefs/ThemePrefs.h"

#include "core/text/TextConversions.h"
#include "core/prefs/PrefsValues.h"
#include "core/prefs/PrefsXmlNode.h"
#include "core/app/WindowThemeObject.h"

#include <QXmlStreamWriter>

void ThemePrefs::write(QXmlStreamWriter& xml, const QList<WindowThemeObject>& themes, bool save)
{
    // With five built-in names, a list of five writes nothing and a list of six opens the element.
    if (themes.size() <= WindowThemeObject::DefaultThemeNames().size() || !save) {
        return;
    }
    xml.writeStartElement(QStringLiteral("WindowThemes"));
    for (const WindowThemeObject& theme : themes) {
        if (theme.isBuiltIn()) {
            continue;
        }
        xml.writeStartElement(QStringLiteral("ThisTheme"));
        for (const QString& name : WindowThemeObject::propertyNames()) {
            const QVariant value = theme.property(name);
            xml.writeTextElement(name,
                                 theme.isFlagProperty(name) ? BooleanToString(value.toBool())
                                                            : ColorToString(value.value<QColor>()));
        }
        xml.writeTextElement(QStringLiteral("Name"), CleanForXML(theme.Name));
        xml.writeEndElement();
    }
    xml.writeEndElement();
}

void ThemePrefs::read(const PrefsXmlNode& element, QList<WindowThemeObject>& themes)
{
    // The child's own name is not checked: each child element becomes a theme, appended without
    // looking for a duplicate.
    for (const PrefsXmlNode& child : element.children) {
        if (!child.isElement) {
            continue;
        }
        WindowThemeObject theme;
        for (const PrefsXmlNode& sub : child.children) {
            // An empty element leaves the property as a new WindowThemeObject has it.
            if (!sub.hasChildNodes()) {
                continue;
            }
            QString value = sub.firstValue();
            if (value.isEmpty()) {
                // Reached when, for instance, the first child is an element rather than text.
                value = QStringLiteral("#FFFFFF");
            }
            if (sub.name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0) {
                theme.Name = value;
            } else if (theme.isFlagProperty(sub.name)) {
                // Only a true value is applied; other text leaves the flag at its initial state.
                if (PrefsValues::isTrue(value)) {
                    theme.setPropertyValue(sub.name, true);
                }
            } else {
                theme.setPropertyValue(sub.name, WindowThemeObject::StringToColor(value));
            }
        }
        themes.append(theme);
    }
}
