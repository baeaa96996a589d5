#pragma once

#include "core/index/EntryTextPool.h"
#include "core/index/IndexEntryBuilder.h"
#include "core/indexfile/IndexFileReader.h"

#include <QList>
#include <QStringList>

#include <array>
#include <memory>
#include <mutex>

class CancelToken;
class IndexCipher;
class IndexObject;

// Builds each entry of an index file into its index entry and search record
// as the reader parses it, on the parsing threads, and lets the note record
// go at once: a load then never holds more records than threads, where
// reading the whole file first held every record beside the index growing
// from them (more than the index itself). The entries are numbered when
// they are filed, in the order the loader files them. A stopped load's
// entries are no longer built.
class ParsedEntryBuilder : public IndexFileReader::EntrySink
{
public:
    // Each status's built entries in file order (Open, Closed, Other), and
    // the messages of notes that could not be indexed, in file order.
    struct Built
    {
        std::array<QList<IndexEntryBuilder::Built>, 3> batches;
        QStringList errors;
    };

    // cipher may be null (locked); not owned.
    ParsedEntryBuilder(const IndexCipher* cipher, std::shared_ptr<const CancelToken> token);

    void expect(qsizetype count) override;
    void take(qsizetype position, NoteItem note) override;

    // Once the reader is done: what was built, taken out of here.
    Built takeBuilt();
    // Fills index, empty, from the index file at path as a start fills it,
    // status by status; false, index left empty, when the file cannot be
    // read. Notes that cannot be indexed are left out unsaid: the start that
    // first loaded the file told of them.
    static bool
    fillAsLoaded(IndexObject& index, const QString& path, const QString& docsPath, const IndexCipher* cipher);

    // Gives built entries the serials from first on, in their order.
    static void number(QList<IndexEntryBuilder::Built>& built, int first);

private:
    const IndexCipher* m_cipher;
    std::shared_ptr<const CancelToken> m_token;
    // By position; a status outside the three leaves its slot empty.
    QList<IndexEntryBuilder::Built> m_slots;
    QList<qint8> m_statuses;
    IndexEntryBuilder::Built* m_slotAt = nullptr;
    qint8* m_statusAt = nullptr;
    // The texts many entries hold alike, until the entries are taken.
    std::unique_ptr<EntryTextPool> m_texts;
    std::mutex m_errorsMutex;
    QList<std::pair<qsizetype, QString>> m_errors;
};
