/*
 * Serves contacts from vCard files in a root folder and the folders directly below it, keeping the
 * parsed cards in memory between searches. A search first refreshes that cache: when the folder
 * watch reports a possible change, the folders are listed again and the files whose stamp or size
 * differ are read. Each card becomes a display record plus a list of texts to search in. Problem
 * files are turned into notices that wait until the caller takes them. One mutex guards the cache
 * and the notices, and the private methods that use them expect it to be held.
 */
#include "platform/contacts/VCardFolderContactsStore.h"

#include "core/contacts/NewContactCard.h"
#include "core/contacts/VCard.h"
#include "core/files/FileOps.h"
#include "core/storage/AtomicFile.h"
#include "platform/desktop/DesktopServices.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Far beyond any contact card; a larger file is not read into memory.
constexpr qint64 kLargestFile = 1024 * 1024;

// The kernel stamps files from a clock that moves in ticks, so a change in
// the same tick as a read leaves the stamp as it was: a file changed this
// recently is read again at the next search.
constexpr qint64 kSettledNs = 1000000000;

// Both values stay -1 when the file cannot be examined.
struct Stat
{
    qint64 stamp = -1;
    qint64 size = -1;
};

// The stamp is in nanoseconds: 5 s and 20 ns give 5000000020. listFolder() must compute it the
// same way, since refresh() compares the two.
Stat statOf(const QString& path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return {};
    }
    return { qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec, qint64(info.st_size) };
}

// A stamp 400 ms old gives a difference of 400000000, below the limit, so it is not settled. A
// stamp in the future gives a negative difference and is not settled either.
bool settled(qint64 stamp)
{
    return stamp >= 0 && QDateTime::currentMSecsSinceEpoch() * 1000000 - stamp >= kSettledNs;
}

struct Entry
{
    QString path; // below the root
    Stat stat;
};

bool isHiddenOrDot(const char* name)
{
    return name[0] == '.';
}

// Only these two spellings count; "ann.Vcf" is not listed.
bool isCardName(const QString& name)
{
    return name.endsWith(QLatin1String(".vcf")) || name.endsWith(QLatin1String(".VCF"));
}

// Calls visit(fd, entry) for each entry directly in folder but the hidden
// ones, "." and "..", with the folder's descriptor for fstatat; nothing when
// the folder cannot be read.
template <typename Visit> void forEachVisible(const QString& folder, Visit visit)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        return;
    }
    const int fd = ::dirfd(dir);
    while (const dirent* item = ::readdir(dir)) {
        if (!isHiddenOrDot(item->d_name)) {
            visit(fd, *item);
        }
    }
    ::closedir(dir);
}

// The cards directly in one folder, by name. Each search looks at every
// file's stamp, so the folder is read once and each file looked up by name
// in it, not by its whole path; links are not followed, hidden files left out.
QList<Entry> listFolder(const QString& folder, const QString& prefix)
{
    QList<Entry> entries;
    forEachVisible(folder, [&](int fd, const dirent& item) {
        const QString name = QFile::decodeName(item.d_name);
        if (!isCardName(name)) {
            return;
        }
        struct stat info;
        if (::fstatat(fd, item.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) {
            return;
        }
        // The prefix makes the path relative to the root: "work/" and "ann.vcf" give
        // "work/ann.vcf", which serves as cache key and as contact id.
        entries.append({ prefix + name,
                         { qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec, qint64(info.st_size) } });
    });
    // readdir promises no order, so sorting keeps the order of results steady between scans.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
    return entries;
}

// The folders directly in root, by name, links not followed.
QStringList subfolders(const QString& root)
{
    QStringList folders;
    forEachVisible(root, [&folders](int fd, const dirent& item) {
        bool folder = item.d_type == DT_DIR;
        // Some file systems do not report the type in the listing, so the entry itself has to be
        // asked. A link reports its own type and is not taken for a folder.
        if (item.d_type == DT_UNKNOWN) {
            struct stat info;
            folder = ::fstatat(fd, item.d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
        }
        if (folder) {
            folders.append(QFile::decodeName(item.d_name));
        }
    });
    std::sort(folders.begin(), folders.end());
    return folders;
}

// The first type that tells the user something: "internet", "voice" and
// "pref" only restate the default or a ranking.
QString firstType(const VCard::Property& property)
{
    // Types may come as several parameters or as one list with commas, so both are walked:
    // "INTERNET,Work" gives "work".
    for (const QString& values : property.parameter(QStringLiteral("TYPE"))) {
        for (const QString& value : values.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString type = value.trimmed().toLower();
            if (!type.isEmpty() && type != QLatin1String("internet") && type != QLatin1String("voice")
                && type != QLatin1String("pref")) {
                return type;
            }
        }
    }
    return QString();
}

QString oneLine(QString text)
{
    // The pair is replaced before the single characters; otherwise "a\r\nb" would become "a, , b"
    // instead of "a, b".
    text.replace(QStringLiteral("\r\n"), QStringLiteral(", "));
    text.replace(QLatin1Char('\n'), QStringLiteral(", "));
    text.replace(QLatin1Char('\r'), QStringLiteral(", "));
    return text.trimmed();
}

// Empty components are dropped so that no stray commas appear: "", "", "1 High St", "Leeds", ""
// gives "1 High St, Leeds".
QString addressOf(const VCard::Property& property)
{
    QStringList parts;
    for (const QString& component : property.components()) {
        const QString part = oneLine(component);
        if (!part.isEmpty()) {
            parts.append(part);
        }
    }
    return parts.join(QStringLiteral(", "));
}

QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

VCardFolderContactsStore::VCardFolderContactsStore(FileOps& ops,
                                                   QString root,
                                                   std::function<DesktopServices&()> desktop)
    : m_ops(ops)
    , m_root(QDir::cleanPath(root))
    , m_desktop(std::move(desktop))
{
}

QString VCardFolderContactsStore::defaultRoot()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Quillmar/contacts"));
}

// The error is never set: files that cannot be read do not fail a search but are reported through
// takeUnreadable(). Results come in file order; sorting by name is left to the caller.
QList<ContactMatch> VCardFolderContactsStore::search(const QString& text, QString*)
{
    QMutexLocker lock(&m_mutex);
    refresh();
    QList<ContactMatch> found;
    for (const QString& path : std::as_const(m_order)) {
        for (const Contact& contact : m_files.value(path).contacts) {
            for (const QString& searched : contact.searched) {
                if (searched.contains(text, Qt::CaseInsensitive)) {
                    found.append(contact.match);
                    // One matching text is enough, and stopping here keeps a contact from being
                    // listed twice.
                    break;
                }
            }
        }
    }
    return found;
}

bool VCardFolderContactsStore::showContact(const QString& id, QString* error)
{
    // A later card in a file has an id such as "work/team.vcf#3"; the whole file is opened, so
    // only "work/team.vcf" is kept.
    QString path = id.section(QLatin1Char('#'), 0, 0);
    {
        // The lock ends with this block, so searches on other threads are not held up while the
        // desktop opens the file.
        QMutexLocker lock(&m_mutex);
        // An unknown path may belong to a file added since the last scan, so the folder is looked
        // at once more before giving up.
        if (!m_files.contains(path)) {
            refresh();
        }
        // Only a card the folder holds is opened, never a path an id was made up of.
        if (!m_files.contains(path)) {
            *error = tr("The contact could not be found in \"%1\". It may have been deleted.")
                         .arg(QDir::toNativeSeparators(m_root));
            return false;
        }
    }
    return m_desktop().openPath(QDir(m_root).filePath(path), error);
}

bool VCardFolderContactsStore::addContact(const QString& firstName,
                                          const QString& lastName,
                                          const QString& phone,
                                          const QString& email,
                                          const QString& phoneLabel,
                                          QString* error)
{
    if (firstName.trimmed().isEmpty() && lastName.trimmed().isEmpty()) {
        *error = tr("A contact needs a name.");
        return false;
    }
    // The file is named by this fresh uid, not by the contact's name, so two people with the same
    // name get separate files and no character of a name can upset the path.
    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QByteArray bytes = VCard::write(NewContactCard::make(uid, firstName, lastName, phone, email, phoneLabel));
    QMutexLocker lock(&m_mutex);
    if (!QFileInfo(m_root).isDir()) {
        // Zero means success; any other value is a system error number, put into words by
        // systemReason().
        if (const int code = m_ops.makeFolder(m_root)) {
            *error = tr("The contacts folder \"%1\" could not be made: %2")
                         .arg(QDir::toNativeSeparators(m_root), systemReason(code));
            return false;
        }
    }
    // The cache is not touched here. The next refresh() finds the new file through the folder
    // watch, which also reports a change for as long as a missing root could not be watched.
    return writeAtomically(m_ops, QDir(m_root).filePath(uid + QStringLiteral(".vcf")), bytes, error);
}

QString VCardFolderContactsStore::newEntryPlace() const
{
    return QDir::toNativeSeparators(m_root);
}

QStringList VCardFolderContactsStore::takeUnreadable()
{
    QMutexLocker lock(&m_mutex);
    // Emptied as it is handed over, so each notice is given out once. m_named is kept, so the same
    // file does not raise another.
    return std::exchange(m_unreadable, {});
}

// Call with m_mutex held. Brings m_files and m_order in line with the folders, reading only what
// changed.
void VCardFolderContactsStore::refresh()
{
    // changed() uses up the notices it reports, so a yes must be followed by the full scan below
    // or the change would be missed. The first call scans without asking, as nothing is watched
    // yet.
    if (m_listed && !m_watch.changed()) {
        return;
    }
    m_listed = true;
    // Watched before they are listed, so that a change made while listing
    // shows at the next search.
    const QStringList folders = subfolders(m_root);
    QStringList watched { m_root };
    for (const QString& folder : folders) {
        watched.append(QDir(m_root).filePath(folder));
    }
    m_watch.watch(watched);
    // Cards in the root come first, then those of each folder in name order. This becomes m_order,
    // the order in which search() goes through the files.
    QList<Entry> entries = listFolder(m_root, QString());
    for (const QString& folder : folders) {
        entries.append(listFolder(QDir(m_root).filePath(folder), folder + QLatin1Char('/')));
    }
    QHash<QString, File> files;
    files.reserve(entries.size());
    QStringList paths;
    paths.reserve(entries.size());
    for (const Entry& entry : std::as_const(entries)) {
        // Moves the cached record out of the old table. What is left there afterwards belongs to
        // files that are gone, and is dropped when the new table replaces it.
        File file = m_files.take(entry.path);
        // A file read too soon after a change was stored with stamp -1, which differs from its
        // listed stamp and so forces another read. The size also catches a rewrite that left the
        // stamp as it was.
        if (entry.stat.stamp != file.stamp || entry.stat.size != file.size) {
            readFile(entry.path, file);
        }
        files.insert(entry.path, std::move(file));
        paths.append(entry.path);
    }
    m_files = std::move(files);
    m_order = std::move(paths);
}

// Replaces the record's stamp, size and contacts. A file that fails keeps its settled stamp and no
// contacts, so it is not tried again until its stamp or size changes.
void VCardFolderContactsStore::readFile(const QString& relativePath, File& file)
{
    const QString path = QDir(m_root).filePath(relativePath);
    // Taken first, so that a change made while the file is read shows next time.
    const Stat before = statOf(path);
    file.stamp = settled(before.stamp) ? before.stamp : -1;
    file.size = before.size;
    file.contacts.clear();
    if (before.size > kLargestFile) {
        leaveOut(relativePath, tr("it is larger than 1 MB"));
        return;
    }
    QFile device(path);
    if (!device.open(QIODevice::ReadOnly)) {
        leaveOut(relativePath, device.errorString());
        return;
    }
    // Asks for one byte more than allowed, so a file that grew after its size was taken is still
    // noticed: 1048576 bytes pass, 1048577 do not.
    const QByteArray bytes = device.read(kLargestFile + 1);
    if (device.error() != QFileDevice::NoError) {
        leaveOut(relativePath, device.errorString());
        return;
    }
    if (bytes.size() > kLargestFile) {
        leaveOut(relativePath, tr("it is larger than 1 MB"));
        return;
    }
    const VCard::ReadResult read = VCard::read(bytes);
    for (qsizetype i = 0; i < read.cards.size(); ++i) {
        // The first card has the bare path as its id, the second "#2" after it, so appending cards
        // to a file leaves the earlier ids as they were.
        const QString id = i == 0 ? relativePath : relativePath + QStringLiteral("#%1").arg(i + 1);
        file.contacts.append(contactOf(read.cards.at(i), id));
    }
    // Cards that could be read stay in the list even when others in the file were skipped; the
    // notice names only the first skipped one.
    if (!read.skipped.isEmpty()) {
        const VCard::Skipped& first = read.skipped.first();
        leaveOut(relativePath, tr("the card on line %1 cannot be read: %2").arg(first.line).arg(first.reason));
    } else if (read.cards.isEmpty()) {
        leaveOut(relativePath, tr("it holds no contact card"));
    }
}

// Builds what is shown and what is searched side by side. The name comes from the first source
// that yields text: FN, then N, then ORG, then the first listed value.
VCardFolderContactsStore::Contact VCardFolderContactsStore::contactOf(const VCard& card, const QString& id)
{
    Contact contact;
    contact.match.id = id;
    QString name = oneLine(card.value(QStringLiteral("FN")));
    const QList<VCard::Property> names = card.all(QStringLiteral("N"));
    if (!names.isEmpty()) {
        const QStringList parts = names.first().components();
        // All parts of the name are searchable, also those the displayed name leaves out.
        contact.searched.append(parts);
        if (name.isEmpty()) {
            // Given name, then family name.
            name = oneLine(QStringList { parts.value(1), parts.value(0) }.join(QLatin1Char(' ')));
        }
    }
    for (const VCard::Property& org : card.all(QStringLiteral("ORG"))) {
        // Every organisation is searchable, even when the name is already known.
        contact.searched.append(org.components());
        if (name.isEmpty()) {
            name = oneLine(org.components().join(QLatin1Char(' ')));
        }
    }
    for (const VCard::Property& property : card.properties) {
        QString label;
        QString value;
        if (property.name == QLatin1String("EMAIL")) {
            label = QStringLiteral("E-Mail");
            value = oneLine(property.text());
        } else if (property.name == QLatin1String("TEL")) {
            label = QStringLiteral("Phone");
            value = oneLine(property.text());
            // Some cards store the number as a URI: "tel:123" is shown and searched as "123".
            if (value.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) {
                value = value.mid(4);
            }
        } else if (property.name == QLatin1String("ADR")) {
            label = QStringLiteral("Address");
            value = addressOf(property);
        }
        // Skips blank entries and also every property of another kind, for which no value was set
        // above.
        if (value.isEmpty()) {
            continue;
        }
        const QString type = firstType(property);
        // A TEL entry of type HOME is labelled "Phone home"; with no telling type it is just
        // "Phone".
        contact.match.items.append({ type.isEmpty() ? label : label + QLatin1Char(' ') + type, value });
        contact.searched.append(value);
    }
    if (name.isEmpty() && !contact.match.items.isEmpty()) {
        name = contact.match.items.first().value;
    }
    contact.match.name = name;
    // Added last, once the name is final. Each text is tested on its own, so the full name must be
    // here for "Jane Doe" to match when N holds the two parts separately.
    contact.searched.append(name);
    return contact;
}

// Queues one notice per file: a path already named is passed over, whatever the new reason.
void VCardFolderContactsStore::leaveOut(const QString& relativePath, const QString& reason)
{
    if (m_named.contains(relativePath)) {
        return;
    }
    m_named.insert(relativePath);
    // The reason may be a sentence of its own (the card reader's, the
    // system's): the notice's full stop ends it once.
    QString because = reason.trimmed();
    // A loop, so that a reason ending in several full stops loses them all.
    while (because.endsWith(QLatin1Char('.'))) {
        because.chop(1);
    }
    m_unreadable.append(tr("The contact file \"%1\" was left out: %2.")
                            .arg(QDir::toNativeSeparators(QDir(m_root).filePath(relativePath)), because));
}
