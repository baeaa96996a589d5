#pragma once

#include "core/mainwin/BottomBarGeometry.h"

#include <QLocale>
#include <QPoint>
#include <QSize>
#include <QString>

class QPainter;

// Draws the main window's bottom bar: a grey gradient between two dark rows,
// the summary of the three lists under the details table, and the New, Edit,
// Print and Save buttons under the preview. The bar keeps no state of its
// own: the window sets the scene from its controls before each drawing.
class BottomBarPainter
{
public:
    struct Scene
    {
        QSize barSize;
        bool detailsVisible = true;
        int detailsLeft = 0; // in bar coordinates: the bar starts at the window's left edge
        int detailsWidth = 0;
        int categoryRows = 0; // every row, the "All" row included
        int titleRows = 0;
        int detailRows = 0;
        bool toDoView = false;
        bool notesVisible = true;
        int notesWidth = 0; // the preview's note section, which starts at x 0
        QString loadEstimate; // a long load's time left, shown for the summary; empty for none
    };

    void setScene(const Scene& scene) { m_scene = scene; }
    const Scene& scene() const { return m_scene; }
    // The locale of the grouped numbers; the default locale unless set.
    void setLocale(const QLocale& locale) { m_locale = locale; }

    // Draws the whole bar. pressedName ("New", "Edit", "Print" or "Save")
    // names the button drawn pressed; a button missing from available is
    // drawn disabled whatever pressedName says.
    void BottomBarPaint(QPainter& g, const QString& pressedName, BottomBarGeometry::Buttons available) const;

    // The summary for the three lists' row counts.
    QString summary(int categoryRows, int titleRows, int detailRows, bool toDoView) const;

    // The name of the button whose slot holds the point ("" for none), for the
    // bar's press, release and pointer.
    QString buttonNameAt(const QPoint& point) const;

private:
    void paintBackground(QPainter& g) const;
    void paintSummary(QPainter& g) const;
    void paintButtons(QPainter& g, const QString& pressedName, BottomBarGeometry::Buttons available) const;

    Scene m_scene;
    QLocale m_locale;
};
