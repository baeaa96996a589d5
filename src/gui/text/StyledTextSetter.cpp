#include "gui/text/StyledTextSetter.h"

#include "core/text/StyleRunString.h"
#include "core/text/StyledTextCopy.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

void StyledTextSetter::SetStyleString(QTextEdit& target,
                                      const QString& styleString,
                                      const QString& text,
                                      const QString& defaultFont,
                                      int defaultSize)
{
    QTextDocument scratch;
    scratch.setDefaultFont(target.document()->defaultFont());
    StyleRunString::SetStyleString(scratch, text, styleString);
    CopyStyleText(scratch, scratch, defaultFont, defaultSize);

    QTextCursor cursor(target.document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.insertFragment(QTextDocumentFragment(&scratch));
    cursor.endEditBlock();
}
