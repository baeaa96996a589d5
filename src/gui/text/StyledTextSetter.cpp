/*
 * Hands the field's document to ReplaceStyledText, which takes the text before the style string,
 * unlike this signature.
 */
#include "gui/text/StyledTextSetter.h"

#include "core/text/StyledTextCopy.h"

#include <QTextEdit>

void StyledTextSetter::SetStyleString(
    QTextEdit& target, const QString& styleString, const QString& text, const QString& defaultFont, int defaultSize)
{
    ReplaceStyledText(*target.document(), text, styleString, defaultFont, defaultSize);
}
