#pragma once

#include "core/browser/DetailsColumn.h"
#include "core/mainwin/BrowserRestore.h"
#include "gui/app/App.h"
#include "gui/attachments/AttachmentListModel.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/browser/DetailsTableModel.h"
#include "gui/mainwin/BrowserPane.h"
#include "gui/mainwin/MainWindowLoading.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/notewin/NoteWindow.h"
#include "platform/desktop/FakeDesktopServices.h"
#include "platform/keystore/MemoryKeyStore.h"
#include "support/BrowserClicks.h"
#include "support/MainWindowStart.h"
#include "support/NoteWindowsStart.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>

// Selects exactly these rows of an attachment list.
inline void select(AttachmentListView* list, const QList<int>& rows)
{
    list->clearSelection();
    for (const int row : rows) {
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// One cell of every row of an attachment list, top to bottom.
inline QStringList column(const AttachmentListModel* model, int column)
{
    QStringList cells;
    for (const QStringList& row : model->rows()) {
        cells.append(row.value(column));
    }
    return cells;
}

// The note-window start (notes in Work brought in from files, Open and
// unflagged, every status shown) with the desktop services faked, so nothing
// opens for real. Set up any other service first, then call start().
struct AttachmentWindowsStart : NoteWindowsStart
{
    FakeDesktopServices* desktop = nullptr;

    bool start(const QStringList& titles)
    {
        app().setKeyStore(std::make_unique<MemoryKeyStore>());
        auto fake = std::make_unique<FakeDesktopServices>();
        desktop = fake.get();
        app().setDesktopServices(std::move(fake));
        return NoteWindowsStart::start(titles);
    }

    using NoteWindowsStart::outsideNote;
    QString outsideNote(const QString& title, bool encrypted, const QString& fileName = QString()) const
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

    // The native "Attachments" folder of a note.
    QString attachmentsOf(const QString& title) const
    {
        QString stored = pathOf(title);
        stored = stored.left(stored.lastIndexOf(QLatin1Char(':')));
        stored.replace(QLatin1Char(':'), QLatin1Char('/'));
        return app().QuillmarDocsPath + stored + QStringLiteral("/Attachments");
    }
};
