#pragma once

#include "core/security/NoteCipher.h"
#include "gui/app/App.h"
#include "gui/mainwin/MainWindowControls.h"
#include "gui/mainwin/MainWindowLock.h"
#include "gui/notewin/NoteWindowControls.h"
#include "gui/text/SpellCheckEditField.h"
#include "gui/ui/controls/QuillmarControls.h"
#include "platform/keystore/MemoryKeyStore.h"
#include "support/NoteWindowsStart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

// A new user's start (Alpha and Beta in Work) with the note password in a
// key store in memory: the padlock unlocks and locks as the user clicks it,
// and encrypted notes are typed into new note windows.
struct EncryptedNotesStart : NoteWindowsStart
{
    MemoryKeyStore* keys = nullptr;

    // The note windows go before the application they belong to.
    ~EncryptedNotesStart() { dropNoteWindows(); }

    static QString password() { return QStringLiteral("correct horse"); }

    bool start(const QStringList& titles = { QStringLiteral("Alpha"), QStringLiteral("Beta") })
    {
        auto store = std::make_unique<MemoryKeyStore>();
        keys = store.get();
        keys->setStoredPassword(password());
        app().setKeyStore(std::move(store));
        app().noteCipher().setNewSaltLimits({ 1, 8 });
        app().noteCipher().setSaltFilePath(outside.filePath(QStringLiteral("salt")));
        return NoteWindowsStart::start(titles);
    }

    // A click on the strip's padlock, and the end of the toggle it starts.
    bool clickPadlock()
    {
        if (!app().noteCipher().isUnlocked()) {
            dialogs->answer(ScriptedDialogs::Kind::Password, password());
        }
        QSignalSpy finished(&main->lock(), &MainWindowLock::lockToggleFinished);
        QuillmarControls* strip = main->controls().TopControls;
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->elementRect(QuillmarControls::Element::Lock).center());
        return finished.size() == 1 || finished.wait(5000);
    }

    // An encrypted note typed into a new window and saved with Ctrl+S; the
    // window stays open on it.
    NoteWindow* encryptedNote(const QString& category, const QString& title, const QStringList& lines)
    {
        NoteWindow* window = newActiveNote();
        if (!window) {
            return nullptr;
        }
        const NoteWindowControls& c = window->controls();
        for (auto [box, text] : { std::pair { c.theCategory, category }, std::pair { c.theTitle, title } }) {
            box->lineEdit()->setFocus();
            box->lineEdit()->selectAll();
            QTest::keyClicks(box->lineEdit(), text);
        }
        c.theNotes->setFocus();
        for (const QString& line : lines) {
            QTest::keyClicks(c.theNotes, line);
            QTest::keyClick(c.theNotes, Qt::Key_Return);
        }
        // A new note's box comes unticked: the user's own tick encrypts it.
        QTest::mouseClick(c.theEncryption, Qt::LeftButton);
        QTest::keyClick(c.theNotes, Qt::Key_S, Qt::ControlModifier);
        return window->CurrentNoteItem() && window->CurrentNoteItem()->Encryption ? window : nullptr;
    }
};
