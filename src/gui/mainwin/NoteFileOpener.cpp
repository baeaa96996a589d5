#include "gui/mainwin/NoteFileOpener.h"

#include "core/app/PathResolver.h"
#include "core/loading/IndexLoader.h"
#include "core/index/IndexObject.h"
#include "core/loading/IndexUpkeep.h"
#include "core/mainwin/BrowserRestore.h"
#include "core/mainwin/PreviewSink.h"
#include "core/notebook/NoteBook.h"
#include "core/notewin_base/ShownNoteState.h"
#include "core/security/NoteCipher.h"
#include "gui/app/App.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"

#include <QFileInfo>

NoteFileOpener::NoteFileOpener(MainWindow& window, App& app)
    : QObject(&window)
    , m_window(window)
    , m_app(app)
{
    // The loading finds it here when it hands the application its opener.
    setObjectName(QStringLiteral("NoteFileOpener"));
}

QString NoteFileOpener::encryptedRefusal()
{
    return tr("You cannot open this file because it is encrypted or it is not a Quillmar file.  Unlock Quillmar and "
              "open the file again.");
}

void NoteFileOpener::OpenThisFile(const QString& path)
{
    if (queueWhileBusy(path) || !m_window.loading().thisIndex() || !m_window.browserPane()) {
        return;
    }
    // The shown note's edits go first: the opened file may be that very note.
    if (!PreviewSink::mayProceed(m_window.preview().flushPendingEdits(PreviewSink::FlushMode::AskFirst))) {
        return;
    }
    // Read with every protected field opened up front: a note that does not
    // open (locked, another password, a damaged field) is neither filed nor shown.
    NoteRead::Mode mode;
    mode.place = NoteRead::Place::Anywhere;
    mode.offersRebuild = true;
    mode.opened = true;
    const NoteRead::Outcome outcome = m_window.browserPane()->readNote(path, mode);
    if (outcome.result == NoteRead::Result::NotOpened) {
        m_app.ShowDialog(encryptedRefusal());
        return;
    }
    if (!outcome.note) {
        return; // the reader has said why
    }
    const NoteItem& plain = *outcome.note;
    const bool ownFile = isOwnFile(plain, outcome.nativePath);
    if (ownFile && isIndexed(plain.Path)) {
        showInBrowser(plain.Path, plain);
        return;
    }
    NoteBook* book = m_window.loading().noteBook();
    if (!book) {
        return;
    }
    // The note as filed, read back and opened: its category and title are those above.
    if (const std::optional<NoteItem> filed = book->fileAsNewNote(plain, ownFile ? plain.Path : QString())) {
        showInBrowser(filed->Path, *filed);
    }
}

bool NoteFileOpener::queueWhileBusy(const QString& path)
{
    MainWindowLoading& loading = m_window.loading();
    if (loading.loader() && loading.loader()->queueIfLoading(path)) {
        return true;
    }
    if (loading.isRebuilding()) {
        loading.upkeep()->openAfterRebuild({ path });
        return true;
    }
    return false;
}

bool NoteFileOpener::isIndexed(const QString& storedPath) const
{
    const IndexObject* index = m_window.loading().thisIndex();
    return !storedPath.isEmpty() && index && index->GetPathIndex(storedPath) >= 0;
}

bool NoteFileOpener::isOwnFile(const NoteItem& note, const QString& nativePath) const
{
    QString ownFile;
    if (note.Path.isEmpty() || !resolveStoredPath(m_app.QuillmarDocsPath, note.Path, &ownFile, nullptr)) {
        return false;
    }
    // The same file, however the path was spelt (links, "." parts).
    const QString opened = QFileInfo(nativePath).canonicalFilePath();
    return !opened.isEmpty() && opened == QFileInfo(ownFile).canonicalFilePath();
}

void NoteFileOpener::showInBrowser(const QString& storedPath, const NoteItem& plain)
{
    BrowserTableState target;
    target.category = plain.Category;
    target.title = plain.Title;
    target.status = 3; // All: the note shows whatever its status
    const QWidget* focus = m_window.focusWidget();
    target.focusName = focus ? focus->objectName() : QString();
    target.isUnlocked = m_window.state().isUnlocked;
    target.path = storedPath;
    m_window.browser().SetTableState(target);
    // Selecting the row shows its note; when the table does not list it (or
    // the row was selected already), the preview is given the note directly.
    const ShownNoteState* shown = m_window.shownNote();
    if (!shown || shown->CurrentFilePath.compare(storedPath, Qt::CaseInsensitive) != 0) {
        m_window.browserPane()->showReadNote(plain);
    }
}
