/*
 * Rows are drawn from a snapshot: beginPaint() copies the theme and the search terms into members,
 * and paint() and isSearchHit() read those copies. Call it before the rows of each repaint, or
 * they show the earlier theme and search. paint() picks a row's fill in a fixed order, selection
 * before search hit before flag before alternate colour, and leaves the drawing to the base class.
 */
#include "gui/attachments/AttachmentRowDelegate.h"

#include "core/app/AppSettings.h"
#include "core/app/ThemedRowLook.h"
#include "core/app/WindowThemeObject.h"
#include "core/attachments/AttachmentColumns.h"
#include "core/attachments/AttachmentSearchHit.h"
#include "gui/attachments/AttachmentListModel.h"
#include "gui/ui/controls/ListFocus.h"

#include <QAbstractItemView>
#include <QPainter>

AttachmentRowDelegate::AttachmentRowDelegate(const AppSettings& settings, QObject* parent)
    : ThemedRowDelegate(parent)
    , m_settings(settings)
{
    // Takes a first snapshot, so that a row painted before the next beginPaint() has a theme; no
    // search is set yet.
    beginPaint();
}

const WindowThemeObject& AttachmentRowDelegate::theme() const
{
    return currentTheme(&m_settings);
}

void AttachmentRowDelegate::beginPaint()
{
    m_paintTheme = theme();
    m_hitTerms = m_parsedSearch ? AttachmentSearchHit::terms(m_parsedSearch()) : QStringList();
}

bool AttachmentRowDelegate::isSearchHit(const QString& name) const
{
    return AttachmentSearchHit::matches(m_hitTerms, name);
}

QColor AttachmentRowDelegate::rowColor(const WindowThemeObject& theme, int row, bool flagged)
{
    if (flagged) {
        return theme.FlagColor;
    }
    // Rows count from 0: with AttAltBackColor on, rows 1, 3 and 5 are white, and 0, 2 and 4 take
    // AttTableBackColor.
    return row % 2 == 1 && theme.AttAltBackColor ? QColor(Qt::white) : theme.AttTableBackColor;
}

void AttachmentRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const WindowThemeObject& look = m_paintTheme;
    // Read from the row's own columns, not from index, so that each cell of a row gets the same
    // fill.
    const QString name
        = index.siblingAtColumn(AttachmentColumns::Name).data(AttachmentListModel::RawValueRole).toString();
    ThemedRowLook row;
    if (option.state.testFlag(QStyle::State_Selected)) {
        row = ThemedRowLook::selected(look, listHasFocus(option.widget));
    } else if (isSearchHit(name)) {
        row.fill = look.SearchHiliteColor;
    } else {
        const bool flagged = !index.siblingAtColumn(AttachmentColumns::Flag)
                                  .data(AttachmentListModel::RawValueRole)
                                  .toString()
                                  .isEmpty();
        row.fill = rowColor(look, index.row(), flagged);
    }
    paintFill(painter, option.rect, row.fill, row.gradient, row.focusedGradient);
    // Missing when the note was shown: red, selected or not.
    if (index.siblingAtColumn(AttachmentColumns::Missing).data(AttachmentListModel::RawValueRole).toString()
        == QLatin1String("1")) {
        row.text = QColor(255, 0, 0);
    }
    paintContent(painter, option, index, row.text, row.bold);
}
