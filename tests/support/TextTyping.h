#pragma once

#include <QString>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

// Types text at the end of a text field, as a user clicking after its last
// character would.
inline void typeAtEnd(QTextEdit* field, const QString& text)
{
    field->setFocus();
    QTextCursor caret = field->textCursor();
    caret.movePosition(QTextCursor::End);
    field->setTextCursor(caret);
    QTest::keyClicks(field, text);
}
