#pragma once

#include "core/model/NoteItem.h"
#include "gui/mainwin/MainWindowCommandPart.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

class App;
class MainWindow;

// The print command (MainWindow::PrintNote) and Page Setup of the main
// window: the print options, gathering the notes (the whole index, the
// details table's rows or the given note), then the note report or the
// to-do list through the printer dialog. Encrypted notes print opened while
// the notes are unlocked and are left out, with a word, while they are not.
class MainWindowPrint : public MainWindowCommandPart
{
    Q_DECLARE_TR_FUNCTIONS(MainWindowPrint)

public:
    MainWindowPrint(MainWindow& window, App& app);

    bool handles(MenuCommand command) const override;
    bool answers(MenuCommand command) const override;
    bool run(MenuCommand command) override;

    // note: the note a note window prints (plain text); none prints from the
    // main window. pageSetup: that window's page setup; empty uses the main
    // window's.
    void PrintNote(const std::optional<NoteItem>& note, const QString& pageSetup = QString());
    void _FilePageSetup_Action();

    // What the last print did, for the tests.
    struct LastRun
    {
        int sheets = 0;
        int pagesLaidOut = 0;
        int notesComposed = 0;
        QStringList printedPaths;
        QStringList printedTexts;
    };
    const LastRun& lastRun() const { return m_lastRun; }

    static QString nothingToPrintMessage();
    static QString lockedNotesMessage(int count);

private:
    QList<NoteItem> gather(const std::optional<NoteItem>& note, int mode, bool printAll, bool includeClosed);
    // The note at path read with its fields opened; one that does not open is left out.
    void readInto(QList<NoteItem>& notes, QStringList& taken, const QString& path);
    // Opens the sealed notes given while unlocked, leaves them out otherwise;
    // how many were left out, those readInto left out included.
    int openEncrypted(QList<NoteItem>& notes);
    void notice(const QString& message);

    MainWindow& m_window;
    App& m_app;
    LastRun m_lastRun;
    int m_leftOut = 0; // encrypted notes the gathering could not open
};
