#include "gui/attachments/AttachmentRowDelegate.h"

#include "core/app/AppSettings.h"
#include "core/app/WindowThemeObject.h"
#include "core/attachments/AttachmentColumns.h"
#include "core/attachments/AttachmentSearchHit.h"
#include "core/browser/BrowserCellLook.h"
#include "gui/attachments/AttachmentListModel.h"
#include "gui/ui/controls/ListFocus.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>

namespace {

bool isBuiltIn(const WindowThemeObject& theme)
{
    return !theme.Name.isEmpty() && theme.Name.left(8).compare(QLatin1String("built-in"), Qt::CaseInsensitive) == 0;
}

} // namespace

AttachmentRowDelegate::AttachmentRowDelegate(const AppSettings& settings, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_settings(settings)
{
    beginPaint();
}

const WindowThemeObject& AttachmentRowDelegate::theme() const
{
    static const WindowThemeObject s_fallback;
    const WindowThemeObject* found = WindowThemeObject::GetTheme(m_settings, QString());
    return found ? *found : s_fallback;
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
    return row % 2 == 1 && theme.AttAltBackColor ? QColor(Qt::white) : theme.AttTableBackColor;
}

void AttachmentRowDelegate::paintSelected(QPainter* painter,
                                          const QRect& rect,
                                          const WindowThemeObject& theme,
                                          bool focused)
{
    if (isBuiltIn(theme)) {
        for (int y = 0; y < rect.height(); ++y) {
            painter->fillRect(QRect(rect.left(), rect.top() + y, rect.width(), 1),
                              BrowserCellLook::gradientColor(y, focused));
        }
        return;
    }
    painter->fillRect(rect, focused ? theme.WindowHiliteColorInFocus : theme.WindowHiliteColorNotInFocus);
}

void AttachmentRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const WindowThemeObject& look = m_paintTheme;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const bool focused = listHasFocus(option.widget);
    const QString name
        = index.siblingAtColumn(AttachmentColumns::Name).data(AttachmentListModel::RawValueRole).toString();
    if (selected) {
        paintSelected(painter, option.rect, look, focused);
    } else if (isSearchHit(name)) {
        painter->fillRect(option.rect, look.SearchHiliteColor);
    } else {
        const bool flagged = !index.siblingAtColumn(AttachmentColumns::Flag)
                                  .data(AttachmentListModel::RawValueRole)
                                  .toString()
                                  .isEmpty();
        painter->fillRect(option.rect, rowColor(look, index.row(), flagged));
    }
    QStyleOptionViewItem text = option;
    initStyleOption(&text, index);
    // The background is ours: the style draws no highlight, stripe or focus frame.
    text.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    text.features &= ~QStyleOptionViewItem::Alternate;
    text.backgroundBrush = QBrush();
    // Text on the built-in gradient reads white.
    QColor ink = selected && isBuiltIn(look) ? QColor(Qt::white) : QColor(Qt::black);
    // Missing when the note was shown: red, selected or not.
    if (index.siblingAtColumn(AttachmentColumns::Missing).data(AttachmentListModel::RawValueRole).toString()
        == QLatin1String("1")) {
        ink = QColor(255, 0, 0);
    }
    text.palette.setColor(QPalette::Text, ink);
    text.palette.setColor(QPalette::HighlightedText, ink);
    text.font.setBold(selected && focused);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &text, painter, widget);
}
