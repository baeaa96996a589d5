#pragma once

#include "gui/notewin/NoteWindowHost.h"

// A note window's host for tests that give a window a note book and nothing
// else of a main window: every other call does nothing.
class StandInNoteWindowHost : public NoteWindowHost
{
public:
    NoteBook* book = nullptr;
    SaveContext context;

    NoteBook* noteBook() override { return book; }
    SaveContext saveContext() override { return context; }
    std::optional<NoteItem> readNote(const QString&) override { return std::nullopt; }
    void deleteNote(const QString&) override { }
    void previewStatus(const QString&, int) override { }
    void activated(NoteWindow*) override { }
    NewNoteProposal::Input newNoteContext() override { return {}; }
    NoteWindow* createWindow(const NoteWindow*) override { return nullptr; }
    int takeUntitledNumber() override { return 0; }
    QString defaultToolbarHeaderState() override { return QStringLiteral("1,1"); }
    void sizeChanged(const QString&) override { }
    bool requestUnlock(std::function<void(UnlockEnd)>) override { return false; }
    QString unlockRefusal() override { return {}; }
    void editNote(const NoteItem&) override { }
    void toolbarHeaderStateChosen(const QString&) override { }
    void toDoShowingChanged(bool) override { }
    void openPreferences() override { }
    void printNote(const NoteItem&, const QString&) override { }
};
