/*
 * Replaces a field's content with its vertical scroll bar pinned on, then puts the field's own
 * policy back.
 */
#include "gui/text/HeldScrollText.h"

#include "core/text/StyleRunString.h"

#include <QTextEdit>

namespace HeldScrollText {

void setStyledText(QTextEdit& field, const QString& text, const QString& styleString)
{
    const Qt::ScrollBarPolicy policy = field.verticalScrollBarPolicy();
    // The always-on and always-off policies already keep the text width fixed, so they are left
    // alone.
    const bool hold = policy == Qt::ScrollBarAsNeeded;
    if (hold) {
        field.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    StyleRunString::SetStyleString(*field.document(), text, styleString);
    if (hold) {
        field.setVerticalScrollBarPolicy(policy);
    }
}

} // namespace HeldScrollText
