#pragma once

#include "core/notebook/NoteBook.h"
#include "core/notebook/NoteEdit.h"
#include "core/notewin_base/BulkJob.h"
#include "gui/mainwin/MainWindowCommandPart.h"

#include <QCoreApplication>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class App;
class MainWindow;
class IndexWriter;
class NoteStore;

// The main window's commands that change many notes: Category/Title Change,
// Change Status To Open/Closed/Other and Toggle Flag(s). They share one job
// runner (BulkJob), one at a time, which the quit stops before the next note.
// Each command is enabled only while it can act; every note it cannot change
// is named in one notice at the end.
class MainWindowBulk : public QObject, public MainWindowCommandPart
{
    Q_OBJECT

public:
    MainWindowBulk(MainWindow& window, App& app);
    ~MainWindowBulk() override;

    bool handles(MenuCommand command) const override;
    bool answers(MenuCommand command) const override;
    bool run(MenuCommand command) override;

    // The commands.
    void EditCategoryTitleChange();
    void ChangeStatus(const QString& word);
    void ToggleFlags();
    // One note's flag, as a job of its own row.
    bool SetFlag(const QString& path, bool flag);
    // Clears these keywords from every note whose keyword is one of them,
    // letter case ignored; null when the job cannot start. While locked the
    // encrypted notes are hidden, so a notice at the end says they kept theirs.
    BulkJob* RemoveKeywords(const QStringList& keywords);
    static QString encryptedKeptKeywordMessage();

    using ChangeFor = std::function<NoteEdit::Change(const QString& storedPath)>;
    using WhenDone = std::function<void(const BulkJob::Outcome&)>;
    // Starts a job over these notes once the preview's edits are settled;
    // null when it cannot start (a job runs, no index, the user kept edits).
    // whenDone runs first at the end, then the notice of skipped notes.
    BulkJob* startJob(const QStringList& paths, ChangeFor changeFor, WhenDone whenDone);
    bool isBusy() const { return m_job != nullptr; }
    BulkJob* currentJob() const { return m_job.get(); }
    // The note's stored path after the running or last job moved it; the
    // path itself when it did not.
    QString pathAfterJob(const QString& storedPath) const { return m_moved.value(storedPath, storedPath); }

    // The quit's step: a running job stops before its next note.
    void stopForQuit();

    // The details table's selected rows that name a note, in row order.
    QStringList selectedPaths() const;

Q_SIGNALS:
    // A job has ended and its notice, if any, was shown.
    void jobFinished();

private:
    void finishJob();
    bool canStart() const;

    MainWindow& m_window;
    App& m_app;
    // Held still while a job runs, so the whole batch reaches the index file
    // in one write at its end.
    IndexWriter* m_heldWriter = nullptr; // the store's, paused while the job runs
    std::unique_ptr<BulkJob> m_job;
    // The note book's announcements, held while a job runs: the browser and
    // the preview follow its notes once, at the end.
    std::unique_ptr<NoteBook::Hold> m_heldAnnouncements;
    std::optional<NoticeRequest> m_calendarNotice; // the first a to-do's calendar gave
    WhenDone m_whenDone;
    QHash<QString, QString> m_moved;
    std::unique_ptr<QObject> m_runner; // the command object of the running job
};
