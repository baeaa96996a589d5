#pragma once

#include "gui/menus/MenuCommandTarget.h"
#include "gui/text/StyledTextActions.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class NoteWindow;
class NoteWindowUndo;
class QAction;
class PopUpTurns;
class QMenu;
class QMimeData;
class QTextEdit;

// The font, size, style and paste commands on a note window's text: the
// Font and Size menus (through the window's style commands), the Text menu's
// style, size-step and default-style items, the toolbar's Font and Style
// buttons, every paste, and the label that shows the selection's font, size
// and styles. Each command records its undo step before it changes anything
// and marks the note edited only when the text really changed. None acts on
// a read-only text.
class NoteWindowStyles : public QObject, public MenuCommandTarget, public StyledTextActions
{
    Q_OBJECT

public:
    // Shows the menu at the pointer and returns the chosen item (triggered,
    // as a menu's choice is), or null when the menu was dismissed.
    using PopUp = std::function<QAction*(QMenu& menu)>;

    NoteWindowStyles(NoteWindow& window, NoteWindowUndo& undo);
    ~NoteWindowStyles() override;

    // The label currentFontSizeStyle: the selection's font, size and styles,
    // drawn in its colour and styles. Sets only what differs.
    void SetFontSizeStyle();

    // The toolbar's Font button (the application's Font menu, ticked for the
    // selection) and Style button (styles and sizes, NoteStyleMenu).
    void FontButton();
    void StyleButton();
    void setPopUp(PopUp popUp) { m_popUp = std::move(popUp); }
    // Whether a pressed button's pop-up is still to come: it opens once the
    // press has returned (PopUpTurns).
    bool opening() const;

    // The Text menu items answered here.
    static const QList<MenuCommand>& commands();
    bool answersMenuCommand(MenuCommand command) const override;
    bool handleMenuCommand(MenuCommand command) override;
    void enableMenuItems(MenuBar1& bar) override;

protected:
    void newUndoEntry(const QString& label) override;
    void changed(bool really) override;
    // The toggles start from what the label shows.
    TextStyleCommands::Styles currentStyles() override;
    QString defaultFont() const override;
    int defaultFontSize() const override;

private:
    void toolbarKey(const QString& key);

    NoteWindow& m_window;
    NoteWindowUndo& m_undo;
    PopUp m_popUp;
    PopUpTurns* m_turns;
};
