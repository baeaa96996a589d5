#pragma once

#include "core/browser/DetailsColumn.h"
#include "core/mainwin/BrowserRestore.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/notewin/NoteWindow.h"
#include "support/BrowserClicks.h"
#include "support/MainWindowStart.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <functional>

// The note windows on screen.
inline QList<NoteWindow*> openNoteWindows()
{
    QList<NoteWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<NoteWindow*>(widget); window && window->isVisible()) {
            windows.append(window);
        }
    }
    return windows;
}

// Closes every note window, hidden ones too, without the save question and waits until they
// are gone for good, so the next opening of a note makes a new window.
inline bool dropNoteWindows()
{
    QList<QPointer<NoteWindow>> closing;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<NoteWindow*>(widget);
        if (!window) {
            continue;
        }
        window->state().shown.isNoteDirty = false;
        window->hide();
        window->deleteLater();
        closing.append(window);
    }
    return QTest::qWaitFor([&closing] {
        return std::all_of(closing.cbegin(), closing.cend(), [](const QPointer<NoteWindow>& w) { return !w; });
    });
}

// A new user's start with Open notes in Work brought in from files (by
// default Alpha and Beta, unflagged), the strip on All. Set up the
// application's services first, then call start().
struct NoteWindowsStart : MainWindowStart
{
    QTemporaryDir outside;
    ScriptedDialogs* dialogs = nullptr;
    // Changes a brought-in note's file before it is handed over.
    std::function<void(QByteArray& bytes)> shapeNote;

    bool start(const QStringList& titles = { QStringLiteral("Alpha"), QStringLiteral("Beta") })
    {
        if (!openWindow()) {
            return false;
        }
        dialogs = scratch.dialogs;
        if (!QTest::qWaitFor([this] { return main->state().MainWindowOpen && !main->loading().isLoading(); })) {
            return false;
        }
        for (const QString& title : titles) {
            app().Event_OpenDocument(outsideNote(title));
        }
        showAll();
        main->activateWindow();
        return QTest::qWaitForWindowActive(main) && details()->model()->rowCount() == titles.size();
    }

    void showAll(int status = 3) const
    {
        BrowserTableState all;
        all.status = status;
        all.category = QStringLiteral("All");
        all.title = QStringLiteral("All");
        main->browser().SetTableState(all);
    }

    QString outsideNote(const QString& title) const
    {
        QByteArray bytes = TestFiles::fixture(QStringLiteral("notes/plain-note.Quillmo"));
        bytes.replace("<Title>Plans</Title>", "<Title>" + title.toUtf8() + "</Title>");
        bytes.replace("<Status>1</Status>", "<Status>0</Status>");
        bytes.replace("<Flag>true</Flag>", "<Flag>false</Flag>");
        if (shapeNote) {
            shapeNote(bytes);
        }
        const QString path = outside.filePath(title + QStringLiteral(".Quillmo"));
        TestFiles::write(path, bytes);
        return path;
    }

    QTreeView* details() const { return main->browserPane()->detailsTable(); }
    int rowOf(const QString& title) const
    {
        return int(BrowserClicks::rowsOf(details(), DetailsColumn::Title).indexOf(title));
    }
    QString pathOf(const QString& title) const
    {
        return main->browserPane()->detailsModel()->cellText(rowOf(title), DetailsColumn::Path);
    }
    NoteWindow* edit(const QString& title) const
    {
        const std::optional<NoteItem> note = main->browserPane()->MakeNoteItemFromXML(pathOf(title), false);
        return note ? main->noteWindows().EditNote(*note, QString(), true) : nullptr;
    }
    // The note opened in its window, active so that keys reach it; null if it never became active.
    NoteWindow* editActive(const QString& title) const
    {
        NoteWindow* window = edit(title);
        if (window) {
            window->activateWindow();
            if (!QTest::qWaitForWindowActive(window)) {
                return nullptr;
            }
        }
        return window;
    }
    // A new note window, active so that keys reach it; null if it never became active.
    NoteWindow* newActiveNote() const
    {
        NoteWindow* window = main->noteWindows().NewNote_Preface();
        if (window) {
            window->activateWindow();
            if (!QTest::qWaitForWindowActive(window)) {
                return nullptr;
            }
        }
        return window;
    }
};
