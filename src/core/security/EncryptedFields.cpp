/*
 * Runs the cipher over the protected fields of a note record, in either direction, and builds the
 * plain search text. One FieldPass holds the cipher, the direction and the error target, and the
 * fields go through it. Whole records and to-do lists are worked on as copies and put back only
 * after the last field has succeeded, so a failure cannot leave a half opened record behind.
 */
#include "core/security/EncryptedFields.h"

#include "core/model/NoteItem.h"
#include "core/security/EncryptedSearchText.h"
#include "core/security/NoteCipher.h"
#include "core/text/TextAbstract.h"

namespace {

constexpr qint32 s_firstVersionWithProtectedAttachments = 152;

// Applies the cipher to one text in place, on a working copy of the record.
class FieldPass
{
public:
    FieldPass(const NoteCipher& cipher, int direction, SecurityError* error)
        : m_cipher(cipher)
        , m_direction(direction)
        , m_error(error)
    {
    }

    bool operator()(QString& text) const
    {
        QString result;
        if (!m_cipher.Encryption(text, m_direction, &result, m_error)) {
            return false;
        }
        text = result;
        return true;
    }

    bool toDos(QList<ToDoObject>& toDos) const
    {
        for (ToDoObject& toDo : toDos) {
            if (!(*this)(toDo.todoText)) {
                return false;
            }
        }
        return true;
    }

    bool searchText(QString& text) const
    {
        QString result;
        const bool ok = m_direction == NoteCipher::Seal ? EncryptedSearchText::seal(text, m_cipher, &result, m_error)
                                                        : EncryptedSearchText::open(text, m_cipher, &result, m_error);
        if (ok) {
            text = result;
        }
        return ok;
    }

    // The version counts for opening only: in a record of version 151 names and paths stay as they
    // are, from 152 on they are opened, and sealing takes them at any version. Without names the
    // paths are not touched either.
    bool attachments(NoteItem& note) const
    {
        if (note.AttachmentNames.isEmpty()) {
            return true;
        }
        if (m_direction == NoteCipher::Open && note.GetVersionNumner() < s_firstVersionWithProtectedAttachments) {
            return true;
        }
        if (!(*this)(note.AttachmentNames)) {
            return false;
        }
        for (QString& path : note.AttachmentPaths) {
            if (!(*this)(path)) {
                return false;
            }
        }
        return true;
    }

    // Stops at the first field that fails, with the earlier ones already changed, so it must be
    // given a working copy.
    bool all(NoteItem& note) const
    {
        auto& self = *this;
        return self(note.Category) && self(note.DisplayName) && self(note.Note) && self(note.Title)
            && self(note.Keyword) && attachments(note) && toDos(note.ToDos) && searchText(note.SearchString);
    }

private:
    const NoteCipher& m_cipher;
    int m_direction;
    SecurityError* m_error;
};

} // namespace

namespace {

// isEncoded is set here but not consulted: sealing a record already sealed would put its text
// through the cipher twice, so the caller must know its state.
bool applyToAll(NoteItem& note, int direction, const NoteCipher& cipher, SecurityError* error)
{
    NoteItem work = note;
    if (!FieldPass(cipher, direction, error).all(work)) {
        return false;
    }
    work.isEncoded = direction == NoteCipher::Seal;
    note = std::move(work);
    return true;
}

} // namespace

bool EncryptedFields::DecodeEncryptedFields(NoteItem& note, const NoteCipher& cipher, SecurityError* error)
{
    return applyToAll(note, NoteCipher::Open, cipher, error);
}

bool EncryptedFields::EncodeEncryptedFields(NoteItem& note, const NoteCipher& cipher, SecurityError* error)
{
    return applyToAll(note, NoteCipher::Seal, cipher, error);
}

bool EncryptedFields::ToggleEncryptionToDos(int direction,
                                            NoteItem& note,
                                            const NoteCipher& cipher,
                                            SecurityError* error)
{
    // isEncoded is left as it was, so the caller has to keep track of the state of the to-dos.
    QList<ToDoObject> toDos = note.ToDos;
    if (!FieldPass(cipher, direction, error).toDos(toDos)) {
        return false;
    }
    note.ToDos = std::move(toDos);
    return true;
}

bool EncryptedFields::CreateSearchString(const NoteItem& note,
                                         const NoteCipher& cipher,
                                         QString* result,
                                         SecurityError* error)
{
    NoteItem plain = note;
    if (note.isEncoded) {
        // Opens only the fields that enter the search text; Keyword, DisplayName and SearchString
        // of the copy stay sealed.
        const FieldPass open(cipher, NoteCipher::Open, error);
        if (!open(plain.Note) || !open(plain.Title) || !open(plain.Category) || !open.attachments(plain)
            || !open.toDos(plain.ToDos)) {
            return false;
        }
    }
    QStringList toDoTexts;
    for (const ToDoObject& toDo : plain.ToDos) {
        // Empty to-dos are left out only before the first one with text: "", "a", "", "b" gives
        // "a", "", "b".
        if (!toDoTexts.isEmpty() || !toDo.todoText.isEmpty()) {
            toDoTexts.append(toDo.todoText);
        }
    }
    const QString abstract = Abstract(plain.Note);
    // The blanks stand even around empty parts: abstract "Milk", title "Shop", category "Home", no
    // attachments and the to-do "eggs" give "[4]Milk Shop Home  eggs", with two blanks before
    // "eggs".
    const QChar blank(u' ');
    *result = EncryptedSearchText::prefix(abstract) + abstract + blank + plain.Title + blank + plain.Category + blank
        + plain.AttachmentNames + blank + toDoTexts.join(blank);
    return true;
}

bool EncryptedFields::openedCopy(
    const NoteItem& note, bool asRead, const NoteCipher* cipher, NoteItem* opened, SecurityFailure* failure)
{
    *opened = note;
    // With asRead an encrypted note counts as sealed even when isEncoded is not set; without it,
    // such a note is taken as already plain. On the failures below, opened holds the copy with its
    // fields unopened, so it is of use only when true is returned.
    if (!note.isEncoded && !(note.Encryption && asRead)) {
        return true;
    }
    if (!cipher || !cipher->isUnlocked()) {
        *failure = SecurityFailure::NoPassword;
        return false;
    }
    SecurityError error;
    if (!DecodeEncryptedFields(*opened, *cipher, &error)) {
        *failure = error.failure;
        return false;
    }
    return true;
}
