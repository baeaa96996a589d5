// Generates a notes home folder with N notes from a fixed seed, shaped like a
// real one: about 40 categories with Zipf-distributed titles, note text of
// log-normal length (median near 600 bytes, at most 20 KB), a third of the
// notes with 1 to 10 to-dos (half of them due on a day written "M/D/YYYY"),
// a tenth with attachments, a few percent encrypted, and statuses Open 60 %,
// Closed 30 %, Other 10 %. Note files go through the note-file writer (no
// per-note index update, which would make this quadratic); the index is then
// built once from the files, as the rebuild builds it.
//
//   bench_corpus <home folder> <count>
#include "BenchCorpus.h"
#include "core/files/FileOps.h"
#include "core/app/FilePaths.h"
#include "core/indexfile/IndexFileCombiner.h"
#include "core/indexfile/IndexFileWriter.h"
#include "core/rebuild/RebuildNoteFiles.h"
#include "core/notefile/NoteFileWriter.h"
#include "core/notewin_base/NoteFiling.h"
#include "core/notewin_base/NoteRecordBuilder.h"
#include "core/notewin_base/NoteSearchText.h"
#include "core/notewin_base/SaveScrambling.h"
#include "core/security/NoteCipher.h"
#include "core/security/SaltFile.h"
#include "core/storage/AtomicFile.h"
#include "core/storage/IndexFileName.h"
#include "core/text/TextAbstract.h"
#include "core/todos/ToDoDue.h"
#include "platform/keystore/MemoryKeyStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>
#include <random>
#include <sodium.h>

namespace {

// Draws notes from one seeded generator, files each under a documents folder with its attachments,
// and reads all the files back to build the index. The plain note stays in memory for filing and
// counting, while a sealed copy of it is what reaches the disk. Running totals are kept on the way
// and written last as a facts file, so that other benchmarks can know what the corpus holds.
// Nearly every choice takes its number from the same engine, so adding, removing or reordering a
// draw changes all the notes after it.
constexpr quint64 kSeed = 20260512;
constexpr int kTitlesPerCategory = 120;
constexpr double kMaxTextBytes = 20 * 1024;

// clang-format off
const char* const kCategories[] = {
    "Work", "Home", "Projects", "Recipes", "Travel", "Books", "Health", "Finance", "Garden", "Music",
    "Ideas", "Meetings", "Family", "Car", "House", "Shopping", "Films", "Learning", "Sport", "Letters",
    "Clients", "Research", "Journal", "Quotes", "Software", "Hardware", "Photography", "Events", "Gifts",
    "Languages", "Café notes", "Crafts", "Insurance", "Taxes", "Volunteering", "Pets", "Friends",
    "Conferences", "Reading list", "Misc",
};
const char* const kSyllables[] = {
    "ka", "lo", "mi", "ne", "ru", "sa", "te", "vi", "do", "pe", "ar", "en", "is", "or", "ul", "ba", "ce",
    "fi", "go", "hu", "ja", "ke", "li", "mo", "nu", "pi", "ro", "si", "to", "va", "wi", "an", "el", "in",
    "on", "un", "br", "st", "tr", "pl", "gr", "ch", "sh", "th", "ng", "ll", "ss", "nd", "rt", "mp",
};
// These hold letters outside ASCII and are read with fromUtf8. The syllables, attachment kinds and
// priorities are read as Latin-1 and so must stay plain ASCII.
const char* const kForeignWords[] = {"café", "Müller", "naïve", "Straße", "façade", "Ærø", "señor", "Zürich"};
const char* const kAttachmentKinds[] = {"pdf", "jpg", "png", "docx", "txt", "xlsx"};
// The loops in main pick from this list with between(0, 3) and from the attachment kinds with
// between(0, 5), so a change in either list's length needs the matching bound changed.
const char* const kPriorities[] = {"-", "Low", "Medium", "High"};
// clang-format on

// Draws ranks 0..n-1 with probability proportional to 1 / (rank + 1)^s.
class Zipf
{
public:
    // Stores running sums of the weights rather than the weights. For n = 3 and s = 1 the weights
    // 1, 0.5 and 0.33 become 1, 1.5 and 1.83. At least one rank is needed, as a draw reads the
    // last sum.
    Zipf(int n, double s)
    {
        double sum = 0;
        for (int rank = 0; rank < n; ++rank) {
            sum += 1.0 / std::pow(rank + 1, s);
            m_cumulative.push_back(sum);
        }
    }

    int operator()(std::mt19937_64& rng) const
    {
        const double u = std::uniform_real_distribution<double>(0, m_cumulative.back())(rng);
        // The first sum not below u names the rank: with the sums 1, 1.5 and 1.83, a draw of 1.2
        // gives rank 1. Low ranks cover the widest spans and so come up most often.
        const auto it = std::lower_bound(m_cumulative.begin(), m_cumulative.end(), u);
        // Keeps the rank inside the list even if rounding puts u past the last sum, where
        // lower_bound returns the end.
        return int(std::min<std::ptrdiff_t>(it - m_cumulative.begin(), std::ptrdiff_t(m_cumulative.size()) - 1));
    }

private:
    std::vector<double> m_cumulative;
};

class Generator
{
public:
    // The vocabulary is drawn here from the same engine as the notes, so it is also fixed by the
    // seed. Its size must equal the 4000 ranks of m_wordPick, because a rank is used directly as
    // an index into m_words.
    Generator()
        : m_rng(kSeed)
        , m_categoryPick(std::size(kCategories), 0.9)
        , m_titlePick(kTitlesPerCategory, 1.1)
        , m_wordPick(4000, 1.0)
    {
        while (m_words.size() < 4000) {
            QString word;
            // One to four syllables, so a word is never empty and taking its first letter
            // elsewhere is valid. The same word may enter the list twice.
            const int parts = 1 + int(m_rng() % 4);
            for (int i = 0; i < parts; ++i) {
                word += QLatin1String(kSyllables[m_rng() % std::size(kSyllables)]);
            }
            // A marker arising by chance in the vocabulary would make a search find notes that the
            // facts file does not count.
            if (!word.contains(BenchCorpus::markerOne()) && !word.contains(BenchCorpus::markerTwo())) {
                m_words.append(word);
            }
        }
        for (int i = 0; i < int(std::size(kForeignWords)); ++i) {
            // Replaces words at 40, 137, 234 and so on up to 719, which keeps the list at 4000.
            // These ranks are low enough for accented words to turn up regularly in the texts.
            m_words[40 + i * 97] = QString::fromUtf8(kForeignWords[i]);
        }
    }

    std::mt19937_64& rng() { return m_rng; }
    double uniform() { return std::uniform_real_distribution<double>(0, 1)(m_rng); }
    // Both ends are included: between(4, 14) takes the remainder by 11 and gives 4 to 14. The high
    // end must not be below the low one.
    int between(int low, int high) { return low + int(m_rng() % quint64(high - low + 1)); }

    QString word()
    {
        QString w = m_words.at(m_wordPick(m_rng));
        // About one word in seventeen gets a capital, so the texts mix upper and lower case inside
        // a line as well as at its start.
        if (uniform() < 0.06) {
            w[0] = w.at(0).toUpper();
        }
        return w;
    }

    QString words(int count)
    {
        QStringList list;
        for (int i = 0; i < count; ++i) {
            list.append(word());
        }
        return list.join(QLatin1Char(' '));
    }

    QString category() { return QString::fromUtf8(kCategories[m_categoryPick(m_rng)]); }

    // Takes one draw from the shared engine for the rank; the words come from a second engine
    // seeded by category and rank. Notes can therefore share a title without any table of the
    // titles already made.
    QString title(const QString& category)
    {
        const int rank = m_titlePick(m_rng);
        // The same rank gives the same title within a category.
        std::mt19937_64 titleRng(qHash(category) * 1000 + quint64(rank));
        QString t;
        for (int i = 0; i < 2; ++i) {
            // Only the first 600 words serve for titles. Two ranks can still arrive at the same
            // pair, so a category has at most kTitlesPerCategory titles, not exactly that many.
            t += (i ? QStringLiteral(" ") : QString()) + m_words.at(int(titleRng() % 600));
        }
        t[0] = t.at(0).toUpper();
        return t;
    }

    // Lines ending in CR, log-normal in length (median near 600 bytes).
    QString text(const QStringList& markers)
    {
        // The median of a log-normal distribution is e raised to its first parameter, so log(600)
        // puts half of the targets below 600. The long upper tail is capped.
        const double target = std::min(kMaxTextBytes, std::lognormal_distribution<double>(std::log(600.0), 0.9)(m_rng));
        QString body;
        QStringList pending = markers;
        // Runs on past the target length while a marker is still waiting, so a short text can grow
        // by some lines to take it in.
        while (body.size() < target || !pending.isEmpty()) {
            QString line = words(between(4, 14));
            // Each line has an even chance of taking the next marker, which spreads markers over
            // the text rather than always putting them in the first line. The uniform draw is made
            // only while a marker waits.
            if (!pending.isEmpty() && uniform() < 0.5) {
                line += QLatin1Char(' ') + pending.takeFirst() + QStringLiteral(", ") + word();
            }
            line[0] = line.at(0).toUpper();
            body += line + QStringLiteral(".\r");
        }
        return body.left(int(kMaxTextBytes));
    }

private:
    std::mt19937_64 m_rng;
    Zipf m_categoryPick;
    Zipf m_titlePick;
    Zipf m_wordPick;
    QStringList m_words;
};

// Mixed case, so that only a search that ignores case finds every copy.
QString markerForm(const QString& marker, int variant)
{
    // Variant 4, for instance, leaves remainder 1 and gives the marker in capitals. The variant
    // must not be negative, or the remainder falls through to the default form.
    switch (variant % 3) {
    case 0:
        return marker;
    case 1:
        return marker.toUpper();
    default:
        return marker.left(1).toUpper() + marker.mid(1);
    }
}

// Year first and every part padded, so comparing two of these as text orders them by time: 86400
// gives "2015-01-02 00:00:00".
QString sortable(qint64 secondsAfter2015)
{
    return QDateTime(QDate(2015, 1, 1), QTime(0, 0)).addSecs(secondsAfter2015).toString(u"yyyy-MM-dd HH:mm:ss");
}

// A due date as the program writes one: "M/D/YYYY".
QString dueText(qint64 secondsAfter2015)
{
    // The time of day is dropped: 40 days after the start of 2015 gives "2/10/2015".
    return ToDoDue::textOf(QDateTime(QDate(2015, 1, 1), QTime(0, 0)).addSecs(secondsAfter2015).date());
}

// Creates the parent folders first, so callers can write into a category or title folder that does
// not exist yet. True means that the file opened and took every byte.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        QTextStream(stderr) << "usage: bench_corpus <home folder> <count>\n";
        return 2;
    }
    const QString home = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const int count = QByteArray(argv[2]).toInt();
    const QString docs = home + QLatin1Char('/') + QString(kDocumentsFolderName);
    // Checked before anything is created, so a refused run leaves the folder as it was. Mixing two
    // corpora would make the facts file disagree with the notes.
    if (QFileInfo::exists(docs)) {
        QTextStream(stderr) << "refusing to write into an existing corpus: " << docs << '\n';
        return 2;
    }
    QDir().mkpath(docs);

    // The test password, kept where the program keeps it, and a cipher with
    // the cheapest key derivation so generation stays quick.
    MemoryKeyStore keyStore;
    keyStore.setStoredPassword(BenchCorpus::password());
    NoteCipher cipher;
    cipher.setSaltFilePath(home + QLatin1Char('/') + SaltFile::fileName());
    // Set before unlock, while the limits can still take effect. libsodium states the memory limit
    // in bytes, and the division turns it into KiB: 8192 becomes 8.
    cipher.setNewSaltLimits(KdfParams { crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN / 1024 });
    SecurityError securityError;
    if (!cipher.unlock(*keyStore.storedPassword(), &securityError)) {
        QTextStream(stderr) << "could not unlock the test cipher\n";
        return 1;
    }

    Generator gen;
    const QDateTime writtenAt(QDate(2026, 5, 1), QTime(12, 0));
    NoteFileWriter::Options options;
    // A fixed time instead of the clock, so the files do not differ merely because the corpus was
    // made on another day.
    options.writtenAt = writtenAt;
    // Indexed by the note's Status: 0 Open, 1 Closed, 2 Other.
    int statusCount[3] = { 0, 0, 0 };
    int encrypted = 0, withToDos = 0, withAttachments = 0, markerOne = 0, markerTwo = 0, both = 0;
    int toDoItems = 0, openToDoItems = 0, datedToDoItems = 0;
    QHash<QString, int> openPerCategory;
    QStringList files;
    files.reserve(count);

    for (int n = 0; n < count; ++n) {
        NoteItem source;
        source.Category = gen.category();
        source.Title = gen.title(source.Category);
        const double statusDraw = gen.uniform();
        // One draw decides among three: 0.45 gives Open, 0.72 Closed and 0.95 Other.
        source.Status = statusDraw < 0.6 ? 0 : statusDraw < 0.9 ? 1 : 2;
        source.Encryption = gen.uniform() < 0.03;
        source.Kind = QStringLiteral("Quillmar");
        source.Flag = gen.uniform() < 0.05;
        // Spreads creation over 4015 days from the start of 2015: a draw of 0.5 lands on 30 June
        // 2020. The product begins with a double, so it is not computed in int.
        const qint64 created = qint64(gen.uniform() * 11 * 365 * 86400);
        source.CreationDateNum = sortable(created);
        // Up to 30 days after creation, so a note is never modified before it was made, and the
        // latest possible change in January 2026 still precedes writtenAt.
        source.ModDateNum = sortable(created + qint64(gen.uniform() * 86400 * 30));
        QStringList markers;
        const bool hasOne = gen.uniform() < 0.01;
        // Makes the two markers overlap far more often than chance would, so a search for both has
        // something to find. In 10,000 notes about 100 have the first, about 50 of these also the
        // second, and about 99 others only the second.
        const bool hasTwo = gen.uniform() < (hasOne ? 0.5 : 0.01);
        if (hasOne) {
            markers.append(markerForm(BenchCorpus::markerOne(), n));
        }
        if (hasTwo) {
            // The shift by one gives the two markers of a note different forms: for n = 3 the
            // first stays as it is and the second is in capitals.
            markers.append(markerForm(BenchCorpus::markerTwo(), n + 1));
        }
        source.Note = gen.text(markers);
        // Derived from the text, so it has to follow the line that sets Note.
        source.DisplayName = NoteRecordBuilder::displayNameOf(source.Note);
        if (gen.uniform() < 1.0 / 3) {
            const int toDoCount = gen.between(1, 10);
            for (int t = 0; t < toDoCount; ++t) {
                ToDoObject toDo;
                toDo.todoText = gen.words(gen.between(2, 8));
                toDo.status = gen.uniform() < 0.4;
                toDo.priority = QLatin1String(kPriorities[gen.between(0, 3)]);
                // Due 1 to 60 days after the note was created. An empty string means no due date,
                // which is how the count below tells the two apart.
                toDo.dueDate = gen.uniform() < 0.5 ? dueText(created + 86400 * gen.between(1, 60)) : QString();
                source.ToDos.append(toDo);
                ++toDoItems;
                openToDoItems += toDo.status ? 0 : 1;
                datedToDoItems += toDo.dueDate.isEmpty() ? 0 : 1;
            }
            ++withToDos;
        }
        // Computed from the finished list, so it must come after the loop that adds the to-dos.
        source.ToDoState = NoteRecordBuilder::toDoStateOf(source.ToDos);

        NoteItem plain = NoteRecordBuilder::fromRecord(source, 0, false);
        plain.SearchString = Abstract(plain.Note); // as a note window saves it
        NoteFiling::Placement placement;
        QString error;
        // Decides the file's path and the attachments folder. Both are needed below, so filing
        // comes before the attachments and before the note is written.
        if (!NoteFiling::place(plain, { docs, QString(), true, true }, &placement, &error)) {
            QTextStream(stderr) << error << '\n';
            return 1;
        }
        plain.Path = placement.targetPath;
        plain.FileName = placement.fileName;
        if (gen.uniform() < 0.1) {
            QStringList names;
            const int attachmentCount = gen.between(1, 3);
            for (int a = 0; a < attachmentCount; ++a) {
                // The note number and the position keep names apart even when the word repeats:
                // the second attachment of note 12 ends in "-12-1" and its extension.
                const QString name = gen.word() + QLatin1Char('-') + QString::number(n) + QLatin1Char('-')
                    + QString::number(a) + QLatin1Char('.') + QLatin1String(kAttachmentKinds[gen.between(0, 5)]);
                const QString stored = placement.attachmentsFolder + QLatin1Char(':') + name;
                names.append(name);
                // Paths, kinds and flags are parallel lists; each attachment adds one entry to all
                // three, so the same index means the same attachment.
                plain.AttachmentPaths.append(stored);
                plain.AttachmentPathKinds.append(QStringLiteral("0"));
                plain.AttachmentFlags.append(QString());
                // Stored paths use colons and begin with one, so replacing them gives
                // ":Work:Plans" as "/Work/Plans", ready to follow docs. The replacement works on a
                // copy because stored keeps the colon form.
                writeFile(docs + QString(stored).replace(QLatin1Char(':'), QLatin1Char('/')),
                          "attachment of note " + QByteArray::number(n) + '\n');
            }
            // Names are joined with a colon, so no name may contain one. The vocabulary, digits
            // and extensions used here have none.
            plain.AttachmentNames = names.join(QLatin1Char(':'));
            ++withAttachments;
        }
        // Replaces the abstract set above. It runs after the attachments are added, so that the
        // finished note is what the search text is built from.
        plain.SearchString = NoteSearchText::build(plain);

        NoteItem fileNote;
        // Writes into a separate note, so plain keeps its readable fields and its path for the
        // steps below.
        if (!SaveScrambling::sealForFile(plain, &cipher, &fileNote, &error)) {
            QTextStream(stderr) << error << '\n';
            return 1;
        }
        const QString native = docs + QString(plain.Path).replace(QLatin1Char(':'), QLatin1Char('/'));
        if (!writeFile(native, NoteFileWriter::document(fileNote, options))) {
            QTextStream(stderr) << "could not write " << native << '\n';
            return 1;
        }
        files.append(native);
        ++statusCount[plain.Status];
        encrypted += plain.Encryption ? 1 : 0;
        markerOne += hasOne ? 1 : 0;
        markerTwo += hasTwo ? 1 : 0;
        both += hasOne && hasTwo ? 1 : 0;
        if (plain.Status == 0) {
            ++openPerCategory[plain.Category];
        }
    }

    // The index, built once from the files as the rebuild builds it.
    const QList<RebuildNoteFiles::Read> reads = QtConcurrent::blockingMapped(
        files, [docs](const QString& path) { return RebuildNoteFiles::read(path, docs, nullptr); });
    // blockingMapped returns its results in the order of its input, so the entries follow the
    // order in which the notes were generated although the files are read in parallel.
    QList<QByteArray> entries;
    entries.reserve(reads.size());
    for (const RebuildNoteFiles::Read& read : reads) {
        // One unreadable note ends the run before the index is written, since an index lacking it
        // would contradict the facts.
        if (!read.note) {
            QTextStream(stderr) << "could not read back " << read.filePath << '\n';
            return 1;
        }
        entries.append(read.entry);
    }
    QString error;
    FileOps system;
    const QByteArray index = IndexFileCombiner::joinEntries(entries, IndexFileWriter::currentVersion());
    if (!writeAtomically(system, home + QLatin1Char('/') + indexFileName(), index, &error)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }

    QString topCategory;
    for (auto it = openPerCategory.cbegin(); it != openPerCategory.cend(); ++it) {
        // Finds the category with the most open notes. The empty test takes the first one met; on
        // a tie the earlier one stays, and QHash promises no order. With no open notes the name
        // stays empty and its count is 0.
        if (topCategory.isEmpty() || it.value() > openPerCategory.value(topCategory)) {
            topCategory = it.key();
        }
    }
    QString facts;
    QTextStream out(&facts);
    out << "notes=" << count << "\nopen=" << statusCount[0] << "\nclosed=" << statusCount[1]
        << "\nother=" << statusCount[2] << "\nencrypted=" << encrypted << "\ntodos=" << withToDos
        << "\ntoDoItems=" << toDoItems << "\nopenToDoItems=" << openToDoItems << "\ndatedToDoItems=" << datedToDoItems
        << "\nattachments=" << withAttachments << "\nmarkerOne=" << markerOne << "\nmarkerTwo=" << markerTwo
        << "\nboth=" << both << "\ncategory=" << topCategory << "\ncategoryOpen=" << openPerCategory.value(topCategory)
        << '\n';
    out.flush();
    // Comes after the index is in place, so a run that fails earlier writes no facts.
    if (!writeAtomically(system, home + QLatin1Char('/') + BenchCorpus::factsFileName(), facts.toUtf8(), &error)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }
    QTextStream(stdout) << facts;
    return 0;
}
