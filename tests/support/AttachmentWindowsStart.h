#pragma once

#include "core/browser/DetailsColumn.h"
#include "core/mainwin/BrowserRestore.h"
#include "gui/app/App.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowOpener.h"
#include "platform/desktop/FakeDesktopServices.h"
#include "platform/keystore/MemoryKeyStore.h"
#include "support/BrowserClicks.h"
#include "support/MainWindowStart.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>

// A new user's start with notes in Work brought in from files, every status
// shown; the desktop services are the fake, so nothing opens for real. Set
// up any other service first, then call start().
struct AttachmentWindowsStart : MainWindowStart
{
    QTemporaryDir outside;
    ScriptedDialogs* dialogs = nullptr;
    FakeDesktopServices* desktop = nullptr;

    bool start(const QStringList& titles)
    {
        app().setKeyStore(std::make_unique<MemoryKeyStore>());
        auto fake = std::make_unique<FakeDesktopServices>();
        desktop = fake.get();
        app().setDesktopServices(std::move(fake));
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
        return QTest::qWaitFor([this, &titles] { return details()->model()->rowCount() == titles.size(); });
    }

    void showAll() const
    {
        BrowserTableState all;
        all.status = 3;
        all.category = QStringLiteral("All");
        all.title = QStringLiteral("All");
        main->browser().SetTableState(all);
    }

    QString outsideNote(const QString& title, bool encrypted = false, const QString& fileName = QString()) const
    {
        QByteArray bytes = TestFiles::fixture(QStringLiteral("notes/plain-note.Quillmo"));
        bytes.replace("<Title>Plans</Title>", "<Title>" + title.toUtf8() + "</Title>");
        if (encrypted) {
            bytes.replace("<Encryption>false</Encryption>", "<Encryption>true</Encryption>");
        }
        const QString path = outside.filePath(fileName.isEmpty() ? title + QStringLiteral(".Quillmo") : fileName);
        TestFiles::write(path, bytes);
        return path;
    }

    // A user's file outside the notes folder.
    QString file(const QString& name, const QByteArray& bytes = "the user's bytes") const
    {
        const QString path = outside.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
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
    // The native "Attachments" folder of a note.
    QString attachmentsOf(const QString& title) const
    {
        QString stored = pathOf(title);
        stored = stored.left(stored.lastIndexOf(QLatin1Char(':')));
        stored.replace(QLatin1Char(':'), QLatin1Char('/'));
        return app().QuillmarDocsPath + stored + QStringLiteral("/Attachments");
    }
};
