#include "gui/text/SpellCheckEditField.h"

SpellCheckEditField::SpellCheckEditField(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(true);
    setTabChangesFocus(false);
}

void SpellCheckEditField::insertFromMimeData(const QMimeData* source)
{
    if (pasteAction) {
        pasteAction(source);
    } else {
        QTextEdit::insertFromMimeData(source);
    }
}
