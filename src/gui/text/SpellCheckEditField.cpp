#include "gui/text/SpellCheckEditField.h"

SpellCheckEditField::SpellCheckEditField(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(true);
    setTabChangesFocus(false);
}
