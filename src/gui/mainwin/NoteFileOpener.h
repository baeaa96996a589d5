#pragma once

#include "core/model/NoteItem.h"

#include <QObject>
#include <QString>

#include <optional>

class App;
class MainWindow;

// Opens a note file handed over from outside (the file manager, the command
// line, File > Open, a recovered copy) in the main window. The file is the
// indexed note only when it is that note's own file in the documents folder;
// any other file is filed as a new note, so its content never replaces an
// indexed note and the opened file itself is left alone. The note is then
// shown and selected with the browser's filters cleared.
class NoteFileOpener : public QObject
{
    Q_OBJECT

public:
    // A child of the window, where its loading finds it; the window holds it.
    NoteFileOpener(MainWindow& window, App& app);

    // path: a native absolute path, or a stored path beginning with ":".
    // While the index loads or is rebuilt, the path waits until it is done.
    void OpenThisFile(const QString& path);

    static QString encryptedRefusal();

private:
    bool queueWhileBusy(const QString& path);
    bool isIndexed(const QString& storedPath) const;
    // Whether nativePath is the file at the place the note's path names.
    bool isOwnFile(const NoteItem& note, const QString& nativePath) const;
    // plain: the note with its protected fields open, as the preview takes it.
    void showInBrowser(const QString& storedPath, const NoteItem& plain);

    MainWindow& m_window;
    App& m_app;
};
