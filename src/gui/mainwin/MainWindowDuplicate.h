#pragma once

#include "gui/mainwin/MainWindowCommandPart.h"

#include <QObject>

#include <optional>

class App;
class MainWindow;
class NoteItem;

// File > Duplicate: each note selected in the details table saved again as
// a new note, made from its own file (never from the preview, which shows
// one note at most). An encrypted note is opened first and sealed again by
// the save; while the notes are locked it is passed over with a word. The
// copy lists the note's attachments only when the user wants them, and the
// source keeps its own.
class MainWindowDuplicate : public QObject, public MainWindowCommandPart
{
    Q_OBJECT

public:
    MainWindowDuplicate(MainWindow& window, App& app);

    bool handles(MenuCommand command) const override { return command == MenuCommand::FileDuplicate; }
    // Notes are selected in the notes view and nothing else writes.
    bool answers(MenuCommand command) const override;
    bool run(MenuCommand command) override;

    static QString attachmentsTitle();
    static QString attachmentsQuestion(const QString& displayName);

private:
    // The note of a selected row, opened; none when it cannot be (said).
    std::optional<NoteItem> readNote(const QString& path) const;
    void notify(const QString& message, const QString& explanation = {}) const;

    MainWindow& m_window;
    App& m_app;
};
