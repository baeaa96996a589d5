#pragma once

#include "core/mainwin/PreviewSink.h"
#include "core/notewin_base/ShownNoteState.h"
#include "core/app/WindowThemeObject.h"
#include "gui/app/App.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowBottomBar.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/mainwin/PreviewTextEditing.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/text/SpellCheckEditField.h"
#include "support/FakePreviewSaving.h"
#include "support/ScriptedDialogs.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <functional>
#include <memory>

// A laid-out, active main window over a notes home with one note file, its
// preview editable, and fakes in place of the savers: each fake records its
// call with what the pane showed at that moment and answers what the test sets.
struct PreviewEditingFixture
{
    static inline const QString s_path = QStringLiteral(":Work:Plans:Plan.Quillmo");
    // The fixture note's text as the pane shows it.
    static inline const QString s_text = QStringLiteral("First line\nSecond line caf\u00e9 = &lt;tag&gt;\tend");

    QTemporaryDir root;
    QString home = root.filePath(QStringLiteral("Quillmar"));
    QString docs = home + QStringLiteral("/Quillmar Documents");
    App app;
    ScriptedDialogs* dialogs = nullptr;
    // Declared before the window, which may still flush as it goes.
    FakePreviewSaving saving;
    std::unique_ptr<MainWindow> main;
    PreviewPane* pane = nullptr;

    // "saveNow", "takeEditsIntoNote", "saveStatus", "flushEdits" (asking first), each with the
    // pane's state: "saveStatus status=0 dirty=false text=...".
    QStringList calls;
    PreviewSink::FlushResult saveNowAnswer = PreviewSink::FlushResult::Saved;
    PreviewSink::FlushResult takeEditsAnswer = PreviewSink::FlushResult::Saved;
    int saveStatusAnswer = 1;

    // settings: the preferences read at start-up, before the window opens.
    explicit PreviewEditingFixture(const std::function<void(AppSettings&)>& settings = {})
    {
        app.setMenuBar(std::make_unique<MenuBar1>());
        WindowThemeObject::SetDefaultThemes(app);
        app.WindowTheme = QStringLiteral("Built-in Standard");
        // The pane proportions a new prefs file gives.
        app.NoteWidth = 0.4;
        app.DetailsHeight = 0.4;
        app.DetailsDateCol = 1;
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        app.setDialogs(std::move(scripted));
        app.QuillmarFolderPath = home + QLatin1Char('/');
        app.QuillmarDocsPath = docs;
        TestFiles::write(native(s_path), TestFiles::fixture(QStringLiteral("notes/plain-note.Quillmo")));
        if (settings) {
            settings(app);
        }

        main = std::make_unique<MainWindow>(app);
        pane = main->previewPane();
        scriptSaving();
        pane->setSaving(&saving);
        pane->Open();
        main->showLaidOut();
        if (!QTest::qWaitForWindowActive(main.get())) {
            qFatal("the main window did not become active");
        }
    }

    // A note window the test opened (the New button opens one) refers to this
    // fixture's application, so it goes before the application does.
    ~PreviewEditingFixture()
    {
        QList<QPointer<NoteWindow>> windows;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<NoteWindow*>(widget)) {
                windows.append(window);
            }
        }
        for (const QPointer<NoteWindow>& window : std::as_const(windows)) {
            delete window.data();
        }
    }

    // The savers as fakes. Like the real ones, a save or a drop leaves the note clean.
    void scriptSaving()
    {
        saving.flush = [this](PreviewSink::FlushMode mode) {
            using Mode = PreviewSink::FlushMode;
            switch (mode) {
            case Mode::SaveNow:
                record(QStringLiteral("saveNow"));
                if (saveNowAnswer == PreviewSink::FlushResult::Saved) {
                    setClean();
                }
                return saveNowAnswer;
            case Mode::TakeIntoNote:
                record(QStringLiteral("takeEditsIntoNote"));
                if (takeEditsAnswer == PreviewSink::FlushResult::Saved
                    || takeEditsAnswer == PreviewSink::FlushResult::Discarded) {
                    setClean();
                }
                return takeEditsAnswer;
            case Mode::AskFirst:
                break;
            }
            record(QStringLiteral("flushEdits"));
            return PreviewSink::FlushResult::NothingToSave;
        };
        saving.saveStatus = [this] {
            record(QStringLiteral("saveStatus"));
            if (saveStatusAnswer == 1) {
                setClean();
            }
            return saveStatusAnswer == 1;
        };
    }

    QString native(const QString& storedPath) const
    {
        return docs + QString(storedPath).replace(QLatin1Char(':'), QLatin1Char('/'));
    }

    template <class W> W* find(const char* name) const
    {
        auto* w = main->findChild<W*>(QString::fromLatin1(name));
        if (!w) {
            qFatal("no control %s", name);
        }
        return w;
    }
    SpellCheckEditField* notes() const { return find<SpellCheckEditField>("theNotes"); }
    QWidget* bar() const { return find<QWidget>("BottomBar"); }
    QRadioButton* radio(int status) const
    {
        return find<QRadioButton>(QStringLiteral("theStatus%1").arg(status).toLatin1().constData());
    }
    const ShownNoteState& shown() const { return *main->shownNote(); }
    bool dirty() const { return shown().isNoteDirty; }
    bool saveOffered() const
    {
        return main->bottomBar().availableButtons().testFlag(BottomBarGeometry::ButtonFlag::Save);
    }
    bool itemEnabled(const char* name) const
    {
        app.menuBar()->refreshEnabling();
        const QAction* item = app.menuBar()->findItem(QLatin1String(name));
        return item && item->isEnabled();
    }

    // Shows the note file and puts the caret at the end of its text, in the text.
    bool showNote()
    {
        if (!pane->showNoteAt(s_path)) {
            return false;
        }
        calls.clear(); // the flushes of showing
        notes()->setFocus();
        notes()->moveCursor(QTextCursor::End);
        return notes()->hasFocus();
    }
    // Shows the note and types into it as the user does.
    bool showAndType(const QString& typed)
    {
        if (!showNote()) {
            return false;
        }
        QTest::keyClicks(notes(), typed);
        return notes()->toPlainText() == s_text + typed;
    }

private:
    void record(const QString& hook)
    {
        calls << QStringLiteral("%1 status=%2 dirty=%3 text=%4")
                     .arg(hook)
                     .arg(main->selectedStatus())
                     .arg(dirty() ? QStringLiteral("true") : QStringLiteral("false"), notes()->toPlainText());
    }
    void setClean()
    {
        main->shownNote()->isNoteDirty = false;
        main->shownNote()->KeyDownByUser = false;
    }
};
