/*
 * Turns a snapshot of the note text, its selection and the clipboard into a tree of menu entries.
 * build() lays out the top level and nests textFormats() in it when the text can be edited and
 * something is selected. Both go through the small helpers, which give an entry its text, command
 * and enabled flag. Nothing is kept between calls and no command runs here: the result depends on
 * the State passed in and on what the word and contact helpers return for it.
 */
#include "core/preview/PreviewTextMenuContent.h"

#include "core/contacts/ContactDetector.h"

namespace {

using Entry = PreviewTextMenuContent::Entry;
using Command = PreviewTextCommand;

Entry item(const QString& text, Command command, bool enabled = true)
{
    Entry entry;
    entry.text = text;
    entry.choice.command = command;
    entry.enabled = enabled;
    return entry;
}

// isSeparator() knows a separator by the text "-" alone, so this string and that test must change
// together.
Entry separator()
{
    return item(QStringLiteral("-"), Command::None);
}

Entry submenu(const QString& text, QList<Entry> items)
{
    Entry entry = item(text, Command::None);
    // The parent itself carries Command::None; what can be chosen sits in its children.
    entry.isSubmenu = true;
    entry.submenu = std::move(items);
    return entry;
}

// lower must already be in lower case, as only the characters of text are folded.
bool startsWithFolded(QStringView text, QLatin1StringView lower)
{
    // Near the end of a selection the rest can be shorter than the word; without this check at()
    // would read past it.
    if (text.size() < lower.size()) {
        return false;
    }
    for (qsizetype i = 0; i < lower.size(); ++i) {
        if (text.at(i).toLower() != QLatin1Char(lower.at(i))) {
            return false;
        }
    }
    return true;
}

// "http:", "https:" or "www" anywhere, letter case ignored; one pass, as a
// selection may be the whole of a long note.
bool offersWebAddress(QStringView selection)
{
    for (qsizetype i = 0; i < selection.size(); ++i) {
        const QChar c = selection.at(i).toLower();
        if (c == QLatin1Char('w') && startsWithFolded(selection.mid(i), QLatin1StringView("www"))) {
            return true;
        }
        if (c == QLatin1Char('h')
            && (startsWithFolded(selection.mid(i), QLatin1StringView("http:"))
                || startsWithFolded(selection.mid(i), QLatin1StringView("https:")))) {
            return true;
        }
    }
    return false;
}

} // namespace

QList<Entry> PreviewTextMenuContent::textFormats(const State& state)
{
    QList<Entry> menu;
    if (state.lastPasteInPlace) {
        menu << item(QStringLiteral("Set Last Paste to Default Style"), Command::SetLastPasteStyle) << separator();
    }
    menu << item(QStringLiteral("Plain"), Command::Plain) << item(QStringLiteral("Bold"), Command::Bold)
         << item(QStringLiteral("Underline"), Command::Underline) << item(QStringLiteral("Italic"), Command::Italic)
         << separator();

    QList<Entry> fonts;
    for (const QString& name : state.fontNames) {
        Entry font = item(name, Command::Font);
        // Letter case does not count, so a selection in "arial" ticks "Arial"; a selectionFont
        // that is not in the list ticks nothing.
        font.checked = name.compare(state.selectionFont, Qt::CaseInsensitive) == 0;
        fonts << font;
    }
    QList<Entry> sizes;
    for (const int points : PreviewTextWords::sizes()) {
        Entry size = item(QString::number(points), Command::Size);
        // All sizes share one command, so the choice has to carry the number that tells them
        // apart.
        size.choice.points = points;
        // selectionSize is a double, hence a comparison that forgives rounding: 12.0 ticks "12",
        // while 12.5 ticks no entry.
        size.checked = qFuzzyCompare(double(points), state.selectionSize);
        sizes << size;
    }
    menu << submenu(QStringLiteral("Font"), fonts) << submenu(QStringLiteral("Size"), sizes);

    // The same commands as the Text menu's items of the same captions.
    menu << item(QStringLiteral("Color"), Command::Color) << item(QStringLiteral("Bigger"), Command::Bigger)
         << item(QStringLiteral("Smaller"), Command::Smaller)
         << item(QStringLiteral("Set Selection to Default Style"), Command::SetSelectionStyle) << separator()
         << item(QStringLiteral("Insert Bullet"), Command::InsertBulletPoint)
         << item(QStringLiteral("Insert Return-Bullet"), Command::InsertReturnBullet)
         << item(QStringLiteral("Insert Date/Time Stamp"), Command::InsertStamp)
         << item(QStringLiteral("Insert Return-Date/Time Stamp"), Command::InsertReturnStamp);
    return menu;
}

// For a read-only note with "Jo" selected, Copy and both e-mail text items are enabled, Cut and
// Paste are disabled, and the Text Formats, insert and attach items are left out.
QList<Entry> PreviewTextMenuContent::build(const State& state)
{
    const bool selection = !state.selectedText.isEmpty();
    const bool text = state.hasText;
    const bool editable = !state.readOnly;
    QList<Entry> menu;
    // Cutting from a text that may not change would only copy.
    menu << item(QStringLiteral("Cut"), Command::Cut, selection && editable)
         << item(QStringLiteral("Copy"), Command::Copy, selection)
         << item(QStringLiteral("Paste"), Command::Paste, !state.clipboardText.isEmpty() && editable);
    if (editable && selection) {
        menu << submenu(QStringLiteral("Text Formats"), textFormats(state));
    }
    menu << separator();
    if (editable) {
        menu << item(QStringLiteral("Insert Time/Date Stamp"), Command::InsertStamp)
             << item(QStringLiteral("Insert Bullet Point"), Command::InsertBulletPoint) << separator()
             << item(QStringLiteral("Attach File..."), Command::AttachFile)
             << item(QStringLiteral("Attach new Excel File..."), Command::AttachNewSpreadsheet)
             << item(QStringLiteral("Attach new Word File..."), Command::AttachNewWordDocument);
    }
    menu << item(QStringLiteral("Open Selection in Web Browser"),
                 Command::OpenInBrowser,
                 text && offersWebAddress(state.selectedText));
    menu << separator() << item(QStringLiteral("E-Mail Note Text"), Command::EMailNoteText, text)
         << item(QStringLiteral("E-Mail Selected Text"), Command::EMailSelectedText, text && selection);
    // An '@' anywhere in the selection decides this; the selection then goes into the caption as
    // it stands. Otherwise a disabled line takes the submenu's place.
    if (text && state.selectedText.contains(QLatin1Char('@'))) {
        menu << submenu(
            QStringLiteral("E-Mail to ") + state.selectedText,
            { item(QStringLiteral("New Blank E-Mail..."), Command::NewBlankEMail),
              item(QStringLiteral("New E-Mail with Note Text..."), Command::NewEMailWithNoteText),
              item(QStringLiteral("New E-Mail with Selected Text..."), Command::NewEMailWithSelectedText) });
    } else {
        menu << item(noAddressText(), Command::None, false);
    }
    menu << separator() << item(QStringLiteral("Print this Note"), Command::Print, text) << separator();
    if (state.tesselVersion) {
        menu << item(QStringLiteral("Lookup in Vexadir"), Command::LookupVexadir, selection);
    }
    menu << item(QStringLiteral("Look in Address Book..."), Command::LookInAddressBook);
    if (selection) {
        // An empty name means that no contact was found, which gives the disabled line. A name
        // that was found travels only in the caption, behind addressEntryPrefix(); the choice
        // holds just the command.
        const QString name = ContactDetector::nameFor(state.selectedText);
        if (!name.isEmpty()) {
            menu << item(addressEntryPrefix() + name, Command::CreateAddressEntry);
        } else {
            menu << item(noContactText(), Command::None, false);
        }
    }
    return menu;
}
