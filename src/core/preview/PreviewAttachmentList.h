#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

class NoteItem;

// The rows of the preview's attachment list and the text of its label, made
// from a note whose fields are open. Cells follow AttachmentColumns; this list
// also fills column 5, "1" when the item is not there.
//
// The kind and flag arrays may be shorter than the paths: a missing kind reads
// as "" (a copy) and a missing flag as "", so a damaged file still lists every
// attachment it names.
class PreviewAttachmentList
{
    Q_DECLARE_TR_FUNCTIONS(PreviewAttachmentList)

public:
    static constexpr int MissingColumn = 5; // "isMissing"

    struct Result
    {
        QList<QStringList> rows;
        bool anyMissing = false;
        QString label; // AttLabelBlack
    };

    // docsPath: the documents folder; homePath: the notes home folder, the
    // base of alias and note-link references.
    static Result build(const NoteItem& note, const QString& docsPath, const QString& homePath);

    // The name the note's names text gives attachment `index` of `count`: the
    // whole text for a single attachment, else the field of the first
    // separator (":" then "\") that splits it into exactly `count` fields;
    // empty when none does.
    static QString nameFromNames(const QString& names, qsizetype count, qsizetype index);

    // The label of a new note's empty list.
    static QString newNoteLabel();
};
