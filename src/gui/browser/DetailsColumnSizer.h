#pragma once

#include "core/browser/DetailsColumn.h"

#include <QFont>
#include <QLocale>
#include <QObject>

class QHeaderView;
class QStyle;
struct AppSettings;

// Sets up the details table's header for a view (headings come from the
// model): hidden columns, stored widths, the "*" column stretched, 10 pixels
// at least, a date column never narrower than its widest date in the table's
// font. A width the user drags goes into the settings at once, so the next
// fill and the next start keep it.
class DetailsColumnSizer : public QObject
{
    Q_OBJECT

public:
    // Both not owned; the sizer lives as long as the header.
    DetailsColumnSizer(QHeaderView* header, AppSettings* settings);

    // The column set-up for the view, from the view's stored widths; the
    // widths applied are stored back, a full list of 16.
    void apply(DetailsColumn::View view);
    DetailsColumn::View view() const { return m_view; }
    // The narrowest a date column may be: its widest date text in the table's
    // font, bold as a focused list draws it, with the cell's margins. Measured
    // once for a font, style and locale: every fill asks for it.
    int dateMinimum() const;

Q_SIGNALS:
    void columnWidthStored(int column, int width);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSectionResized(int column, int oldWidth, int newWidth);
    QList<int>& storedWidths();

    QHeaderView* m_header;
    AppSettings* m_settings;
    DetailsColumn::View m_view = DetailsColumn::View::Notes;
    int m_starColumn = -1;
    bool m_applying = false;
    struct DateMinimum
    {
        QFont font;
        QLocale locale;
        const QStyle* style = nullptr;
        int width = -1;
    };
    mutable DateMinimum m_dateMinimum;
};
