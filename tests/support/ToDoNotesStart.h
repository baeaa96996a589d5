/*
 * Drives a main window through start-up and note import, then lets a test compare what the index
 * and the disk hold. Call start first and go on only if it returns true: it sets the dialogs and
 * calendar pointers, and the lookups need the loaded index. Those lookups go from a title to the
 * index entry's stored path, and from there to the file.
 */
#pragma once

#include "core/index/IndexObject.h"
#include "core/notefile/NoteFileReader.h"
#include "core/notefile/NoteFileWriter.h"
#include "gui/app/App.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "core/todos/FakeCalendarStore.h"
#include "support/MainWindowStart.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <optional>

// A new user's start with the given notes brought in from files, a fake
// calendar store and the strip on All; and the notes' files read back.
struct ToDoNotesStart : MainWindowStart
{
    QTemporaryDir outside;
    ScriptedDialogs* dialogs = nullptr;
    FakeCalendarStore* calendar = nullptr;

    bool start(const QList<NoteItem>& notes)
    {
        if (!openWindow()) {
            return false;
        }
        dialogs = scratch.dialogs;
        auto store = std::make_unique<FakeCalendarStore>();
        // The app takes ownership below, so this plain pointer is kept for the test to reach the
        // fake; it must not be deleted here.
        calendar = store.get();
        app().setCalendarStore(std::move(store));
        // Runs the event loop until loading has ended, so the notes are opened into a finished
        // index.
        if (!QTest::qWaitFor([this] { return main->state().MainWindowOpen && !main->loading().isLoading(); })) {
            return false;
        }
        for (const NoteItem& note : notes) {
            const QString path = outside.filePath(note.Title + QStringLiteral(".Quillmo"));
            TestFiles::write(path, NoteFileWriter::document(note, {}));
            app().Event_OpenDocument(path);
        }
        BrowserTableState all;
        all.status = 3;
        main->browser().SetTableState(all);
        main->activateWindow();
        // A notice shown during the import makes the start fail, even with the window active.
        return QTest::qWaitForWindowActive(main) && dialogs->notices.isEmpty();
    }

    QTreeView* details() const { return main->browserPane()->detailsTable(); }

    QString pathOf(const QString& title) const
    {
        // The first entry with this title wins, whatever its category, so tests need distinct
        // titles.
        for (const dObjectPtr& entry : main->loading().thisIndex()->dList()) {
            if (entry->tName == title) {
                return entry->Path;
            }
        }
        return QString();
    }
    QString nativePathOf(const QString& title) const
    {
        // Colons are replaced in the stored part only: "Work:Plans:Milk.Quillmo" ends as
        // "Work/Plans/Milk.Quillmo" below the documents folder. An unknown title gives that
        // folder's path alone.
        return app().QuillmarDocsPath + pathOf(title).replace(QLatin1Char(':'), QLatin1Char('/'));
    }
    std::optional<NoteItem> stored(const QString& title) const
    {
        return NoteFileReader(app().QuillmarDocsPath, *dialogs).MakeNoteItemFromXML(pathOf(title), true);
    }
    // The to-dos' texts in the note's file, done ones marked " done".
    QStringList storedTexts(const QString& title) const
    {
        const std::optional<NoteItem> note = stored(title);
        if (!note) {
            // A marker entry keeps a failed read distinct from a note without to-dos, which gives
            // an empty list.
            return { QStringLiteral("<unreadable>") };
        }
        QStringList texts;
        for (const ToDoObject& item : note->ToDos) {
            texts.append(item.todoText + (item.status ? QStringLiteral(" done") : QString()));
        }
        return texts;
    }
};
