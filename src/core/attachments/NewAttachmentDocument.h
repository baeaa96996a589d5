#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>

// The rules of a new, empty office document made to be attached, and of the
// note's "Attachments" folder that it starts in. The file is a flat
// OpenDocument file, so its suffix says which program opens it.
class NewAttachmentDocument
{
    Q_DECLARE_TR_FUNCTIONS(NewAttachmentDocument)

public:
    enum class Kind
    {
        Spreadsheet, // "XL"
        Text, // "Word"
    };

    // "XL" or "Word" without regard to case; none for anything else.
    static std::optional<Kind> kindOf(const QString& text);

    static QString dialogTitle(Kind kind);
    static QString prompt();
    static QString suffix(Kind kind);

    // The native "Attachments" folder beside the note stored at notePath,
    // whether it exists or not; empty for no path or a path that leaves
    // the documents folder.
    static QString attachmentsFolder(const QString& docsPath, const QString& notePath);

    // Where the save dialog starts: the "Attachments" folder beside the note
    // file (or beside the Desktop for a never-saved note) when it exists,
    // else the note's folder (or the Desktop).
    static QString startFolder(const QString& docsPath, const QString& notePath, const QString& desktopPath);

    // The file to make for the name the user chose: the suffix added when
    // the name lacks it, and a counter before it when the name is taken
    // ("Budget 1.fods"), so nothing is overwritten.
    static QString targetPath(const QString& chosenPath, Kind kind);
};
