#pragma once

#include "core/mainwin/PreviewSink.h"
#include "gui/mainwin/MainWindowCommandPart.h"

#include <QObject>
#include <QString>

#include <memory>

class App;
class ControlEventFilter;
class MainWindow;
class PreviewPane;
class PreviewTextStyles;
class PreviewUndo;
class QKeyEvent;
struct MainWindowControls;

// The note text of the preview as an editor: refuses typing where the note
// may not be edited, turns Enter into a paragraph break, and keeps the shown
// note's dirty state. Only the user's edits make the note dirty: a change
// made by code runs under the window's change guard, and a change that
// leaves the plain text as it was (a re-format) is not an edit either. The
// read-only state never clears the dirty state, so edits made before the
// window went inactive are still asked about when it quits. Undo and Redo
// are the window's own steps (the document keeps none), and count as edits,
// except that a text undone or typed back to what was shown, styles and all,
// is the note as it was: no edit is left to save or ask about.
class PreviewTextEditing : public QObject, public MainWindowCommandPart
{
    Q_OBJECT

public:
    PreviewTextEditing(PreviewPane& pane, MainWindow& window, App& app, ControlEventFilter& events);
    ~PreviewTextEditing() override;

    // The pane's share of the window's opening: the note text in the default note font.
    void Open();

    // The shown note has edits of the user's that are not saved.
    bool isDirty() const;
    // The shown note is as its file holds it (shown, cleared, read again).
    void markClean();
    // The user changed the shown note; also brings back the edits' dirty
    // state after a save that did not happen.
    void markEdited();
    // The user changed another field of the shown note (the attachment list).
    void markFieldEdited(const QString& fieldName);

    // The Save button's and the File menu's Save: writes the dirty note
    // without a question, through the pane's flush. NothingToSave
    // when there is nothing to save or the note may not be edited.
    PreviewSink::FlushResult saveEdits();

    // The menu commands the text answers: Undo, Redo and Save.
    bool handles(MenuCommand command) const override;
    // Whether that command can act now (its menu item is enabled exactly then).
    bool answers(MenuCommand command) const override;
    // Runs it; false when it cannot act now.
    bool run(MenuCommand command) override;

    // The undo steps of the note text, and its style and paste commands.
    PreviewUndo& undoSteps() const { return *m_undo; }
    PreviewTextStyles& styles() const { return *m_styles; }
    // The pane shows another text: undo starts again from it, and there is no last paste.
    void textReplaced();

private:
    bool theNotes_KeyDown(QKeyEvent* key);
    void theNotes_TextChange();
    bool refusedEditing() const;
    bool undoOrRedo(bool undo);
    // The text is again what was shown: its edit is gone, and with no other
    // field edited the note is clean.
    void forgetTextEditWhenAsShown();
    void dirtyStateChanged();
    void refreshMenus() const;

    PreviewPane& m_pane;
    MainWindow& m_window;
    const MainWindowControls& m_controls;
    App& m_app;
    // The plain text as last seen, to tell an edit from a re-format.
    QString m_seenText;
    // The text and its style runs as the note was shown, read or saved.
    QString m_shownText;
    QString m_shownStyles;
    bool m_menusDirty = false;
    std::unique_ptr<PreviewUndo> m_undo;
    std::unique_ptr<PreviewTextStyles> m_styles;
};
