#pragma once

#include <QToolBar>

class QAction;

// A note window's toolbar: eleven buttons and two separators, each button's
// action named and captioned as its command. A click hands on the button's
// key ("new", "save", ..., "todo" for To-Do).
class NoteWinToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit NoteWinToolBar(QWidget* parent = nullptr);

    // Builds the items once; Save and the text buttons start disabled.
    void NoteWinToolBar1_Open();

    // The button's action by its name ("New", "Save", ... "Spelling"); null
    // before the toolbar is built.
    QAction* button(const QString& name) const;

    // The buttons that act on the note text (they follow its focus).
    static QStringList textButtonNames();

Q_SIGNALS:
    void keyClicked(const QString& key);

private:
    void NoteWinToolBar1_Action(QAction* item);
};
