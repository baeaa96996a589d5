#pragma once

#include "core/security/IndexCipher.h"
#include "core/index/ListFamily.h"
#include "core/model/NoteItem.h"
#include "core/notewin_base/ToDoTick.h"

#include <QObject>

// Note records and a stand-in cipher for the index tests. The fake "encrypts"
// a field as "enc:" + text; anything else fails to decrypt, as a tampered
// field would.
namespace IndexTestNotes {

inline NoteItem note(int status, const QString& category, const QString& title, const QString& path)
{
    NoteItem item;
    item.Status = status;
    item.Category = category;
    item.Title = title;
    item.Path = path;
    item.DisplayName = title;
    item.CreationDateNum = QStringLiteral("2024-05-01 10:00:00");
    item.ModDateNum = QStringLiteral("2024-05-02 11:30:00");
    item.SearchString = QStringLiteral("[5]hello ") + title + QLatin1Char(' ') + category;
    item.eMethod = QStringLiteral("1");
    return item;
}

inline ToDoObject toDo(const QString& text, bool done, const QString& due = {}, const QString& uid = {})
{
    ToDoObject item;
    item.todoText = text;
    item.status = done;
    item.dueDate = due;
    item.priority = QStringLiteral("Low");
    item.iCalUID = uid;
    item.lastModDate = 3786912000.5;
    return item;
}

// A Work note of that title with these to-dos, filed by the program where it likes.
inline NoteItem workNoteWith(const QString& title, const QList<ToDoObject>& toDos)
{
    NoteItem item = note(0, QStringLiteral("Work"), title, QStringLiteral(":Work:Elsewhere:x.Quillmo"));
    item.ToDos = toDos;
    item.ToDoState = ToDoTick::stateOf(toDos);
    return item;
}

inline QString seal(const QString& text)
{
    return text.isEmpty() ? text : QStringLiteral("enc:") + text;
}

// An encrypted note as its file stores it: protected fields sealed, the search
// text's "[n]" prefix plain.
inline NoteItem encryptedNote(int status, const QString& category, const QString& title, const QString& path)
{
    NoteItem item = note(status, category, title, path);
    item.Encryption = true;
    item.Category = seal(category);
    item.Title = seal(title);
    item.DisplayName = seal(title);
    item.SearchString = QStringLiteral("[6]") + seal(QStringLiteral("secret ") + title + QLatin1Char(' ') + category);
    return item;
}

// "Parent: child=count child=count; Parent: ..." in list order.
inline QString describeFamilies(const QList<ListFamily>& families)
{
    QStringList parts;
    for (const ListFamily& family : families) {
        QStringList children;
        for (qsizetype i = 0; i < family.children.size(); ++i) {
            children.append(family.children.at(i) + QLatin1Char('=') + QString::number(family.childrenCount.at(i)));
        }
        parts.append(family.parent + QStringLiteral(": ") + children.join(QLatin1Char(' ')));
    }
    return parts.join(QStringLiteral("; "));
}

class FakeCipher : public IndexCipher
{
public:
    explicit FakeCipher(bool unlockedNow = false)
        : unlocked(unlockedNow)
    {
    }

    bool unlocked = false;

    bool isUnlocked() const override { return unlocked; }
    bool decryptField(const QString& stored, QString* plain, QString* error) const override
    {
        if (!unlocked || !stored.startsWith(QLatin1String("enc:"))) {
            if (error) {
                *error = unlocked ? QStringLiteral("damaged field") : QStringLiteral("no key");
            }
            return false;
        }
        *plain = stored.mid(4);
        return true;
    }
};

} // namespace IndexTestNotes
