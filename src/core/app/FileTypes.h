#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

// A document file type: a name the file dialogs filter on, its extensions, and
// the four-character type and creator codes that older note files carry.
struct FileType
{
    QString Name;
    QStringList Extensions; // with the leading dot
    QString MacType;
    QString MacCreator;

    // "Quillmar (*.Quillmo)"; a type without extensions matches every file.
    QString nameFilter() const;
};

// The three document types registered at start-up.
class FileTypes
{
    Q_DECLARE_TR_FUNCTIONS(FileTypes)

public:
    static void _Initialize();

    static const FileType& panything();
    static const FileType& pQuillmarDocument();
    static const FileType& prichtext();
    static const FileType& richtext() { return prichtext(); }

    // The filters of File > Open: notes of this and the earlier edition, and XML.
    static QStringList openDialogFilters();
};
