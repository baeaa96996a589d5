#pragma once

#include <QTextEdit>

#include <functional>

// The styled note text of the preview and the note windows. Spell checking
// joins it later; until then it is a plain rich-text editor.
class SpellCheckEditField : public QTextEdit
{
    Q_OBJECT

public:
    explicit SpellCheckEditField(QWidget* parent = nullptr);

    // Every paste (keys, Edit menu, context menu, middle click) ends in the
    // window's paste action when one is set.
    std::function<void(const QMimeData* source)> pasteAction;

protected:
    void insertFromMimeData(const QMimeData* source) override;
};
