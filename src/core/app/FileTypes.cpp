/*
 * Keeps one set of file type records for the whole process and hands out constant references to
 * them. The set is a function-local static, so whichever accessor runs first builds it and later
 * calls share it. A record can turn its own extensions into a Qt dialog filter, while the filter
 * of the open dialog is a fixed translated text that does not draw on the records.
 */
#include "core/app/FileTypes.h"

namespace {

struct Registry
{
    FileType anything;
    FileType quillmar;
    FileType richText;
};

Registry& registry()
{
    // C++ runs this initialiser once, even when several threads arrive together.
    static Registry r = [] {
        Registry made;
        made.anything = { QStringLiteral("anything"), {}, QStringLiteral("????"), QStringLiteral("????") };
        made.quillmar = {
            QStringLiteral("Quillmar"), { QStringLiteral(".Quillmo") }, QStringLiteral("TEXT"), QStringLiteral("Qlmr")
        };
        made.richText = {
            QStringLiteral("RichText"), { QStringLiteral(".rtf") }, QStringLiteral("TEXT"), QStringLiteral("ttxt")
        };
        return made;
    }();
    return r;
}

} // namespace

QString FileType::nameFilter() const
{
    if (Extensions.isEmpty()) {
        return QStringLiteral("%1 (*)").arg(Name);
    }
    QStringList globs;
    for (const QString& ext : Extensions) {
        // One ".rtf" in the list ends up as "RichText (*.rtf)"; further globs are separated by
        // spaces, as Qt's file dialogs expect.
        globs << QLatin1Char('*') + ext;
    }
    return QStringLiteral("%1 (%2)").arg(Name, globs.join(QLatin1Char(' ')));
}

void FileTypes::_Initialize()
{
    // The types are made on first use; this only makes sure that happens at start-up.
    registry();
}

const FileType& FileTypes::panything()
{
    return registry().anything;
}

const FileType& FileTypes::pQuillmarDocument()
{
    return registry().quillmar;
}

const FileType& FileTypes::prichtext()
{
    return registry().richText;
}

QStringList FileTypes::openDialogFilters()
{
    return { tr("Quillmar notes (*.Quillmo *.quillmo *.Brevix *.brevix *.xml)") };
}
