#pragma once

#include "core/todos/ToDoObject.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The in-memory form of one note: a plain record whose fields are read and
// written directly. The note-file reader fills it; the writer, the index and
// the windows read it. While an encrypted note is not decoded its text fields
// hold the stored (protected) form and isEncoded is true.
//
// Decoding those fields is done by the encryption code (DecodeEncryptedFields)
// on top of this record; the reader never does it.
class NoteItem
{
public:
    QString Category;
    QString Title;
    qint32 Status = 0; // 0 Open, 1 Closed, 2 Other
    bool Encryption = false;
    QString DisplayName;
    QString Kind;
    QString Path; // relative to the documents folder, ":" between the parts
    QString CreationDateNum; // "yyyy-MM-dd HH:mm:ss"
    QString DisplayCDate;
    QString Note; // lines end in CR
    QString SearchString;
    QString FileName;
    QString ModDateNum;
    QString DisplayMDate;
    QString TextStyleData; // platform style data of old files, kept unchanged
    QStringList AttachmentPaths;
    QString eMethod;
    bool SaveImmediate = false;
    bool Flag = false;
    QString StyleString;
    QString AttachmentNames; // names joined by ":"
    qint32 SaveCtr = 0;
    QStringList AttachmentPathKinds; // "0" copy, "1" alias, "2" note link
    QString Keyword;
    qint32 Version = 0; // 1.5.2 reads as 152
    bool isEncoded = false;
    QList<ToDoObject> ToDos;
    QString ToDoState; // "1" some open, "2" all done, "" none
    QString TextStyleData_OS;
    QStringList AttachmentFlags;

    // Field access by lower-cased field name; unknown names do nothing and
    // read as an empty variant.
    void SetValue(const QString& name, const QVariant& value);
    QVariant GetValue(const QString& name) const;

    // Removes the control characters XML cannot carry from the text fields
    // the writer puts into the file.
    static void ScrubProperties(NoteItem& item);

    qint32 GetVersionNumner() const { return Version; }

    // "1.5.2" -> 152, "2.0" -> 20: the first three dotted parts joined.
    static qint32 versionFromText(QStringView text);

    bool operator==(const NoteItem&) const = default;

protected:
    static QString ReturnString(const QVariant& value);
};
