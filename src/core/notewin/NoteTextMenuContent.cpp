#include "core/notewin/NoteTextMenuContent.h"

#include <QStringList>

namespace {

using Entry = NoteTextMenuContent::Entry;

Entry item(const QString& text, bool enabled = true, bool checked = false)
{
    Entry entry;
    entry.text = text;
    entry.enabled = enabled;
    entry.checked = checked;
    return entry;
}

Entry separator()
{
    return item(QStringLiteral("-"));
}

bool containsAny(const QString& text, std::initializer_list<const char*> parts)
{
    for (const char* part : parts) {
        if (text.contains(QLatin1String(part), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

} // namespace

QString NoteTextMenuContent::attachLabel(const QString& defaultAttachOption, bool optionKeyDown)
{
    const QString copy = QStringLiteral("Attach a Copy...");
    const QString alias = QStringLiteral("Attach a File as an Alias...");
    // The setting names what the Option key attaches; without the key the
    // item offers the other kind. No setting reads as "Alias".
    const bool optionGivesCopy = defaultAttachOption.compare(QLatin1String("Copy"), Qt::CaseInsensitive) == 0;
    const bool copyNow = optionKeyDown ? optionGivesCopy : !optionGivesCopy;
    return copyNow ? copy : alias;
}

bool NoteTextMenuContent::isLaterFeature(const QString& text)
{
    // clang-format off
    static const QStringList s_later = {
        QStringLiteral("Set Last Paste to Default Style"), QStringLiteral("Insert Time/Date Stamp"),
        QStringLiteral("Insert Bullet Point"), QStringLiteral("Create To-Do Item"),
        QStringLiteral("Attach a Copy..."), QStringLiteral("Attach a File as an Alias..."),
        QStringLiteral("Check Spelling..."), QStringLiteral("Print this Note"),
        QStringLiteral("Lookup in Vexadir"), QStringLiteral("Look in Address Book..."),
    };
    // clang-format on
    return s_later.contains(text, Qt::CaseInsensitive)
        || text.startsWith(addressEntryPrefix(), Qt::CaseInsensitive);
}

QList<NoteTextMenuContent::Entry> NoteTextMenuContent::build(const State& state)
{
    const bool selection = !state.selectedText.isEmpty();
    const bool text = !state.noteText.isEmpty();
    QList<Entry> menu;
    if (selection) {
        menu << item(QStringLiteral("Cut")) << item(QStringLiteral("Copy"));
    }
    if (!state.clipboardText.isEmpty()) {
        menu << item(QStringLiteral("Paste"));
        if (!state.lastPasteText.isEmpty() && state.noteText.contains(state.lastPasteText, Qt::CaseInsensitive)) {
            menu << item(QStringLiteral("Set Last Paste to Default Style"));
        }
    }
    menu << separator() << item(QStringLiteral("Insert Time/Date Stamp")) << item(QStringLiteral("Insert Bullet Point"));
    if (selection) {
        menu << item(QStringLiteral("Create To-Do Item"));
    }
    menu << separator() << item(attachLabel(state.defaultAttachOption, state.optionKeyDown));
    menu << separator() << item(QStringLiteral("Check Spelling...")) << separator();
    menu << item(QStringLiteral("Save Note..."), state.isNoteDirty)
         << item(QStringLiteral("Save as New Note"), state.hasCurrentNote)
         << item(QStringLiteral("Update Existing Note"), state.isNoteDirty && state.hasCurrentNote);
    Entry status = item(QStringLiteral("Change Status to"));
    status.submenu << item(QStringLiteral("Open"), true, state.status == 0)
                   << item(QStringLiteral("Closed"), true, state.status == 1)
                   << item(QStringLiteral("Other"), true, state.status == 2);
    menu << status << separator();
    menu << item(QStringLiteral("Open Selection in Web Browser"),
                 text && containsAny(state.selectedText, { "http:", "www", "https:" }));
    menu << separator() << item(QStringLiteral("E-Mail Note Text"), text)
         << item(QStringLiteral("E-Mail Selected Text"), text && selection);
    if (text && state.selectedText.contains(QLatin1Char('@'))) {
        Entry to = item(QStringLiteral("E-Mail to ") + state.selectedText);
        to.submenu << item(QStringLiteral("New Blank E-Mail...")) << item(QStringLiteral("New E-Mail with Note Text..."))
                   << item(QStringLiteral("New E-Mail with Selected Text..."));
        menu << to;
    } else {
        menu << item(noAddressText(), false);
    }
    menu << separator() << item(QStringLiteral("Print this Note"), text) << separator();
    if (state.tesselVersion) {
        menu << item(QStringLiteral("Lookup in Vexadir"), selection);
    }
    menu << item(QStringLiteral("Look in Address Book..."));
    if (selection) {
        if (!state.addressBookName.isEmpty()) {
            menu << item(addressEntryPrefix() + state.addressBookName);
        } else {
            menu << item(QStringLiteral("No Address Book data detected for new entry"), false);
        }
    }
    return menu;
}
