#pragma once

#include "core/notewin_base/DirtyComparison.h"
#include "gui/notewin/NoteWindowHost.h"

#include <QObject>
#include <QPointer>
#include <QString>

class NoteWindow;
class QComboBox;
class QCompleter;
class QKeyEvent;
struct NoteWindowControls;

// The handlers of a note window's editable fields: the category and title
// boxes (key filter, touched fields, list refills, completion while the user
// works in them), the keyword box, the note text, the status buttons, the
// flag and the encryption box; and the window's dirty state, which the
// toolbar's Save button follows. Changes made by code run under the window's
// change guard and are no edits; the user's edits arrive through Qt's
// user-only signals and key events.
class NoteWindowEditing : public QObject
{
    Q_OBJECT

public:
    explicit NoteWindowEditing(NoteWindow& window);
    ~NoteWindowEditing() override;

    // 0 compares the fields with the window's note, 1 marks dirty, 2 clears.
    void SetDirtyNote(int mode, const QString& fieldName, const QString& fieldValue);
    // What the fields hold, as the dirty check compares them.
    DirtyComparison::Fields fields() const;
    // A new note the user has not changed from what the window proposed.
    bool isAsProposed() const;
    // The Save button (and File > Save) follow the dirty state.
    void followDirtyState();
    // The text buttons (Stamp, Bullet, Font...) follow the text's focus, and
    // stay off while the window's note is locked.
    void followTextButtons(bool textFocused);
    // The name joins the touched fields; onlyWithRecord: only while the
    // window has a note record.
    void touch(const QString& name, bool onlyWithRecord);

    QString HasFocus() const;
    // The category text as of its last change or pick.
    QString LastCat() const;
    bool isAwaitingUnlock() const { return m_awaitingUnlock; }
    // Said when the Encrypted box turns itself off because the unlock it
    // asked for was cancelled.
    static QString encryptionCancelledMessage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool headerKeyDown(QComboBox* box, const QString& name, QKeyEvent* key);
    void headerMouseDown(QComboBox* box, const QString& name);
    void completion(QComboBox* box, bool on);
    void theCategory_TextChanged(const QString& text);
    void theTitle_TextChanged(const QString& text);
    void theTitle_GotFocus();
    void theKeyword_TextChanged();
    void theNotes_TextChange();
    void theEncryption_Action(bool checked);
    void unlockFinished(NoteWindowHost::UnlockEnd end);
    void encryptionRecordCheck();
    void textFocus(bool gained, bool toTheMenus);
    void focusLeftTheMenus(QWidget* old, QWidget* now);

    NoteWindow& m_window;
    const NoteWindowControls& m_c;
    QPointer<QCompleter> m_categoryCompleter;
    QPointer<QCompleter> m_titleCompleter;
    bool m_awaitingUnlock = false;
};
