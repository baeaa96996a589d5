#pragma once

#include <QStringList>
#include "gui/browser/ThemedRowDelegate.h"

struct AppSettings;
struct PreviewToDoLook;

// Paints the preview's to-do rows in the current colour theme, with the rows
// holding a search term marked (PreviewToDoLook decides). The theme is
// looked up at every cell, so a change shows at the next repaint.
class PreviewToDoDelegate : public ThemedRowDelegate
{
    Q_OBJECT

public:
    // settings: read for the current theme at each paint; not owned.
    explicit PreviewToDoDelegate(const AppSettings& settings, QObject* parent = nullptr);

    // The terms of the search in force (PreviewToDoLook::searchTerms); none
    // outside a search.
    void setSearchTerms(const QStringList& terms) { m_terms = terms; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The empty slots below the last row, rows firstRow on, each rowHeight
    // high, down to the bottom of area.
    void paintEmptyRows(QPainter* painter, const QRect& area, int firstRow, int rowHeight) const;

private:
    static void paintBackground(QPainter* painter, const QRect& rect, const PreviewToDoLook& look);

    const AppSettings& m_settings;
    QStringList m_terms;
};
