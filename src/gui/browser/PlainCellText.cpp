#include "gui/browser/PlainCellText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextLayout>

#include <optional>

namespace {

// The styles known to draw an item's text through the common style's
// layout, with nothing of their own around it.
bool drawsCellsAsCommonStyle(const QStyle* style)
{
    const QString name = style ? style->name() : QString();
    return name.compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

bool isPlainLine(const QStyleOptionViewItem& option)
{
    constexpr auto extras = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration
        | QStyleOptionViewItem::WrapText | QStyleOptionViewItem::Alternate;
    if (option.features & extras) {
        return false;
    }
    if (option.state & (QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_Editing)) {
        return false;
    }
    if (option.backgroundBrush.style() != Qt::NoBrush) {
        return false;
    }
    // A centred line lands on a fraction of a pixel the style rounds otherwise.
    if (option.displayAlignment & (Qt::AlignHCenter | Qt::AlignJustify)) {
        return false;
    }
    // Lines of their own, or the variants of a text of several lengths.
    return !option.text.contains(QChar::LineSeparator) && !option.text.contains(QLatin1Char('\n'))
        && !option.text.contains(QChar(0x9C));
}

// One line of the layout's text at width, as the style lays a cell's line out.
bool layOutLine(QTextLayout& layout, int width)
{
    // Kept, so that drawing does not shape the text again.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    return line.isValid();
}

} // namespace

bool PlainCellText::draw(QPainter* painter, const QStyleOptionViewItem& option, const QStyle* style)
{
    if (!drawsCellsAsCommonStyle(style) || !isPlainLine(option)) {
        return false;
    }
    if (option.text.isEmpty()) {
        // The style draws nothing for an empty cell without background.
        return true;
    }
    // As the common style places it: the whole cell less the focus frame's
    // margin on either side, one line laid out at that width, aligned in the
    // cell by the layout's own height.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(option.direction);
    textOption.setAlignment(QStyle::visualAlignment(option.direction, option.displayAlignment));
    QTextLayout layout(option.text, option.font);
    layout.setTextOption(textOption);
    if (!layOutLine(layout, textRect.width())) {
        return false;
    }
    // Placed by the whole text's height even when the line is elided.
    const QRect placed = QStyle::alignedRect(
        Qt::LayoutDirectionAuto, option.displayAlignment, layout.boundingRect().size().toSize(), textRect);
    // Without line breaks the one line holds the whole text.
    std::optional<QTextLayout> elided;
    if (layout.lineAt(0).naturalTextWidth() > textRect.width()) {
        elided.emplace(QFontMetrics(option.font).elidedText(option.text, option.textElideMode, textRect.width()),
                       option.font);
        elided->setTextOption(textOption);
        if (!layOutLine(*elided, textRect.width())) {
            return false;
        }
    }
    QPalette::ColorGroup group = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active)) {
        group = QPalette::Inactive;
    }
    painter->save();
    painter->setClipRect(option.rect);
    painter->setPen(option.palette.color(group, QPalette::Text));
    (elided ? *elided : layout).draw(painter, QPointF(textRect.x(), placed.top()));
    painter->restore();
    return true;
}
