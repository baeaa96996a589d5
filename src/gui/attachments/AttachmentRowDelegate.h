#pragma once

#include "core/app/WindowThemeObject.h"
#include "gui/browser/ThemedRowDelegate.h"

#include <QColor>
#include <QStringList>

#include <functional>

struct AppSettings;

// Paints the attachment rows under the current colour theme, looked up once
// per paint so a theme change shows at the next repaint: a selected row in
// the theme's highlight (the built-in themes' gradient), others in the list
// colour with white alternate rows when the theme asks, flagged rows in the
// flag colour, rows whose name holds a term of the window's search in the
// search colour. Selected rows are bold only while the list has the focus;
// attachments found missing when the note was shown read red.
class AttachmentRowDelegate : public ThemedRowDelegate
{
    Q_OBJECT

public:
    AttachmentRowDelegate(const AppSettings& settings, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The fill of an unselected row, existing or not.
    static QColor rowColor(const WindowThemeObject& theme, int row, bool flagged);
    // The theme in use now.
    const WindowThemeObject& theme() const;

    // The window's search, parsed (terms, then the scope word); empty while
    // no search is typed. Unset: no row is marked.
    void setSearch(std::function<QStringList()> parsedSearch) { m_parsedSearch = std::move(parsedSearch); }
    // Reads the theme and the search once for the paint that starts now.
    void beginPaint();
    // Whether a row's name is marked by the search read at beginPaint.
    bool isSearchHit(const QString& name) const;

private:
    const AppSettings& m_settings;
    std::function<QStringList()> m_parsedSearch;
    WindowThemeObject m_paintTheme;
    QStringList m_hitTerms;
};
