#pragma once

#include "core/notewin_base/NoteTextMenuContent.h"
#include "gui/mainwin/MainWindowCommandPart.h"
#include "gui/text/TextInserts.h"

#include <QObject>

#include <functional>

class App;
class MainWindow;
class NoteTextCommands;
class QAction;
class QMenu;
class QPoint;
class SpellCheckEditField;

// The commands on the preview's note text: the Text menu's items and the Edit
// menu's Paste while the main window is in front (Paste only while no text
// field has the focus: a field pastes by itself), and the text's contextual menu, built afresh at
// each right-click. Both end in HandleCMForNotes, which dispatches on the
// command an item holds. Commands that change the text act only while it may
// be edited; on a read-only text they change nothing, the dirty state
// included. Items of features still to come (printing, the Address Book
// window until it is given) are disabled.
class MainWindowTextCommands : public QObject, public MainWindowCommandPart
{
    Q_OBJECT

public:
    struct Hooks
    {
        // "Look in Address Book...": the Address Book window shows the text
        // in its search field. The item is disabled while this is unset.
        std::function<void(const QString& text)> lookInAddressBook;
    };

    MainWindowTextCommands(MainWindow& window, App& app);
    ~MainWindowTextCommands() override;

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    Hooks& hooks() { return m_hooks; }
    // The stamp's clock, locale and fonts (tests fix them).
    void setInsertSettings(std::function<TextInsertSettings()> settings) { m_insertSettings = std::move(settings); }

    // The Text menu's items, and the command each sends.
    bool handles(MenuCommand command) const override;
    static NoteTextChoice choiceOfItem(MenuCommand command);
    bool answers(MenuCommand command) const override;
    bool run(MenuCommand command) override;

    // The text's state as the contextual menu reads it.
    NoteTextMenuContent::State currentState() const;
    // The contextual menu as it would open now; the caller owns it.
    QMenu* BuildCMForNotes() const;
    // The command an action of that menu holds; None for any other action.
    static NoteTextChoice choiceOf(const QAction* action);
    void HandleCMForNotes(NoteTextChoice choice);
    void HandleCMForNotes(NoteTextCommand command) { HandleCMForNotes(NoteTextChoice { command, 0 }); }
    // A command word, matched ignoring case ("bold" is "Bold").
    void HandleCMForNotes(const QString& word) { HandleCMForNotes(NoteTextWords::parse(word)); }
    // Whether a command has what it needs here (its feature, its hook).
    bool isAvailable(NoteTextCommand command) const;

    // The right-click on the text: the menu at a point of its viewport, and the chosen item.
    void theNotes_ContextMenu(const QPoint& viewportPos);
    // Shows a menu and answers the chosen action, null when none was chosen;
    // unset, QMenu::exec. Tests choose here.
    std::function<QAction*(QMenu& menu, const QPoint& globalAt)> menuExec;

private:
    // A bullet or the stamp, after a Return in place of the selection when
    // returnFirst; false when the text may not be edited.
    bool insert(bool stamp, bool returnFirst);
    void createAddressEntry(const QString& selection);
    void record(const QString& label);
    NoteTextCommands commands() const;
    SpellCheckEditField& notes() const;
    QList<QAction*> fontItems() const;

    MainWindow& m_window;
    App& m_app;
    Hooks m_hooks;
    std::function<TextInsertSettings()> m_insertSettings;
};
