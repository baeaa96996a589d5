#pragma once

#include "core/mainwin/PreviewSink.h"
#include "core/notewin_base/ShownNoteState.h"
#include "core/preview/PreviewDisplayBuilder.h"

#include <QDateTime>
#include <QObject>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class App;
class MainWindow;
class PreviewHeader;
class PreviewSaving;
class PreviewKnobs;
class PreviewSearchMarks;
class PreviewSections;
class PreviewSectionLayout;
class PreviewStatusButtons;
class PreviewTextEditing;
class PreviewToDoList;
class QToolButton;
struct MainWindowControls;
struct PreviewDisplayRecord;

// The preview pane of the main window: shows the note selected in the
// browser, owns which note is shown (ShownNote), empties itself for no note or a new
// note, and lays out, folds and resizes its sections. A note is shown whole
// or not at all: the display record is made first and applied in one pass
// with the change guard set, and any failure leaves the clean, read-only
// pane of no note before the user hears of it.
class PreviewPane : public QObject, public PreviewSink
{
    Q_OBJECT

public:
    // What other parts supply. An unset hook answers as the pane would
    // without that part: the system clock, the Open status, no search.
    struct Hooks
    {
        std::function<QDateTime()> clock;
        // The top strip's status slider: 0 Open, 1 Closed, 2 Other, 3 All.
        std::function<int()> stripStatus;
        // The top strip holds a search.
        std::function<bool()> inSearchMode;
        // The text of the top strip's search field.
        std::function<QString()> searchText;
        // A note shown as rebuilt from its index entry (SaveImmediate), to be
        // written over its empty file once the index allows.
        std::function<void(const NoteItem& rebuilt)> writeBack;
    };

    PreviewPane(MainWindow& window, App& app);
    ~PreviewPane() override;

    void setHooks(Hooks hooks);
    const Hooks& hooks() const { return m_hooks; }
    // Without one, there is nothing to save and a status change puts its button back.
    void setSaving(PreviewSaving* saving) { m_saving = saving; }
    PreviewSaving* saving() const { return m_saving; }

    // The pane's share of the window's opening: empty header, sections in
    // their first state (Attachments and To-Dos folded, Notes open), read-only.
    void Open();
    // The pane's column from the window's layout: Left 0, its width up to the
    // splitter right of the pane, its bottom on the bottom bar. Lays the
    // sections out again.
    void setPaneRect(const QRect& pane);

    // PreviewSink.
    void showNote(const NoteItem& note) override { ShowNote(note); }
    void clearToNoNote() override { ClearPreviewPane(); }
    FlushResult flushPendingEdits(FlushMode mode) override;

    // Shows a note as read from its file (fields AsRead) or as already opened.
    // False when the shown note's edits were kept (the caller stops and puts
    // its selection back) or the note could not be shown (the pane is empty).
    bool ShowNote(const NoteItem& note, PreviewDisplayBuilder::Fields fields = PreviewDisplayBuilder::Fields::AsRead);
    // Reads the note at a stored path and shows it; a file that cannot be read
    // leaves the pane empty (the reader has told the user why). An empty file
    // the index lists may be rebuilt from its index entry.
    bool showNoteAt(const QString& storedPath);
    // Shows the shown note again as its file holds it, dropping the edits
    // without a question. False when the file cannot be read (the pane is
    // then empty).
    bool rereadShownNote();
    // The rebuilt note at storedPath was written back: shown as its file now
    // holds it while the pane shows it unedited.
    void showWrittenBack(const QString& storedPath, const NoteItem& written);
    // Empties the pane to no note. False when the edits were kept.
    bool ClearPreviewPane();
    // Empties the pane for a new note: the top strip's status, the present
    // moment as the date, read-only. False when the edits were kept.
    bool NewNote();

    // -1 forgets the current note (and the shown path); 1 makes note current.
    void ManageCurrentGlobals(int mode, const NoteItem* note);
    void ManagePreviewPaneAndColors(bool forceReadOnly, bool skipColors);
    void TogglePreviewPane(bool enabled);
    void HandlePreviewPaneControls(const QString& name, bool flag, int position);

    const PreviewSectionLayout& sectionLayout() const;
    PreviewSections& sections() const { return *m_sections; }
    PreviewSearchMarks& searchMarks() const { return *m_searchMarks; }
    // The note text as an editor: dirty state, Save, Undo and Redo.
    PreviewTextEditing& editing() const { return *m_editing; }
    // The To-Dos section; its toDoTicked asks for a tick to be saved.
    PreviewToDoList& toDos() const { return *m_toDos; }
    // The shown note may be edited once the window is active.
    bool editableWhenActive() const;

    // The note the preview shows: its path, its record as last read or
    // saved, and its unsaved pair; the one state every part reads.
    ShownNoteState& shownNote() { return m_shown; }
    const ShownNoteState& shownNote() const { return m_shown; }
    // The stored path of the note shown; empty for none and for a new note.
    QString shownPath() const { return m_shown.CurrentFilePath; }

    // The attachment list's rows, every cell by AttachmentColumns: what a
    // save of the previewed note stores; after the save, the rows as stored.
    QList<QStringList> attachmentRows() const;
    void setAttachmentRows(const QList<QStringList>& rows);

Q_SIGNALS:
    // Each section layout request, as asked.
    void layoutAsked(const QString& name, bool flag, int position);

private:
    bool display(const NoteItem& note, PreviewDisplayBuilder::Fields fields);
    std::optional<NoteItem> readNote(const QString& storedPath) const;
    void apply(const PreviewDisplayRecord& record);
    void fillAttachments(const PreviewDisplayRecord& record);
    void selectStatus(int radio);
    void clearToNoNoteState(const QString& placeholder);
    void problemWithNote(const QString& storedPath);
    PreviewDisplayBuilder::Context context() const;
    QDateTime now() const;

    MainWindow& m_window;
    const MainWindowControls& m_controls;
    App& m_app;
    Hooks m_hooks;
    ShownNoteState m_shown;
    PreviewSaving* m_saving = nullptr;
    std::unique_ptr<PreviewHeader> m_header;
    std::unique_ptr<PreviewSections> m_sections;
    std::unique_ptr<PreviewKnobs> m_knobs;
    std::unique_ptr<PreviewSearchMarks> m_searchMarks;
    std::unique_ptr<PreviewTextEditing> m_editing;
    std::unique_ptr<PreviewStatusButtons> m_statusButtons;
    std::unique_ptr<PreviewToDoList> m_toDos;
};
