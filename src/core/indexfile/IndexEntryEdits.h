#pragma once

#include "core/storage/JoinableIndexEdit.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class NoteItem;
struct IndexFilePatch;

// A list of whole-entry edits of the index file (entries taken out, entries
// added at the end) that a batch of saves and deletions makes, applied in
// one pass over the file's bytes: the stored paths to take out are looked up
// in one scan, the kept ranges are copied once into one buffer and the new
// entries appended. The result is byte for byte what applying the edits one
// after another gives (applyInOrder, with IndexFileEntryRemover and
// IndexFileWriter::appendEntry); whenever the one pass cannot be sure of
// that (an entry written in another form, a damaged file), it applies them
// one after another instead.
class IndexEntryEdits : public JoinableIndexEdit
{
public:
    // Takes out the first entry of path, in any form the remover finds; none
    // is no fault, a damaged file is.
    void removeEntry(const QString& path);
    // Takes out every entry of path written as this program writes it, by
    // byte search alone (a new note's path is rarely there).
    void removeWrittenEntries(const QString& path);
    // Takes out every entry of path, in any form.
    void removeEveryEntry(const QString& path);
    // Adds the note's entry at the end.
    void appendEntry(const NoteItem& note);

    // Entries are added without the loader's reading of the file first: for
    // the start-up, whose load reads the file right after these edits and
    // offers a rebuild (from the note files, the added notes' among them)
    // when it is damaged. A full parse of a large file then happens once.
    void leaveCheckToLoader() { m_checkLeftToLoader = true; }

    // The later edits after these.
    void append(const IndexEntryEdits& later);
    bool isEmpty() const { return m_steps.isEmpty(); }

    // Applies every edit to bytes; false, with the reason, when one cannot
    // be applied (bytes are then left as they were).
    bool apply(QByteArray& bytes, QString* error) const override;
    // In place while the room the patches leave stays small (at most a
    // quarter of the file, or 64 KiB); then the file is written anew
    // without it.
    bool applyForWrite(const QByteArray& bytes,
                       QByteArray* whole,
                       std::optional<IndexFilePatch>* patch,
                       qint64* slack,
                       QString* error,
                       const std::function<void(qsizetype)>& passed = {}) const override;
    std::unique_ptr<JoinableIndexEdit> copy() const override;
    // Joins the later whole-entry edits; no other kind.
    bool join(const JoinableIndexEdit& later) override;
    // The same, one edit after another on the whole bytes.
    bool applyInOrder(QByteArray& bytes, QString* error) const;
    // The one pass alone: false when it cannot be sure (result untouched).
    bool applyInOnePass(const QByteArray& bytes, QByteArray* result) const;
    // The same edits as a change of the file in place: the entries taken out
    // become blanks, the added ones are written where the content ends.
    // Read, the result gives the entries applyInOnePass gives, in their
    // order. False when the one pass cannot be sure, or would also rewrite
    // the root's start tag. sound: the result may be vouched for
    // (IndexFileCheck::vouchFor) as the one pass's is. passed: as
    // applyForWrite's.
    bool planInPlace(const QByteArray& bytes,
                     IndexFilePatch* patch,
                     bool* sound,
                     const std::function<void(qsizetype)>& passed = {}) const;

private:
    enum class Kind
    {
        RemoveFirst,
        RemoveWritten,
        RemoveEvery,
        Append,
    };

    struct Step
    {
        Kind kind = Kind::RemoveFirst;
        QString path;
        std::shared_ptr<const NoteItem> note; // Append
    };

    struct Cut
    {
        qsizetype from = 0;
        qsizetype to = 0;
    };
    struct Plan;

    bool planOnePass(const QByteArray& bytes, Plan* plan, const std::function<void(qsizetype)>& passed = {}) const;

    QList<Step> m_steps;
    bool m_checkLeftToLoader = false;
};
