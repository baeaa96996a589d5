/*
 * Fills an AttachmentOperations::Section with callbacks into the main window and the app, gives it
 * to the window, and connects the attachment list's signals. The callbacks look up the preview
 * pane, the controls and the loading state when they are called, so they follow the window as it
 * changes. A reorder of the rows is handled here: the note is marked changed first and then saved
 * through the same section.
 */
#include "gui/mainwin/PreviewAttachments.h"

#include "core/notewin_base/DirtyComparison.h"
#include "core/notewin_base/SaveInteraction.h"
#include "gui/app/App.h"
#include "gui/attachments/AttachmentListModel.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/attachments/AttachmentOperations.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowSaving.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/PreviewSections.h"
#include "gui/mainwin/PreviewTextEditing.h"
#include "gui/ui/controls/QuillmarControls.h"

#include <QApplication>
#include <QLabel>
#include <QToolButton>

bool PreviewAttachments::settleEditsBeforeDrop(MainWindow& window)
{
    return window.settlePreviewEdits();
}

void PreviewAttachments::connect(MainWindow& window, App& app)
{
    const MainWindowControls& c = window.controls();
    AttachmentListView* list = c.AttListBox;
    AttachmentOperations::Section section;
    section.list = list;
    section.label = c.AttLabelBlack;
    section.isMainWindow = true;
    section.markChanged = [&window](int dirtyMode) {
        // Whatever the mode, the preview's note now differs from its file
        // until a save says otherwise.
        Q_UNUSED(dirtyMode);
        // The pane is looked up on each call and may be null; the change then goes unmarked.
        if (PreviewPane* preview = window.previewPane()) {
            preview->editing().markFieldEdited(QStringLiteral("Attachment"));
        }
    };
    // The commands learn only whether the note was written: each outcome other than saved comes
    // back as false.
    section.save = [&window] { return window.saving().saveNote(SaveInteraction::UpdateExisting).isSaved(); };
    section.isIndexLoading = [&window] { return window.state().isIndexLoading; };
    section.openNote = [&app](const QString& path) { app.Event_OpenDocument(path); };
    section.noteWindowFor = [&app](const QString& storedPath) { return app.CheckForThisNoteWindow(storedPath); };
    section.beep = [] { QApplication::beep(); };
    section.beforeDrop = [&window] { return settleEditsBeforeDrop(window); };
    section.isSectionOpen = [&window] { return window.controls().AttDisclosure->isChecked(); };
    section.openSection = [&window] {
        if (PreviewPane* preview = window.previewPane()) {
            preview->sections().setSectionOpen(window.controls().AttDisclosure, true);
        }
    };
    // The list is empty when there is no strip or its search field reports no search state.
    section.parsedSearch = [&window] {
        const QuillmarControls* strip = window.controls().TopControls;
        return strip && strip->GetSearchFieldState() ? strip->GetParsedSearchString(QString()) : QStringList();
    };
    // The local section is moved from here and must not be read again. The reorder handler below
    // therefore fetches the section back from the window.
    window.setAttachmentSection(std::move(section));
    QObject::connect(list, &AttachmentListView::keyPressed, &window, &MainWindow::KeyDownAttachment);
    QObject::connect(list, &QAbstractItemView::doubleClicked, &window, &MainWindow::DoubleClickAttachment);
    // The window is the context object as well, so the connection ends with it and the captured
    // reference cannot outlive it.
    QObject::connect(list->attachments(), &AttachmentListModel::reordered, &window, [&window] {
        const AttachmentOperations::Section& rows = window.attachmentOperations()->section();
        rows.markChanged(DirtyComparison::MarkDirty);
        // The new order is the note's as soon as it is written; a save that
        // did not happen has said why and leaves the note changed.
        if (window.CurrentNoteItem()) {
            // Without a current note item there is nothing to write, and the rows are only marked
            // changed.
            rows.save();
        }
    });
}
