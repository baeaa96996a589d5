#include "core/index/IndexObject.h"

#include "core/security/IndexCipher.h"
#include "core/index/IndexEntryBuilder.h"
#include "core/index/BatchSlices.h"
#include "core/index/EntryTextPool.h"
#include "core/indexfile/IndexFileWriter.h"
#include "core/model/NoteItem.h"
#include "core/storage/NoteStore.h"
#include "core/text/DisplayNameText.h"

#include <QDomNode>
#include <QObject>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <numeric>

namespace {

// Batches of at least this many notes are built on every core.
constexpr qsizetype kParallelBuild = 512;

// Batches of at least this many entries are filed on every core.
constexpr qsizetype kParallelFile = 2048;

// An entry's category and title as their instances: filed entries share
// one instance of each name, so equal instances are equal names (and
// different ones, at worst, a pair counted in two steps).
struct SharedNames
{
    explicit SharedNames(const dObject& of)
        : category(of.cName.heapBlock())
        , title(of.tName.heapBlock())
        , entry(&of)
    {
    }

    // The blocks, compared without reading the entries; a packed or empty
    // name has none, and is compared as the entry holds it.
    const void* category;
    const void* title;
    const dObject* entry;

    friend bool operator==(const SharedNames& a, const SharedNames& b)
    {
        if (a.category != b.category || a.title != b.title) {
            return false;
        }
        return (a.category && a.title)
            || (a.entry->cName.sharesWith(b.entry->cName) && a.entry->tName.sharesWith(b.entry->tName));
    }
};

size_t qHash(const SharedNames& names, size_t seed = 0)
{
    return qHashMulti(seed, names.category, names.title);
}

bool keywordLess(const QString& a, const QString& b)
{
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

} // namespace

bool IndexObject::isUnlocked() const
{
    return m_cipher && m_cipher->isUnlocked();
}

QStringList IndexObject::hiddenSealedTexts() const
{
    QStringList texts;
    for (const dObjectPtr& entry : m_eDItems) {
        for (const IndexText* stored : { &entry->cName, &entry->tName, &entry->DisplayName }) {
            if (!stored->isEmpty()) {
                texts.append(*stored);
                break;
            }
        }
    }
    return texts;
}

int IndexObject::reserveSerials(int count)
{
    const int first = m_serialNumber + 1;
    m_serialNumber += count;
    return first;
}

void IndexObject::Initialize()
{
    ++m_changes;
    m_serialNumber = -1;
    m_arrays.clear();
    m_keywordsStale = true;
    m_ePaths.clear();
    m_eDItems.clear();
    m_eSItems.clear();
}

void IndexObject::addKeyword(const QString& keyword)
{
    if (keyword.isEmpty()) {
        return;
    }
    const QString folded = keyword.toCaseFolded();
    if (!m_keywordListed.contains(folded)) {
        m_keywordListed.insert(folded, keyword);
        m_keywordList.append(keyword);
    }
}

void IndexObject::countKeyword(const QString& keyword, int delta)
{
    // While the list is out of step the next rebuild recounts: a load files
    // every entry without the extra hashing.
    if (m_keywordsStale || keyword.isEmpty()) {
        return;
    }
    const QString folded = keyword.toCaseFolded();
    QHash<QString, int>& forms = m_keywordUses[folded];
    const int count = forms.value(keyword) + delta;
    if (count > 0) {
        forms.insert(keyword, count);
    } else {
        forms.remove(keyword);
    }
    if (forms.isEmpty()) {
        m_keywordUses.remove(folded);
    }
    m_keywordsTouched.insert(folded);
}

void IndexObject::fileShown(const dObjectPtr& entry, const ssObjectPtr& record, QList<IndexingArrays::Item>* batch)
{
    m_families.ManageNameLists(NameFamilies::CountPair, entry->cName, entry->tName);
    if (batch) {
        batch->append({ entry, record });
    } else {
        m_arrays.insert(entry, record);
    }
    addKeyword(entry->Keyword);
    countKeyword(entry->Keyword, 1);
    if (entry->isEncrypted()) {
        m_ePaths.append(entry->Path);
    }
}

bool IndexObject::IndexNote(const NoteItem& note, QString* error)
{
    ++m_changes;
    IndexEntryBuilder::Built built;
    const bool ok = IndexEntryBuilder::build(note, ++m_serialNumber, m_cipher, &built, error);
    if (built.shown) {
        fileShown(built.entry, built.record, nullptr);
    } else {
        m_eDItems.append(built.entry);
        m_eSItems.append(built.record);
    }
    return ok;
}

void IndexObject::IndexNotes(const QList<NoteItem>& notes, QStringList* errors)
{
    FileBuiltEntries(BuildEntries(notes, errors));
}

QList<IndexEntryBuilder::Built> IndexObject::BuildEntries(const QList<NoteItem>& notes, QStringList* errors)
{
    // Building entries is pure work on copies, so a large batch is built on
    // every core; the results keep the notes' order.
    struct Made
    {
        IndexEntryBuilder::Built built;
        QString error;
        bool ok = true;
    };
    QList<Made> made(notes.size());
    const int firstSerial = m_serialNumber + 1;
    m_serialNumber += int(notes.size());
    // A batch is a load's: its entries lie in the slabs, as the rest of the
    // load's do, their equal names shared.
    EntryTextPool pool;
    const auto build = [&](qsizetype from, qsizetype to) {
        const IndexSlabs::Scope inSlabs(true);
        for (qsizetype i = from; i < to; ++i) {
            Made& one = made[i];
            one.ok
                = IndexEntryBuilder::build(notes.at(i), firstSerial + int(i), m_cipher, &one.built, &one.error, &pool);
        }
    };
    if (notes.size() < kParallelBuild) {
        build(0, notes.size());
    } else {
        const int blocks = std::max(1, QThreadPool::globalInstance()->maxThreadCount()) * 4;
        QList<int> blockNumbers(blocks);
        std::iota(blockNumbers.begin(), blockNumbers.end(), 0);
        QtConcurrent::blockingMap(blockNumbers, [&](int block) {
            build(notes.size() * block / blocks, notes.size() * (block + 1) / blocks);
        });
    }
    QList<IndexEntryBuilder::Built> built;
    built.reserve(made.size());
    for (Made& one : made) {
        if (!one.ok && errors) {
            errors->append(one.error);
        }
        built.append(std::move(one.built));
    }
    return built;
}

void IndexObject::FileBuiltEntries(const QList<IndexEntryBuilder::Built>& built)
{
    ++m_changes;
    QList<qsizetype> shown;
    shown.reserve(built.size());
    for (qsizetype i = 0; i < built.size(); ++i) {
        const IndexEntryBuilder::Built& one = built.at(i);
        if (one.shown) {
            shown.append(i);
        } else {
            m_eDItems.append(one.entry);
            m_eSItems.append(one.record);
        }
    }
    // Every step below reads or counts every entry, so a large batch takes
    // each on every core, in slices whose findings are joined in order.
    QList<IndexingArrays::Item> batch(shown.size());
    IndexingArrays::Item* items = batch.data();
    BatchSlices::run(shown.size(), kParallelFile, [&](int, qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k) {
            const IndexEntryBuilder::Built& one = built.at(shown.at(k));
            items[k] = { one.entry, one.record };
        }
    });
    m_arrays.insertMany(batch);
    if (!m_keywordsStale) {
        for (const IndexingArrays::Item& item : std::as_const(batch)) {
            countKeyword(item.first->Keyword, 1);
        }
    }
    // Each slice's first entry of each category and title pair with its
    // number of entries, its first of each keyword and its encrypted
    // entries. Filed entries hold their names' shared instances, so a
    // slice tells pairs apart without reading the names.
    struct Slice
    {
        QList<std::pair<const dObject*, int>> pairs;
        QList<const IndexText*> keywords;
        QList<const IndexText*> ePaths;
    };
    QList<Slice> slices(BatchSlices::count(batch.size(), kParallelFile));
    Slice* found = slices.data();
    BatchSlices::run(batch.size(), kParallelFile, [&](int slice, qsizetype from, qsizetype to) {
        Slice& mine = found[slice];
        QHash<SharedNames, qsizetype> pairAt;
        QSet<IndexText> keywords;
        for (qsizetype k = from; k < to; ++k) {
            if (k + 8 < to) { // the entries lie apart: their memory is asked for ahead
                __builtin_prefetch(items[k + 8].first.get());
            }
            const dObject& entry = *items[k].first;
            const auto at = pairAt.constFind(SharedNames(entry));
            if (at != pairAt.cend()) {
                ++mine.pairs[*at].second;
            } else {
                pairAt.insert(SharedNames(entry), mine.pairs.size());
                mine.pairs.append({ &entry, 1 });
            }
            if (!entry.Keyword.isEmpty() && !keywords.contains(entry.Keyword)) {
                keywords.insert(entry.Keyword);
                mine.keywords.append(&entry.Keyword);
            }
            if (entry.isEncrypted()) {
                mine.ePaths.append(&entry.Path);
            }
        }
    });
    // Each category and title pair is counted once with its number of
    // entries, in the order the pairs first come: the families come out as
    // counting entry after entry makes them, at a fraction of the lookups.
    using Name = decltype(dObject::cName);
    QHash<std::pair<Name, Name>, qsizetype> pairAt;
    QList<std::pair<std::pair<Name, Name>, int>> pairs;
    for (const Slice& slice : std::as_const(slices)) {
        for (const auto& [entry, count] : slice.pairs) {
            std::pair<Name, Name> names { entry->cName, entry->tName };
            const auto at = pairAt.constFind(names);
            if (at != pairAt.cend()) {
                pairs[*at].second += count;
            } else {
                pairAt.insert(names, pairs.size());
                pairs.append({ std::move(names), count });
            }
        }
        // A keyword first listed is the first of its exact form in its slice.
        for (const IndexText* keyword : slice.keywords) {
            addKeyword(*keyword);
        }
        for (const IndexText* path : slice.ePaths) {
            m_ePaths.append(*path);
        }
    }
    for (const auto& [names, count] : std::as_const(pairs)) {
        m_families.CountPairs(names.first, names.second, count);
    }
    // The batch's hold on the entries goes on every core too.
    BatchSlices::run(batch.size(), kParallelFile, [&](int, qsizetype from, qsizetype to) {
        std::fill(items + from, items + to, IndexingArrays::Item());
    });
}

bool IndexObject::UpdateIndex(NoteItem& note, NoteStore* store, QString* error)
{
    note.DisplayName = DisplayNameText::flattened(note.DisplayName);
    bool written = true;
    QString writeError;
    if (store) {
        written = IndexFileWriter::appendEntry(*store, store->indexFilePath(), note, &writeError);
    } else {
        m_tempXMLIndex.append(IndexFileWriter::chunk(note));
    }
    // Memory gains the note even when the file could not: the note file is the
    // record of truth, and a rebuild brings the index file back in step.
    QString indexError;
    const bool indexed = IndexNote(note, &indexError);
    if (error) {
        *error = written ? indexError : writeError;
    }
    return written && indexed;
}

QString IndexObject::outOfSyncMessage(const QString& path)
{
    return tr("RemoveNote could not find this note in the index to delete it (path=%1).  "
              "Your index is out of sync.  Rebuild the index immediately.")
        .arg(path);
}

bool IndexObject::RemoveNote(const QString& path, QString* error)
{
    ++m_changes;
    const int position = m_arrays.pathIndex(path);
    if (position < 0) {
        if (error) {
            *error = outOfSyncMessage(path);
        }
        return false;
    }
    const dObjectPtr entry = m_arrays.dList().at(position);
    m_families.ManageNameLists(NameFamilies::UncountPair, entry->cName, entry->tName);
    countKeyword(entry->Keyword, -1);
    m_arrays.removeAt(position);
    removeEPath(path);
    return true;
}

void IndexObject::removeEPath(const QString& path)
{
    for (qsizetype i = 0; i < m_ePaths.size(); ++i) {
        if (m_ePaths.at(i).compare(path, Qt::CaseInsensitive) == 0) {
            m_ePaths.removeAt(i);
            return;
        }
    }
}

void IndexObject::ManageNameLists(int mode, const QString& category, const QString& title)
{
    ++m_changes;
    m_families.ManageNameLists(mode, category, title);
}

QStringList IndexObject::GetFamily(int kind, const QString& name) const
{
    return m_families.GetFamily(kind, name);
}

int IndexObject::GetFamilyChildCount(const QString& category, const QString& title, int status) const
{
    const QList<int> statuses = status == 3 ? QList<int> { 0, 1, 2 } : QList<int> { status };
    int count = 0;
    for (const int each : statuses) {
        const auto [first, last] = m_arrays.keyRange(each, category, title);
        if (first >= 0) {
            count += last - first + 1;
        }
    }
    return count;
}

void IndexObject::UpdateIndexingArrays(const dObjectPtr& entry, const ssObjectPtr& record)
{
    ++m_changes;
    countKeyword(entry->Keyword, 1);
    m_arrays.insert(entry, record);
}

void IndexObject::RemoveFromIndexingArray(int position)
{
    ++m_changes;
    if (position >= 0 && position < m_arrays.size()) {
        countKeyword(m_arrays.dList().at(position)->Keyword, -1);
        m_arrays.removeAt(position);
    }
}

void IndexObject::SortWithIndexes()
{
    ++m_changes;
    m_arrays.sortByKey();
}

int IndexObject::GetPathIndex(const QString& path) const
{
    return m_arrays.pathIndex(path);
}

void IndexObject::RebuildKeywordList()
{
    m_keywordList.clear();
    m_keywordListed.clear();
    m_keywordUses.clear();
    m_keywordsTouched.clear();
    for (const dObjectPtr& entry : m_arrays.dList()) {
        if (entry->Keyword.isEmpty()) {
            continue;
        }
        const QString keyword = entry->Keyword;
        const QString folded = keyword.toCaseFolded();
        QHash<QString, int>& forms = m_keywordUses[folded];
        ++forms[keyword];
        if (!m_keywordListed.contains(folded)) {
            m_keywordListed.insert(folded, keyword);
            m_keywordList.append(keyword);
        }
    }
    std::sort(m_keywordList.begin(), m_keywordList.end(), keywordLess);
    m_keywordsStale = false;
}

void IndexObject::UpdateKeywordList()
{
    if (m_keywordsStale) {
        RebuildKeywordList();
        return;
    }
    // Every listed form of a touched keyword goes first (a form filed since
    // the rebuild stands unsorted at the end); the rest of the list is then
    // the sorted rebuild's, and each touched keyword still shown goes back in
    // its place, in the form a rebuild meets first.
    for (const QString& folded : std::as_const(m_keywordsTouched)) {
        const auto listed = m_keywordListed.constFind(folded);
        if (listed != m_keywordListed.cend()) {
            m_keywordList.removeOne(*listed);
            m_keywordListed.erase(listed);
        }
    }
    for (const QString& folded : std::as_const(m_keywordsTouched)) {
        const auto uses = m_keywordUses.constFind(folded);
        if (uses == m_keywordUses.cend()) {
            continue;
        }
        QString form = uses->constBegin().key();
        if (uses->size() > 1) {
            for (const dObjectPtr& entry : m_arrays.dList()) {
                if (!entry->Keyword.isEmpty() && uses->contains(entry->Keyword)) {
                    form = entry->Keyword;
                    break;
                }
            }
        }
        m_keywordListed.insert(folded, form);
        m_keywordList.insert(std::lower_bound(m_keywordList.begin(), m_keywordList.end(), form, keywordLess), form);
    }
    m_keywordsTouched.clear();
}

bool IndexObject::ToggleCryption(int direction, QString* error)
{
    ++m_changes;
    bool ok = true;
    if (direction == ShowEncrypted) {
        ok = showHidden(error);
    } else if (direction == HideEncrypted) {
        ok = hideShown(error);
    }
    RebuildKeywordList();
    return ok;
}

namespace {

// Encrypted unless marked "false" in any letter case; an empty mark counts as encrypted.
bool markedEncrypted(const IndexText& mark)
{
    return mark.compare(QLatin1StringView("false"), Qt::CaseInsensitive) != 0;
}

bool cryptText(const IndexObject::FieldCrypt& crypt, const QString& text, int mode, QString* result, QString* why)
{
    if (!crypt(text, mode, result, why)) {
        return false;
    }
    if (result->isEmpty() && !text.isEmpty()) {
        *why = QCoreApplication::translate("IndexObject", "the text came back empty");
        return false;
    }
    return true;
}

} // namespace

bool IndexObject::ToggleCryption_Old(int mode, const FieldCrypt& crypt, QString* error)
{
    ++m_changes;
    m_keywordsStale = true; // texts change in place
    Q_ASSERT(mode == HideEncrypted || mode == ShowEncrypted);
    QStringList failed;
    const QList<dObjectPtr>& entries = m_arrays.dList();
    const QList<ssObject*>& records = m_arrays.sList();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        dObject& entry = *entries.at(i);
        if (!markedEncrypted(entry.Encrypted)) {
            continue;
        }
        ssObject& record = *records.at(i);
        // Every new text first, so that a failure leaves the entry as it was.
        QString cName;
        QString tName;
        QString displayName;
        QString searchString;
        QString why;
        const bool ok = cryptText(crypt, entry.cName, mode, &cName, &why)
            && cryptText(crypt, entry.tName, mode, &tName, &why)
            && cryptText(crypt, entry.DisplayName, mode, &displayName, &why)
            && cryptText(crypt, record.SearchString.toString(), mode, &searchString, &why);
        if (!ok) {
            failed.append(entry.Path + QStringLiteral(": ") + why);
            continue;
        }
        if (mode == HideEncrypted) {
            m_families.ManageNameLists(NameFamilies::UncountPair, entry.cName, entry.tName);
        }
        entry.cName = cName;
        entry.tName = tName;
        entry.DisplayName = displayName;
        for (QChar& c : searchString) {
            if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
                c = QLatin1Char(' ');
            }
        }
        record.SearchString = searchString;
        record.foldSearchText();
        if (mode == ShowEncrypted) {
            m_families.ManageNameLists(NameFamilies::CountPair, entry.cName, entry.tName);
        }
    }
    if (failed.isEmpty()) {
        return true;
    }
    if (error) {
        *error = tr("These encrypted notes could not be changed and stay as they were:\n%1")
                     .arg(failed.join(QLatin1Char('\n')));
    }
    return false;
}

QList<dObjectPtr> IndexObject::BuildToDoArray(const QList<dObjectPtr>& entries, const QString& code)
{
    const bool openOnly = code.compare(QLatin1String("1"), Qt::CaseInsensitive) == 0;
    const bool doneOnly = code.compare(QLatin1String("2"), Qt::CaseInsensitive) == 0;
    QList<dObjectPtr> rows;
    for (const dObjectPtr& entry : entries) {
        const IndexToDoLists& toDos = *entry->toDos;
        for (int j = 0; j < toDos.count(); ++j) {
            const bool done = toDos.toDoStatuses.at(j);
            if ((openOnly && done) || (doneOnly && !done)) {
                continue;
            }
            rows.append(std::make_shared<ToDoEntry>(*entry,
                                                    ToDoFields { .toDoDisplayName = toDos.toDoStrings.value(j),
                                                                 .toDoPriority = toDos.toDoPriorities.value(j),
                                                                 .toDoDueDate = toDos.toDoDueDates.value(j),
                                                                 .toDoExternalUID = toDos.toDoExternalUIDs.value(j),
                                                                 .toDoLastModDate = toDos.ToDoLastModDates.value(j),
                                                                 .toDoPosition = j,
                                                                 .toDoStatus = done }));
        }
    }
    return rows;
}

QString IndexObject::GetXMLValue(const QString& name, const QDomNode& node)
{
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.nodeName().compare(name, Qt::CaseInsensitive) == 0) {
            return child.firstChild().nodeValue();
        }
    }
    return {};
}

QString IndexObject::ConvertHTML(const QString& name)
{
    QString result = name;
    result.replace(QLatin1Char(' '), QLatin1Char('_'));
    result.remove(QLatin1Char('/'));
    result.remove(QLatin1Char('.'));
    result.remove(QLatin1Char(','));
    result.remove(QLatin1Char('&'));
    result.replace(QChar(0x2022), QLatin1Char('-'));
    result.replace(QLatin1Char('\t'), QLatin1Char('_'));
    return result;
}

namespace {

bool openField(const IndexCipher& cipher, const QString& stored, QString* plain, QString* why)
{
    if (stored.isEmpty()) {
        plain->clear();
        return true;
    }
    return cipher.decryptField(stored, plain, why);
}

// The texts that showing and hiding swap, as the entry holds them now.
SealedTexts textsOf(const dObject& entry, const ssObject& record)
{
    return { .cName = entry.cName,
             .tName = entry.tName,
             .DisplayName = entry.DisplayName,
             .Keyword = entry.Keyword,
             .toDoStrings = entry.toDoStrings(),
             .SearchString = IndexText(record.SearchString.toString()) };
}

// Showing and hiding swap the same texts of an entry and its search record:
// the clear ones in, or the stored ones back.
void putTexts(const SealedTexts& texts, dObject& entry, ssObject& record)
{
    entry.cName = texts.cName;
    entry.tName = texts.tName;
    entry.DisplayName = texts.DisplayName;
    entry.Keyword = texts.Keyword;
    if (entry.toDoStrings() != texts.toDoStrings) { // never into the shared empty lists
        entry.toDoStrings() = texts.toDoStrings;
    }
    record.SearchString = texts.SearchString;
    record.foldSearchText();
}

} // namespace

bool IndexObject::showHidden(QString* error)
{
    if (m_eDItems.isEmpty()) {
        return true;
    }
    if (!isUnlocked()) {
        if (error) {
            *error = tr("The encrypted notes cannot be shown while the notes are locked.");
        }
        return false;
    }
    QList<dObjectPtr> stillHidden;
    QList<ssObjectPtr> stillHiddenRecords;
    QStringList failed;
    QList<IndexingArrays::Item> batch;
    for (qsizetype i = 0; i < m_eDItems.size(); ++i) {
        const dObjectPtr& entry = m_eDItems.at(i);
        const ssObjectPtr& record = m_eSItems.at(i);
        // Decrypt into copies; an entry moves only when every field opened.
        const SealedTextsPtr sealed(new SealedTexts(textsOf(*entry, *record)));
        SealedTexts plain;
        QString why;
        bool ok = true;
        for (auto [stored, open] : { std::pair { &sealed->cName, &plain.cName },
                                     std::pair { &sealed->tName, &plain.tName },
                                     std::pair { &sealed->DisplayName, &plain.DisplayName },
                                     std::pair { &sealed->Keyword, &plain.Keyword },
                                     std::pair { &sealed->SearchString, &plain.SearchString } }) {
            QString text;
            ok = ok && openField(*m_cipher, *stored, &text, &why);
            *open = text;
        }
        for (qsizetype j = 0; ok && j < sealed->toDoStrings.size(); ++j) {
            QString text;
            ok = openField(*m_cipher, sealed->toDoStrings.at(j), &text, &why);
            plain.toDoStrings.append(IndexText(text));
        }
        if (!ok) {
            stillHidden.append(entry);
            stillHiddenRecords.append(record);
            failed.append(entry->Path + QStringLiteral(": ") + why);
            continue;
        }
        putTexts(plain, *entry, *record);
        entry->sealed = sealed;
        fileShown(entry, record, &batch);
    }
    m_arrays.insertMany(batch);
    m_eDItems = stillHidden;
    m_eSItems = stillHiddenRecords;
    if (!failed.isEmpty()) {
        if (error) {
            *error = tr("These encrypted notes could not be decrypted and stay hidden:\n%1")
                         .arg(failed.join(QLatin1Char('\n')));
        }
        return false;
    }
    return true;
}

bool IndexObject::hideShown(QString* error)
{
    // Shown entries take their sealed texts back in place: the keyword
    // counts no longer hold.
    m_keywordsStale = true;
    QList<int> positions;
    QList<IndexText> kept;
    for (const IndexText& path : std::as_const(m_ePaths)) {
        const int position = m_arrays.pathIndex(path);
        if (position < 0 || positions.contains(position)) {
            continue; // no longer shown (or listed twice): nothing to hide
        }
        const dObjectPtr entry = m_arrays.dList().at(position);
        const ssObjectPtr record(entry, m_arrays.sList().at(position)); // of the entry's block
        if (!entry->sealed) {
            kept.append(path);
            continue;
        }
        m_families.ManageNameLists(NameFamilies::UncountPair, entry->cName, entry->tName);
        putTexts(*entry->sealed, *entry, *record);
        entry->sealed.reset();
        m_eDItems.append(entry);
        m_eSItems.append(record);
        positions.append(position);
    }
    m_arrays.removeMany(positions);
    m_ePaths = kept;
    if (!kept.isEmpty()) {
        if (error) {
            *error = tr("These encrypted notes have no stored form to hide and stay shown:\n%1")
                         .arg(QStringList(kept.cbegin(), kept.cend()).join(QLatin1Char('\n')));
        }
        return false;
    }
    return true;
}
