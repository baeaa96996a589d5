#include "gui/mainwin/MainWindowSaving.h"

#include "core/app/ScopedFlag.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notewin_base/MainWindowNoteSaver.h"
#include "core/notewin_base/NoteSaver.h"
#include "core/notewin_base/SaveInteraction.h"
#include "core/notewin_base/ShownNoteState.h"
#include "core/storage/IndexWriter.h"
#include "core/storage/NoteStore.h"
#include "core/text/StyleRunString.h"
#include "gui/app/App.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/app/WaitPointer.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/notewin/NoteWindowOpener.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/PreviewTextEditing.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/text/WebAddressStyling.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QTextDocument>
#include <QTreeView>

MainWindowSaving::MainWindowSaving(MainWindow& window, App& app)
    : m_window(window)
    , m_app(app)
    , m_refresh(window)
{
}

PreviewSink::FlushResult MainWindowSaving::savePreview(PreviewSink::FlushMode mode)
{
    MainWindowNoteSaver saver(*this, m_app.dialogs(), &m_app.noteCipher());
    const PreviewSink::FlushResult result = saver.run(mode);
    // The bar's Save button and the menus follow a dirty state the saver cleared.
    if (PreviewPane* preview = m_window.previewPane(); preview && !m_window.shownNote()->isNoteDirty) {
        preview->editing().markClean();
    }
    return result;
}

SaveNote_Interaction_Result MainWindowSaving::saveNote(int mode, bool dropAttachments)
{
    return runSave(*this, mode, dropAttachments);
}

SaveNote_Interaction_Result MainWindowSaving::saveNoteOf(SaveInteractionWindow& window, int mode)
{
    return runSave(window, mode, false);
}

SaveNote_Interaction_Result MainWindowSaving::runSave(SaveInteractionWindow& window, int mode, bool dropAttachments)
{
    MainWindowLoading& loading = m_window.loading();
    NoteStore* store = loading.store();
    if (!store) {
        return { SaveNote_Interaction_Result::NotWritten, std::nullopt, std::nullopt };
    }
    if (loading.indexNeedsRebuild() && !m_window.state().isIndexLoading) {
        QApplication::beep();
        NoticeRequest notice;
        notice.message = MainWindowNoteSaver::rebuildMessage();
        notice.icon = DialogIcon::Caution;
        m_app.dialogs().showNotice(notice);
        const NoteItem* current = window.fieldSource().CurrentNoteItem();
        return { SaveNote_Interaction_Result::NotWritten,
                 current ? std::optional<NoteItem>(*current) : std::nullopt,
                 std::nullopt };
    }
    watchIndexWriter(*store);
    const WaitPointer wait;
    NoteSaver writer(*store, m_app.dialogs(), &m_app.noteCipher(), loading.thisIndex());
    writer.setIndexRebuilding(m_window.state().isIndexRebuilding);
    SaveInteraction::Services services {
        writer, m_app.dialogs(), m_refresh, loading.thisIndex(), &m_app.noteCipher(), m_app.QuillmarDocsPath
    };
    SaveNote_Interaction_Result result = SaveInteraction(window, services).SaveNote_Interaction(mode, dropAttachments);
    m_window.controls().BottomBar->update();
    return result;
}

void MainWindowSaving::watchIndexWriter(NoteStore& store)
{
    IndexWriter& writer = store.indexWriter();
    if (m_watchedWriter == &writer) {
        return;
    }
    m_watchedWriter = &writer;
    // The writer says once when a background write fails; saves go on.
    QObject::connect(&writer, &IndexWriter::writeFailed, &m_window, [dialogs = &m_app.dialogs()](const QString& why) {
        NoticeRequest notice;
        notice.message = IndexWriter::failureMessage();
        notice.explanation = why;
        notice.icon = DialogIcon::Caution;
        dialogs->showNotice(notice);
    });
}

ShownNoteState& MainWindowSaving::shownNote()
{
    return *m_window.shownNote();
}

QString MainWindowSaving::previewPanePath() const
{
    return m_window.controls().previewPanePath->text();
}

QString MainWindowSaving::paneText() const
{
    return m_window.notesText();
}

QString MainWindowSaving::paneStyleString() const
{
    return m_window.styleStringOfText();
}

QByteArray MainWindowSaving::paneStyleData() const
{
    return m_window.styleData();
}

void MainWindowSaving::FormatURLs()
{
    // Styling only: the plain text stays, so the note is not marked edited.
    ::FormatURLs(WebAddressMode::Format, *m_window.controls().theNotes);
}

void MainWindowSaving::dropPaneEdits()
{
    const ShownNoteState& shown = *m_window.shownNote();
    QTextDocument& document = *m_window.controls().theNotes->document();
    ScopedFlag guard(m_window.KillChangeEvent);
    if (shown.CurrentNoteItem) {
        StyleRunString::SetStyleString(document, shown.CurrentNoteItem->Note, shown.CurrentNoteItem->StyleString);
    } else {
        document.clear();
    }
    document.clearUndoRedoStacks();
}

bool MainWindowSaving::isIndexLoading() const
{
    return m_window.state().isIndexLoading;
}

bool MainWindowSaving::indexNeedsRebuild() const
{
    return m_window.loading().indexNeedsRebuild();
}

void MainWindowSaving::openNoteWindow(const NoteItem& note)
{
    m_window.noteWindows().EditNote(note, QString(), true);
}

bool MainWindowSaving::isOpenInNoteWindow(const QString& storedPath) const
{
    return m_app.CheckForThisNoteWindow(storedPath) != nullptr;
}

std::optional<NoteItem> MainWindowSaving::readNoteFile(const QString& storedPath)
{
    BrowserPane* browser = m_window.browserPane();
    NoteFileReader reader(
        m_app.QuillmarDocsPath, m_app.dialogs(), browser ? browser->readerHooks() : NoteFileReader::Hooks());
    return reader.MakeNoteItemFromXML(storedPath, true);
}

QDateTime MainWindowSaving::now() const
{
    return QDateTime::currentDateTime();
}

NoteFieldSource& MainWindowSaving::fieldSource()
{
    return m_window;
}

QString MainWindowSaving::creationText() const
{
    return m_window.controls().theDateCreated->text();
}

QStringList MainWindowSaving::ModFieldNames() const
{
    return m_window.shownNote()->ModFieldNames;
}

void MainWindowSaving::Set_theFlagged(bool flagged)
{
    m_window.controls().theFlaggedCanvas->setHidden(!flagged);
}

void MainWindowSaving::dropAttachmentRows()
{
    if (QAbstractItemModel* rows = m_window.controls().AttListBox->model()) {
        rows->removeRows(0, rows->rowCount());
    }
}

void MainWindowSaving::takeSavedNote(const NoteItem& saved)
{
    if (PreviewPane* preview = m_window.previewPane()) {
        preview->ManageCurrentGlobals(1, &saved);
    }
}

void MainWindowSaving::Set_KillChangeEvent(bool kill)
{
    m_window.KillChangeEvent = kill;
}
