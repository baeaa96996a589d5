#pragma once

#include <QTextEdit>

// The styled note text of the preview and the note windows. Spell checking
// joins it later; until then it is a plain rich-text editor.
class SpellCheckEditField : public QTextEdit
{
    Q_OBJECT

public:
    explicit SpellCheckEditField(QWidget* parent = nullptr);
};
