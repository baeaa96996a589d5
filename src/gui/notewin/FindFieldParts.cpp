/*
 * Describes two painted areas of a find field as parts with a name and a rectangle, and turns a
 * press on a part into a mouse press on the field. Rectangles are asked of the field at each call,
 * so they follow its latest drawing.
 */
#include "gui/notewin/FindFieldParts.h"

#include "core/notewin/FindFieldLayout.h"
#include "gui/ui/controls/SearchFieldContainer.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// The part indexes; partCount must stay one above the highest.
constexpr int MenuGlyph = 0;
constexpr int ClearButton = 1;

// A drawn "left|top|bottom|right" box; empty until drawn.
QRect boxOf(const QString& ltbr)
{
    if (ltbr.isEmpty()) {
        return QRect();
    }
    // The text puts bottom before right, hence fields 4 and 3: "10|4|18|22" gives the corners (10,
    // 4) and (22, 18).
    return QRect(QPoint(FindFieldLayout::field(ltbr, 1), FindFieldLayout::field(ltbr, 2)),
                 QPoint(FindFieldLayout::field(ltbr, 4), FindFieldLayout::field(ltbr, 3)));
}

} // namespace

// The field is the QObject parent and so deletes this object.
FindFieldParts::FindFieldParts(SearchFieldContainer* field)
    : QObject(field)
    , m_field(field)
{
    field->field()->setAccessibleName(tr("Find in Note"));
    field->setAccessibleName(tr("Find"));
    DrawnParts::attach(field, this);
}

// An unknown index gives a description left at its defaults.
DrawnParts::Description FindFieldParts::describePart(int index) const
{
    Description d;
    if (index == MenuGlyph) {
        d.name = tr("Find Options");
        d.role = QAccessible::ButtonMenu;
        d.rect = boxOf(m_field->SearchFieldDropDownRect());
    } else if (index == ClearButton) {
        d.name = tr("Clear Find");
        // Drawn only while the field holds text.
        d.rect = m_field->GetText().isEmpty() ? QRect() : boxOf(m_field->SearchFieldXLoc());
    }
    return d;
}

void FindFieldParts::pressPart(int index)
{
    const QRect area = describePart(index).rect;
    // A part not drawn has no place to press, so the call ends here.
    if (area.isEmpty()) {
        return;
    }
    const QPoint at = area.center();
    QMouseEvent press(QEvent::MouseButtonPress, at, m_field->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    // Delivered directly, so the field has handled the press when this returns.
    QApplication::sendEvent(m_field, &press);
}
