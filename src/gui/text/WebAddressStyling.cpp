/*
 * Runs the address finder over a field's plain text, then either hands the positions back or
 * styles those ranges in the document. The lookup by position is built on the collecting mode, so
 * it leaves the text alone.
 */
#include "gui/text/WebAddressStyling.h"

#include "core/text/WebAddressFinder.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

QList<int> FormatURLs(WebAddressMode mode, QTextEdit& field)
{
    const QList<int> found = FindWebAddresses(field.document()->toPlainText());
    if (mode == WebAddressMode::Collect) {
        return found;
    }
    QTextCharFormat style;
    style.setFontUnderline(true);
    style.setForeground(QColor(0, 0, 205));
    // A cursor of our own, so the field's selection and scroll stay put.
    QTextCursor cursor(field.document());
    bool inBlock = false;
    // The list is flat start, length pairs closed by a negative start: 5, 10, -1, -1 styles
    // characters 5 to 14 and stops at index 2.
    for (qsizetype i = 0; i + 1 < found.size() && found.at(i) >= 0; i += 2) {
        if (!inBlock) {
            cursor.beginEditBlock();
            inBlock = true;
        }
        cursor.setPosition(found.at(i));
        cursor.setPosition(found.at(i) + found.at(i + 1), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(style);
    }
    if (inBlock) {
        cursor.endEditBlock();
    }
    return {};
}

QPair<int, int> webAddressAt(QTextEdit& field, int position)
{
    const QList<int> found = FormatURLs(WebAddressMode::Collect, field);
    for (qsizetype i = 0; i + 1 < found.size() && found.at(i) >= 0; i += 2) {
        // Both ends count: the pair 5, 10 matches positions 5 through 15.
        if (position >= found.at(i) && position <= found.at(i) + found.at(i + 1)) {
            return { found.at(i), found.at(i + 1) };
        }
    }
    return { -1, -1 };
}
