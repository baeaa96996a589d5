// Times the preview's note-text contextual menu over a 2 MB note in the main
// window: from the right-click's build (the text's state read, the items
// worked out, the menu filled with the application's font items) to the
// menu ready to show, first with a one-line selection holding a contact,
// then with the whole note selected. Medians beside the target (30 ms). The
// menu is checked each run; a wrong menu or any dialog ends with exit code 1.
//
//   bench_previewtext [--runs=N]
// (run with QT_QPA_PLATFORM=offscreen.)
#include "BenchOutput.h"
#include "SilentDialogs.h"
#include "core/app/ScopedFlag.h"
#include "core/app/WindowThemeObject.h"
#include "gui/app/App.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowTextCommands.h"
#include "gui/mainwin/PreviewPane.h"
#include "gui/menus/MenuBar1.h"
#include "gui/text/SpellCheckEditField.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextCursor>

#include <algorithm>
#include <memory>

namespace {

using BenchOutput::out;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

// About 2 MB of text in lines, one of them a contact.
QString bigText(int* contactAt)
{
    const QString line
        = QStringLiteral("Words of a long note about the garden, the car and www.example.org once more.\n");
    QString text;
    while (text.size() < 1024 * 1024) {
        text += line;
    }
    *contactAt = int(text.size());
    text += QStringLiteral("John Smith 555-123-4567 (cell)\n");
    while (text.size() < 2 * 1024 * 1024) {
        text += line;
    }
    return text;
}

bool hasItem(const QMenu& menu, const QString& text)
{
    for (const QAction* action : menu.actions()) {
        if (action->text() == text || (action->menu() && hasItem(*action->menu(), text))) {
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    const int runs = BenchOutput::option(qapp.arguments(), QStringLiteral("runs"), 11);
    QTemporaryDir root;
    App app;
    app.setMenuBar(std::make_unique<MenuBar1>());
    WindowThemeObject::SetDefaultThemes(app);
    app.WindowTheme = QStringLiteral("Built-in Standard");
    auto dialogs = std::make_unique<SilentDialogs>();
    SilentDialogs* shown = dialogs.get();
    app.setDialogs(std::move(dialogs));
    app.QuillmarFolderPath = root.filePath(QStringLiteral("Quillmar")) + QLatin1Char('/');
    app.QuillmarDocsPath = root.filePath(QStringLiteral("Quillmar/Quillmar Documents"));
    app.BuildFontMenu();
    app.BuildSizeMenu();

    MainWindow main(app);
    main.previewPane()->Open();
    main.showLaidOut();
    SpellCheckEditField& notes = *main.controls().theNotes;
    int contactAt = 0;
    {
        // Shown as the pane shows a note: editable, and no edit of the user's.
        ScopedFlag guard(main.KillChangeEvent);
        notes.setReadOnly(false);
        notes.setPlainText(bigText(&contactAt));
    }
    notes.setFocus();
    MainWindowTextCommands& commands = main.textCommands();

    bool failed = false;
    const auto time = [&](int start, int length, const QString& mustHave) {
        QTextCursor selection(notes.document());
        selection.setPosition(start);
        selection.setPosition(start + length, QTextCursor::KeepAnchor);
        notes.setTextCursor(selection);
        QList<double> ms;
        QElapsedTimer clock;
        for (int run = 0; run < runs; ++run) {
            clock.start();
            std::unique_ptr<QMenu> menu(commands.BuildCMForNotes());
            ms.append(clock.nsecsElapsed() / 1e6);
            failed = failed || !hasItem(*menu, mustHave) || !hasItem(*menu, QStringLiteral("Bold"));
        }
        return median(ms);
    };
    const double line = time(contactAt, 30, QStringLiteral("Create new Address Book entry for John Smith"));
    const double whole
        = time(0, int(notes.document()->characterCount()) - 1, QStringLiteral("Open Selection in Web Browser"));

    out() << "| step (2 MB note, " << app.FontList.size() << " fonts) | median of " << runs << " | target |\n"
          << "|---|---|---|\n";
    out() << "| preview text menu built, a contact line selected | " << QString::number(line, 'f', 1)
          << " ms | 30 ms |\n";
    out() << "| preview text menu built, the whole note selected | " << QString::number(whole, 'f', 1)
          << " ms | 30 ms |\n";
    out().flush();
    if (!shown->notices.isEmpty()) {
        out() << "dialogs: " << shown->notices.join(QStringLiteral("; ")) << "\n";
        failed = true;
    }
    return failed ? 1 : 0;
}
