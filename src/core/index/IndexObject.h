#pragma once

#include "core/index/IndexEntryBuilder.h"
#include "core/index/IndexingArrays.h"
#include "core/index/ListFamily.h"
#include "core/index/NameFamilies.h"
#include "core/index/dObject.h"
#include "core/index/ssObject.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>

class IndexCipher;
class NoteItem;
class NoteStore;
class QDomNode;

// The in-memory note index: every shown note's entry in sorted parallel arrays,
// the category and title families, the keyword list, and the entries of
// encrypted notes hidden while the notes are locked. Lives on the GUI thread;
// loaders build records elsewhere and hand them over in batches. A copy is
// cheap (the containers are shared until written) and owns its state: a
// loader may file entries into a copy on a worker while this one is read.
class IndexObject
{
    Q_DECLARE_TR_FUNCTIONS(IndexObject)

public:
    // cipher decides, with isUnlocked(), whether encrypted notes are shown.
    // Not owned; null means locked.
    explicit IndexObject(const IndexCipher* cipher = nullptr)
        : m_cipher(cipher)
    {
    }

    // The shown entries (positions count from 0).
    const QList<IndexKey>& sctIndex() const { return m_arrays.sctIndex(); }
    const QList<int>& statusList() const { return m_arrays.statusList(); }
    const QList<dObjectPtr>& dList() const { return m_arrays.dList(); }
    const QList<ssObject*>& sList() const { return m_arrays.sList(); }
    QStringList pathsList() const { return m_arrays.pathsList(); }
    const IndexingArrays& arrays() const { return m_arrays; }

    QList<ListFamily> cFamilies() const { return m_families.cFamilies(); }
    QList<ListFamily> tFamilies() const { return m_families.tFamilies(); }
    const QList<dObjectPtr>& eDItems() const { return m_eDItems; }
    const QList<ssObjectPtr>& eSItems() const { return m_eSItems; }
    // The shown encrypted entries' paths, made on each call; ePathTexts()
    // holds them as the entries do.
    QStringList ePaths() const { return QStringList(m_ePaths.cbegin(), m_ePaths.cend()); }
    const QList<IndexText>& ePathTexts() const { return m_ePaths; }
    const QStringList& keywordList() const { return m_keywordList; }
    const QStringList& TempXMLIndex() const { return m_tempXMLIndex; }
    int SerialNumber() const { return m_serialNumber; }
    // Moves on with every change to the entries, families or hidden entries
    // (the keyword list's refreshes only sort what the entries give, and do
    // not count), so that work done on a copy can tell whether it still fits.
    quint64 changeCount() const { return m_changes; }
    // Takes count serials for entries numbered elsewhere (on a copy); returns
    // the first.
    int reserveSerials(int count);

    void setCipher(const IndexCipher* cipher) { m_cipher = cipher; }
    // Whether any entry is of an encrypted note, shown or hidden.
    bool holdsEncryptedNotes() const { return !m_eDItems.isEmpty() || !m_ePaths.isEmpty(); }
    // The stored (sealed) texts of the hidden encrypted entries, one per
    // entry, to check a typed password against.
    QStringList hiddenSealedTexts() const;
    bool isUnlocked() const;

    // Highest shown position: the number of shown entries less one.
    int GetCount() const { return m_arrays.size() - 1; }
    bool CheckIndexIntegrity() const { return false; }
    // Empties the entries for a reload; families, keywords and chunks stay.
    void Initialize();

    // Files one note as a shown or hidden entry. False, with a message, when an
    // encrypted note's fields could not be decrypted (it is then kept hidden).
    bool IndexNote(const NoteItem& note, QString* error);
    // Files many notes, in order, with one sort at the end: the result equals
    // calling IndexNote for each, but the entries lie in the index's slabs,
    // as a load's do (IndexEntryBuilder::build). Messages of notes that
    // failed go to errors.
    void IndexNotes(const QList<NoteItem>& notes, QStringList* errors);
    // The two halves of IndexNotes, for a loader that builds in many small
    // steps and files once: the bulk insert walks every entry already shown,
    // so filing each step on its own would cost a pass over the index per step.
    // BuildEntries numbers the entries on and touches nothing else.
    QList<IndexEntryBuilder::Built> BuildEntries(const QList<NoteItem>& notes, QStringList* errors);
    void FileBuiltEntries(const QList<IndexEntryBuilder::Built>& built);

    // Adds a saved note: to the store's index file (store given) or to the
    // rebuild's chunks (null), and always to memory. The record's display name
    // loses its line breaks and tabs, as the file stores it.
    bool UpdateIndex(NoteItem& note, NoteStore* store, QString* error);

    // Takes a note out of memory (never the file). False, with the message the
    // user sees outside a rebuild, when the path is not shown.
    bool RemoveNote(const QString& path, QString* error);
    static QString outOfSyncMessage(const QString& path);

    // mode: NameFamilies::CountPair or UncountPair.
    void ManageNameLists(int mode, const QString& category, const QString& title);
    // kind: NameFamilies::TitlesOfCategory, CategoriesOfTitle, AllCategories or AllTitles.
    QStringList GetFamily(int kind, const QString& name) const;
    // Entries with this category and title under status 0, 1 or 2 (3: all three).
    int GetFamilyChildCount(const QString& category, const QString& title, int status) const;

    void UpdateIndexingArrays(const dObjectPtr& entry, const ssObjectPtr& record);
    void RemoveFromIndexingArray(int position);
    void SortWithIndexes();
    int GetPathIndex(const QString& path) const;

    // Directions of ToggleCryption: ShowEncrypted shows the hidden encrypted
    // entries (needs the key), HideEncrypted hides the shown ones (restores
    // their stored texts; needs no key); any other only rebuilds the keyword list.
    static constexpr int ShowEncrypted = -1;
    static constexpr int HideEncrypted = 1;
    // The keyword list is rebuilt in every case. False with a message when
    // something stayed put.
    bool ToggleCryption(int direction, QString* error);

    // One text sealed (mode 1) or opened (mode -1); false with why on failure.
    using FieldCrypt = std::function<bool(const QString& text, int mode, QString* result, QString* why)>;
    // The earlier form of the toggle, kept for reference and not called: it
    // seals (HideEncrypted) or opens (ShowEncrypted) the names and search
    // texts of encrypted entries where they stand in the shown lists. Each
    // entry changes whole or not at all, and a text never comes back empty in
    // place of a non-empty one. False with a message naming the entries that
    // stayed as they were.
    bool ToggleCryption_Old(int mode, const FieldCrypt& crypt, QString* error);

    void RebuildKeywordList();
    // Brings the keyword list to what RebuildKeywordList gives, touching only
    // the keywords of entries shown or taken out since the last rebuild; a
    // reload or a lock toggle since then rebuilds in full.
    void UpdateKeywordList();

    // One row per to-do, each a ToDoEntry: "1" open ones, "2" done ones,
    // anything else all.
    static QList<dObjectPtr> BuildToDoArray(const QList<dObjectPtr>& entries, const QString& code);
    // Text of the first child element with this name (case ignored); empty
    // when there is none or it has no children.
    static QString GetXMLValue(const QString& name, const QDomNode& node);
    // The base of a page file name for the page export.
    static QString ConvertHTML(const QString& name);

private:
    void fileShown(const dObjectPtr& entry, const ssObjectPtr& record, QList<IndexingArrays::Item>* batch);
    void addKeyword(const QString& keyword);
    void countKeyword(const QString& keyword, int delta);
    void removeEPath(const QString& path);
    bool showHidden(QString* error);
    bool hideShown(QString* error);

    IndexingArrays m_arrays;
    NameFamilies m_families;
    QList<dObjectPtr> m_eDItems;
    QList<ssObjectPtr> m_eSItems;
    QList<IndexText> m_ePaths;
    QStringList m_keywordList;
    QHash<QString, QString> m_keywordListed; // case-folded -> the form listed
    // Shown entries per case-folded keyword and per exact form, kept while the
    // list is in step (a rebuild recounts); the folded keywords changed since.
    QHash<QString, QHash<QString, int>> m_keywordUses;
    QSet<QString> m_keywordsTouched;
    bool m_keywordsStale = true;
    QStringList m_tempXMLIndex;
    int m_serialNumber = 0;
    quint64 m_changes = 0;
    const IndexCipher* m_cipher = nullptr;
};
