/*
 * Turns the notes parsed from an index file into built entries, grouped by status and kept in file
 * order. The calls must come in sequence: expect makes one slot per position, take fills the
 * slots, and takeBuilt moves them into batches once no thread is still in take. fillAsLoaded runs
 * that whole path and files the batches into an index.
 */
#include "core/loading/ParsedEntryBuilder.h"

#include "core/index/IndexObject.h"
#include "core/loading/IndexLoadReader.h"
#include "core/model/NoteItem.h"
#include "core/ui/CancelToken.h"

#include <algorithm>

ParsedEntryBuilder::ParsedEntryBuilder(const IndexCipher* cipher, std::shared_ptr<const CancelToken> token)
    : m_cipher(cipher)
    , m_token(std::move(token))
{
}

void ParsedEntryBuilder::expect(qsizetype count)
{
    m_slots = QList<IndexEntryBuilder::Built>(count);
    // -1 marks a slot that takeBuilt passes over, and it stays so unless take gets as far as
    // setting a status.
    m_statuses = QList<qint8>(count, qint8(-1));
    // The parsing threads write each its own slots, through these.
    m_slotAt = m_slots.data();
    m_statusAt = m_statuses.data();
    m_texts = std::make_unique<EntryTextPool>();
    m_errors.clear();
}

void ParsedEntryBuilder::take(qsizetype position, NoteItem note)
{
    // An entry of another status belongs to no batch, as no view shows it.
    if (note.Status < 0 || note.Status > 2 || (m_token && m_token->isCanceled())) {
        return;
    }
    QString error;
    const IndexSlabs::Scope inSlabs(true); // the loaded index's entries
    // Serial 0 only holds the place until number gives the real one. Each position has its own
    // slot, so only the error list needs the lock.
    if (!IndexEntryBuilder::build(note, 0, m_cipher, &m_slotAt[position], &error, m_texts.get())) {
        const std::lock_guard lock(m_errorsMutex);
        m_errors.append({ position, error });
    }
    // Set after a failed build too, so that slot still joins its batch and takes a serial.
    m_statusAt[position] = qint8(note.Status);
}

ParsedEntryBuilder::Built ParsedEntryBuilder::takeBuilt()
{
    Built built;
    std::array<qsizetype, 3> counts {};
    for (const qint8 status : std::as_const(m_statuses)) {
        if (status >= 0) {
            ++counts[status];
        }
    }
    for (int status = 0; status <= 2; ++status) {
        built.batches[status].reserve(counts[status]);
    }
    // Statuses 0, 2, -1, 0 put slots 0 and 3 in the first batch and slot 1 in the third; slot 2 is
    // dropped.
    for (qsizetype i = 0; i < m_slots.size(); ++i) {
        if (m_statuses.at(i) >= 0) {
            built.batches[m_statuses.at(i)].append(std::move(m_slots[i]));
        }
    }
    // Threads append errors in whatever order they finish, so position restores file order.
    std::sort(m_errors.begin(), m_errors.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [position, error] : std::as_const(m_errors)) {
        built.errors.append(error);
    }
    m_slots = {};
    m_statuses = {};
    m_texts.reset(); // the entries hold what they share
    m_slotAt = nullptr;
    m_statusAt = nullptr;
    m_errors = {};
    return built;
}

bool ParsedEntryBuilder::fillAsLoaded(IndexObject& index,
                                      const QString& path,
                                      const QString& docsPath,
                                      const IndexCipher* cipher)
{
    // Nothing else holds this token, so the read runs uncanceled.
    const auto token = std::make_shared<const CancelToken>();
    ParsedEntryBuilder parsed(cipher, token);
    const IndexLoadReader::Outcome outcome = IndexLoadReader::read(path, docsPath, token, 0, {}, &parsed);
    Built built = parsed.takeBuilt();
    if (outcome.rebuildNeeded) {
        return false;
    }
    // Numbered status by status, as a start files them.
    for (QList<IndexEntryBuilder::Built>& batch : built.batches) {
        number(batch, index.reserveSerials(int(batch.size())));
        index.FileBuiltEntries(std::exchange(batch, {}));
    }
    return true;
}

void ParsedEntryBuilder::number(QList<IndexEntryBuilder::Built>& built, int first)
{
    // With first 10, three entries get 10, 11 and 12.
    for (IndexEntryBuilder::Built& one : built) {
        IndexEntryBuilder::renumber(one, first++);
    }
}
