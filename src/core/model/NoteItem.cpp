/*
 * Gives the fields of a note record access by name, turning values into the field's own type on
 * the way in and lists into ":"-joined text on the way out. SetValue and GetValue hold the same
 * set of names, so a field added to one needs its line in the other. ScrubProperties works through
 * this pair, and the version number is read from dotted text by versionFromText.
 */
#include "core/model/NoteItem.h"

#include "core/text/TextConversions.h"
#include "core/text/LeadingNumber.h"

#include <QVarLengthArray>

namespace {

const QString kDiv = QStringLiteral(":");

// Text counts as true only when it spells "true" in either case; "1" and "yes" are false, and so
// is the number 1, which is compared as the text "1".
bool isTrueText(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool();
    }
    return value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Empty parts are kept, so positions in the list stay as they were in the text: "a::b" gives three
// entries, the middle one empty. An empty text gives one empty entry, not an empty list. Entries
// must not contain ":" themselves, or they come apart here.
QStringList splitList(const QString& text)
{
    return text.split(kDiv);
}

} // namespace

qint32 NoteItem::versionFromText(QStringView text)
{
    // The first three dotted parts joined: the text up to its third dot,
    // without the dots. Every note read asks, so no list is made.
    QVarLengthArray<QChar, 32> joined;
    int dots = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('.')) {
            if (++dots == 3) {
                break;
            }
            continue;
        }
        joined.append(c);
    }
    return leadingSignedNumber(QStringView(joined.constData(), joined.size()));
}

// Gives bools the spelling that isTrueText reads back as the same value.
QString NoteItem::ReturnString(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    }
    return value.toString();
}

void NoteItem::SetValue(const QString& name, const QVariant& value)
{
    const QString key = name.toLower();
    const QString text = ReturnString(value);
    // clang-format off
    if (key == u"attachmentnames") { AttachmentNames = text; }
    else if (key == u"attachmentpathkinds") { AttachmentPathKinds = splitList(text); }
    else if (key == u"attachmentpaths") { AttachmentPaths = splitList(text); }
    else if (key == u"category") { Category = text; }
    else if (key == u"creationdatenum") { CreationDateNum = text; }
    else if (key == u"displaycdate") { DisplayCDate = text; }
    else if (key == u"displaymdate") { DisplayMDate = text; }
    else if (key == u"displayname") { DisplayName = text; }
    else if (key == u"emethod") { eMethod = text; }
    else if (key == u"encryption") { Encryption = isTrueText(value); }
    else if (key == u"filename") { FileName = text; }
    else if (key == u"flag") { Flag = isTrueText(value); }
    else if (key == u"keyword") { Keyword = text; }
    else if (key == u"kind") { Kind = text; }
    else if (key == u"moddatenum") { ModDateNum = text; }
    else if (key == u"note") { Note = text; }
    else if (key == u"path") { Path = text; }
    else if (key == u"savectr") { SaveCtr = leadingSignedNumber(text); }
    else if (key == u"saveimmediate") { SaveImmediate = isTrueText(value); }
    else if (key == u"searchstring") { SearchString = text; }
    else if (key == u"status") { Status = leadingSignedNumber(text); }
    else if (key == u"stylestring") { StyleString = text; }
    else if (key == u"textstyledata") { TextStyleData = text; }
    else if (key == u"title") { Title = text; }
    else if (key == u"version") { Version = versionFromText(text); }
    // clang-format on
}

QVariant NoteItem::GetValue(const QString& name) const
{
    const QString key = name.toLower();
    // clang-format off
    if (key == u"attachmentnames") { return AttachmentNames; }
    // Lists come back as one text, the form SetValue splits again.
    if (key == u"attachmentpathkinds") { return AttachmentPathKinds.join(kDiv); }
    if (key == u"attachmentpaths") { return AttachmentPaths.join(kDiv); }
    if (key == u"category") { return Category; }
    if (key == u"creationdatenum") { return CreationDateNum; }
    if (key == u"displaycdate") { return DisplayCDate; }
    if (key == u"displaymdate") { return DisplayMDate; }
    if (key == u"displayname") { return DisplayName; }
    if (key == u"emethod") { return eMethod; }
    if (key == u"encryption") { return Encryption; }
    if (key == u"filename") { return FileName; }
    if (key == u"flag") { return Flag; }
    if (key == u"keyword") { return Keyword; }
    if (key == u"kind") { return Kind; }
    if (key == u"moddatenum") { return ModDateNum; }
    if (key == u"note") { return Note; }
    if (key == u"path") { return Path; }
    if (key == u"savectr") { return SaveCtr; }
    if (key == u"saveimmediate") { return SaveImmediate; }
    if (key == u"searchstring") { return SearchString; }
    if (key == u"status") { return Status; }
    if (key == u"stylestring") { return StyleString; }
    if (key == u"textstyledata") { return TextStyleData; }
    if (key == u"title") { return Title; }
    // This is the joined number, not the dotted text. Passed back to SetValue it stays the same,
    // as "152" has no dots to drop.
    if (key == u"version") { return Version; }
    // clang-format on
    return {};
}

void NoteItem::ScrubProperties(NoteItem& item)
{
    static const QStringList names = QStringLiteral("Category,Title,DisplayName,AttachmentNames,FileName,"
                                                    "SearchString,Note,Keyword")
                                         .split(QLatin1Char(','));
    // A name in this list that GetValue does not know would be skipped without a sign: it reads as
    // empty and setting it does nothing. The listed fields are all plain strings, so the trip
    // through text changes nothing but the characters CleanForXML takes out.
    for (const QString& name : names) {
        item.SetValue(name, CleanForXML(item.GetValue(name).toString()));
    }
}
