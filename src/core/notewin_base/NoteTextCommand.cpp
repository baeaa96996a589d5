/*
 * Turns a caption that arrives as text into a command, by trying a fixed beginning, then a table
 * of whole captions, then the offered point sizes. The first step that matches decides, and a word
 * that none of them takes gives None with 0 points. The table may hold several captions for one
 * command, and commands without a row, such as CheckSpelling, can't be reached by word.
 */
#include "core/notewin_base/NoteTextCommand.h"

#include <QList>

namespace {

struct Word
{
    const char* text;
    NoteTextCommand command;
};

using C = NoteTextCommand;

// clang-format off
constexpr Word s_words[] = {
    { "Cut", C::Cut },
    { "Copy", C::Copy },
    { "Paste", C::Paste },
    { "Insert Time/Date Stamp", C::InsertStamp },
    { "Insert Date/Time Stamp", C::InsertStamp },
    { "Insert Return-Date/Time Stamp", C::InsertReturnStamp },
    { "Insert Bullet Point", C::InsertBullet },
    { "Insert Bullet", C::InsertReturnBullet },
    { "Insert Return-Bullet", C::InsertReturnBullet },
    { "Plain", C::Plain },
    { "Bold", C::Bold },
    { "Underline", C::Underline },
    { "Italic", C::Italic },
    { "Color", C::Color },
    { "Bigger", C::Bigger },
    { "Smaller", C::Smaller },
    { "Set Last Paste to Default Style", C::SetLastPasteStyle },
    { "Set Selection to Default Style", C::SetSelectionStyle },
    { "Attach File...", C::AttachFile },
    { "Attach new Excel File...", C::AttachNewSpreadsheet },
    { "Attach new Word File...", C::AttachNewWordDocument },
    { "Open Selection in Web Browser", C::OpenInBrowser },
    { "E-Mail Note Text", C::EMailNoteText },
    { "E-Mail Selected Text", C::EMailSelectedText },
    { "New Blank E-Mail...", C::NewBlankEMail },
    { "New E-Mail with Note Text...", C::NewEMailWithNoteText },
    { "New E-Mail with Selected Text...", C::NewEMailWithSelectedText },
    { "Print this Note", C::Print },
    { "Lookup in Vexadir", C::LookupVexadir },
    { "Look in Address Book...", C::LookInAddressBook },
    { "CreateMacABEntry", C::CreateAddressEntry },
};
// clang-format on

} // namespace

const QList<int>& NoteTextWords::sizes()
{
    // Built on the first call and then shared, so the returned reference stays valid for callers
    // that keep it.
    static const QList<int> list { 9, 10, 11, 12, 13, 14, 16, 18, 20, 24, 26, 30, 36 };
    return list;
}

NoteTextChoice NoteTextWords::parse(const QString& word)
{
    // Tested as a beginning, since a name follows it and no table row could match the whole word.
    // The name itself is not passed on.
    if (word.startsWith(QLatin1String("Create new Address Book entry for "), Qt::CaseInsensitive)) {
        return { C::CreateAddressEntry, 0 };
    }
    for (const Word& known : s_words) {
        if (word.compare(QLatin1String(known.text), Qt::CaseInsensitive) == 0) {
            return { known.command, 0 };
        }
    }
    // Only the offered sizes, written as plain digits, are size words.
    bool isNumber = false;
    // toInt also reads forms such as "012" or "+12" as 12; writing the number back and comparing
    // rejects them, while "12" passes. "15" is a number but not in the list, so it gives None.
    const int points = word.toInt(&isNumber);
    if (isNumber && sizes().contains(points) && word == QString::number(points)) {
        return { C::Size, points };
    }
    return {};
}
