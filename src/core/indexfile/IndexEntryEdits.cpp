#include "core/indexfile/IndexEntryEdits.h"

#include "core/indexfile/IndexFileCheck.h"
#include "core/indexfile/IndexFileEntryRemover.h"
#include "core/indexfile/IndexFileLayout.h"
#include "core/indexfile/IndexFileSlack.h"
#include "core/storage/IndexFilePatch.h"
#include "core/indexfile/IndexFileWriter.h"
#include "core/model/NoteItem.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cstring>

namespace {

constexpr QByteArrayView s_pathOpen("<Path>");
constexpr QByteArrayView s_pathClose("</Path>");
constexpr QByteArrayView s_rootClose("</QuillmarIndex>\n");

// How many entries of one path a single edit takes out at most, as ever.
constexpr int s_writtenLimit = 16;
constexpr int s_everyLimit = 1000;
// Room blanked out by in-place changes that a large file is allowed, below a
// quarter of it.
constexpr qint64 s_slackAllowed = 64 * 1024;

// ASCII blanks only: a byte of a UTF-8 sequence (0xA0, 0x85) is no blank.
bool isBlank(char c)
{
    return uchar(c) < 0x80 && QChar::isSpace(uchar(c));
}

// One stored path to take out: where its written "Path" element stands.
struct Wanted
{
    QByteArray element;
    QList<qsizetype> matches; // in file order
    qsizetype next = 0; // matches before it are cut
    int cut = 0; // entries of the file cut
    bool countByParse = false;
};

// An entry appended by the batch.
struct Piece
{
    QByteArray text; // without the line break after it
    bool gone = false;
};

bool isNameByte(char c)
{
    return uchar(c) >= 0x80 || QChar::isLetterOrNumber(uchar(c)) || c == '-' || c == '_' || c == '.';
}

// A "Path" text the parser reads as its bytes: no reference, no markup, no
// control byte, no other separator or apostrophe form, valid UTF-8.
bool isPlainText(QByteArrayView text)
{
    for (const char c : text) {
        const uchar u = uchar(c);
        if (c == '&' || c == '<' || c == '\\' || c == '\'' || u < 0x20 || u == 0x7f) {
            return false;
        }
    }
    return text.isValidUtf8();
}

// What one scan over every "Path" name in the file finds besides the
// matches: whether every "Path" element is written plainly (as "<Path>",
// without prefix or attributes, around a plain text). Then the entries the
// parser finds for a path, in any form, are exactly those whose element the
// byte search finds, and no parse is needed to be sure none is left.
struct PathScan
{
    bool plain = true;
    // A "Path" in a form only the parser reads: attributes, a prefix, markup
    // in its text, an end tag alone.
    bool otherForms = false;
    // Texts of plain tags that hold references, apostrophes, the other
    // separator or bytes that are no plain text.
    QList<QByteArrayView> otherTexts;
};

// The ASCII letters and digits of a text as the parser reads it, lower-cased:
// a predefined reference stands for none (it is one of & < > " '), and any
// other byte either is one or is no letter or digit of ASCII either way.
// False for any other reference, which could be anything.
bool lettersAndDigits(QByteArrayView raw, QByteArray* out)
{
    out->clear();
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw.at(i);
        if (c == '&') {
            if (i + 1 < raw.size() && raw.at(i + 1) == '#') {
                return false;
            }
            const qsizetype end = raw.indexOf(';', i);
            if (end < 0) {
                return false;
            }
            const QByteArrayView entity = raw.sliced(i + 1, end - i - 1);
            if (entity != "amp" && entity != "lt" && entity != "gt" && entity != "quot" && entity != "apos") {
                return false;
            }
            i = end;
        } else if (uchar(c) < 0x80 && QChar::isLetterOrNumber(uchar(c))) {
            out->append(char(QChar::toLower(uchar(c))));
        }
    }
    return true;
}

// Whether one of the texts the scan could not read plainly may be the stored
// path of one of paths: their letters and digits agree (the stored form and
// the one with the other separator differ in no letter or digit).
bool mayBeOneOf(const PathScan& scan, const QStringList& paths)
{
    if (scan.otherForms) {
        return true;
    }
    QList<QByteArray> wanted;
    QByteArray letters;
    for (const QString& path : paths) {
        lettersAndDigits(IndexFileEntryRemover::storedForm(path).toUtf8(), &letters);
        wanted.append(letters);
    }
    for (const QByteArrayView text : scan.otherTexts) {
        if (!lettersAndDigits(text, &letters) || wanted.contains(letters)) {
            return true;
        }
    }
    return false;
}

// Where the next "Path" stands from from on, or -1. A capital P is rare in
// an index (a few hundred bytes apart), so the system's byte search finds
// the candidates far faster than a search that steps through every byte.
qsizetype findPathName(QByteArrayView bytes, qsizetype from)
{
    constexpr QByteArrayView name("Path");
    const char* data = bytes.data();
    const qsizetype size = bytes.size();
    while (from + name.size() <= size) {
        const void* hit = std::memchr(data + from, name.front(), size_t(size - from - (name.size() - 1)));
        if (!hit) {
            return -1;
        }
        const qsizetype at = static_cast<const char*>(hit) - data;
        if (std::memcmp(data + at + 1, name.data() + 1, size_t(name.size() - 1)) == 0) {
            return at;
        }
        from = at + 1;
    }
    return -1;
}

// One scan over every "Path" name in the file: where each written "Path"
// element whose bytes are one of keyOf's stands (matches, in file order),
// and how every "Path" element is written. A "Path" text holds no "<", so an
// element ends at the first "</Path>" after its start tag.
PathScan scanPaths(QByteArrayView bytes,
                   const QHash<QByteArray, int>& keyOf,
                   QList<QList<qsizetype>>* matches,
                   const std::function<void(qsizetype)>& passed)
{
    constexpr QByteArrayView name("Path");
    PathScan scan;
    const auto otherForm = [&scan] {
        scan.plain = false;
        scan.otherForms = true;
    };
    qsizetype at = findPathName(bytes, 0);
    while (at >= 0) {
        const qsizetype after = at + name.size();
        qsizetype next = after;
        if ((after < bytes.size() && (isNameByte(bytes.at(after)) || bytes.at(after) == ':')) || at == 0) {
            // a longer name, or no tag
        } else if (const char before = bytes.at(at - 1); before == '<') {
            if (after >= bytes.size() || bytes.at(after) != '>') {
                otherForm(); // attributes, or no text
            } else {
                const qsizetype close = bytes.indexOf(s_pathClose, after + 1);
                if (close < 0) {
                    otherForm();
                    return scan;
                }
                const QByteArrayView text = bytes.sliced(after + 1, close - after - 1);
                if (text.contains('<')) {
                    otherForm();
                } else if (!isPlainText(text)) {
                    scan.plain = false;
                    scan.otherTexts.append(text);
                }
                const qsizetype open = at - 1;
                const qsizetype start = open + bytes.sliced(open, close - open).lastIndexOf(s_pathOpen);
                const qsizetype end = close + s_pathClose.size();
                const auto found = keyOf.constFind(QByteArray::fromRawData(bytes.data() + start, end - start));
                if (found != keyOf.constEnd()) {
                    (*matches)[found.value()].append(start);
                }
                next = end;
            }
        } else if (before == '/' && at >= 2 && bytes.at(at - 2) == '<') {
            otherForm(); // an end tag the start tags above did not reach
        } else if (before == ':') {
            qsizetype start = at - 1;
            while (start > 0 && isNameByte(bytes.at(start - 1))) {
                --start;
            }
            if (start < at - 1 && start > 0
                && (bytes.at(start - 1) == '<'
                    || (bytes.at(start - 1) == '/' && start >= 2 && bytes.at(start - 2) == '<'))) {
                otherForm(); // a prefixed "Path", which the parser counts too
            }
        }
        if (passed) {
            passed(at);
        }
        at = findPathName(bytes, next);
    }
    return scan;
}

} // namespace

// What the one pass found: the file's ranges to cut, in order, and the texts
// to add at the end of its content.
struct IndexEntryEdits::Plan
{
    IndexFileLayout layout;
    QList<Cut> cuts;
    QList<QByteArray> added; // without the line break after each
    QByteArray trail; // what follows the last added entry
    bool appends = false;
    bool sound = false;
};

void IndexEntryEdits::removeEntry(const QString& path)
{
    m_steps.append({ Kind::RemoveFirst, path, {} });
}

void IndexEntryEdits::removeWrittenEntries(const QString& path)
{
    m_steps.append({ Kind::RemoveWritten, path, {} });
}

void IndexEntryEdits::removeEveryEntry(const QString& path)
{
    m_steps.append({ Kind::RemoveEvery, path, {} });
}

void IndexEntryEdits::appendEntry(const NoteItem& note)
{
    m_steps.append({ Kind::Append, note.Path, std::make_shared<const NoteItem>(note) });
}

void IndexEntryEdits::append(const IndexEntryEdits& later)
{
    m_steps.append(later.m_steps);
}

std::unique_ptr<JoinableIndexEdit> IndexEntryEdits::copy() const
{
    return std::make_unique<IndexEntryEdits>(*this);
}

bool IndexEntryEdits::join(const JoinableIndexEdit& later)
{
    const auto* entries = dynamic_cast<const IndexEntryEdits*>(&later);
    if (!entries) {
        return false;
    }
    append(*entries);
    return true;
}

bool IndexEntryEdits::apply(QByteArray& bytes, QString* error) const
{
    QByteArray result;
    if (applyInOnePass(bytes, &result)) {
        bytes = std::move(result);
        return true;
    }
    return applyInOrder(bytes, error);
}

bool IndexEntryEdits::applyForWrite(const QByteArray& bytes,
                                    QByteArray* whole,
                                    std::optional<IndexFilePatch>* patch,
                                    qint64* slack,
                                    QString* error,
                                    const std::function<void(qsizetype)>& passed) const
{
    patch->reset();
    IndexFilePatch inPlace;
    bool sound = false;
    bool squeeze = false;
    if (planInPlace(bytes, &inPlace, &sound, passed)) {
        if (*slack < 0) {
            *slack = IndexFileSlack::measure(bytes, passed);
        }
        const qint64 after = *slack + inPlace.blankBytes();
        if (after < s_slackAllowed || after * 4 < inPlace.newSize()) {
            // What the patch writes over, to take it back; the patched file
            // itself is never made in memory, which would be its whole size.
            inPlace.keepUndo(bytes);
            // Whole entries blanked out or added: sound as the one pass's result.
            if (sound) {
                IndexFileCheck::vouchForPatched(bytes, inPlace, passed);
            }
            *slack = after;
            *patch = std::move(inPlace);
            return true;
        }
        // Too much room: the file is written anew without it.
        squeeze = true;
    }
    *whole = bytes;
    if (!apply(*whole, error)) {
        return false;
    }
    if (squeeze) {
        const bool known = IndexFileCheck::isKnownSound(*whole);
        *whole = IndexFileSlack::squeezed(*whole);
        if (known) {
            IndexFileCheck::vouchFor(*whole);
        }
        *slack = 0;
    }
    return true;
}

bool IndexEntryEdits::applyInOrder(QByteArray& bytes, QString* error) const
{
    QByteArray work = bytes;
    for (const Step& step : m_steps) {
        switch (step.kind) {
        case Kind::RemoveFirst:
        case Kind::RemoveEvery: {
            const int limit = step.kind == Kind::RemoveFirst ? 1 : s_everyLimit;
            for (int removed = 0; removed < limit; ++removed) {
                QByteArray without;
                QString why;
                if (!IndexFileEntryRemover::removeEntry(work, step.path, &without, &why)) {
                    // No entry: nothing to take out. A damaged file is a fault.
                    if (!why.isEmpty()) {
                        if (error) {
                            *error = why;
                        }
                        return false;
                    }
                    break;
                }
                work = std::move(without);
            }
            break;
        }
        case Kind::RemoveWritten:
            for (int removed = 0; removed < s_writtenLimit; ++removed) {
                QByteArray without;
                if (!IndexFileEntryRemover::removeWrittenEntry(std::move(work), step.path, &without)) {
                    break;
                }
                work = std::move(without);
            }
            break;
        case Kind::Append: {
            QByteArray with;
            if (!IndexFileWriter::appendEntry(work, *step.note, &with, error)) {
                return false;
            }
            work = std::move(with);
            break;
        }
        }
    }
    bytes = std::move(work);
    return true;
}

bool IndexEntryEdits::planOnePass(const QByteArray& bytes,
                                  Plan* plan,
                                  const std::function<void(qsizetype)>& passed) const
{
    // A new file, a file in doubt: one edit after another says what to do.
    if (QByteArrayView(bytes).trimmed().isEmpty()) {
        return false;
    }
    IndexFileLayout& layout = plan->layout;
    if (!IndexFileLayout::locate(bytes, &layout, nullptr)) {
        return false;
    }
    const bool appends = plan->appends
        = std::any_of(m_steps.cbegin(), m_steps.cend(), [](const Step& step) { return step.kind == Kind::Append; });
    bool& sound = plan->sound;
    if (appends && m_checkLeftToLoader) {
        sound = false;
    } else if (appends) {
        if (!IndexFileCheck::isSound(bytes, nullptr, passed)) {
            return false;
        }
        sound = true;
    }
    if (appends) {
        // What ends the content before the new entries: an appended entry
        // found there by the byte search needs an ASCII byte before it.
        qsizetype last = layout.contentEnd;
        while (last > layout.contentStart && isBlank(bytes.at(last - 1))) {
            --last;
        }
        if (last > layout.contentStart && uchar(bytes.at(last - 1)) >= 0x80) {
            return false;
        }
    } else {
        sound = !m_checkLeftToLoader && IndexFileCheck::isKnownSound(bytes, passed);
    }

    // The written "Path" element of every path to take out.
    QList<Wanted> wanted;
    QHash<QByteArray, int> keyOf;
    QList<int> stepKey(m_steps.size(), -1);
    for (qsizetype i = 0; i < m_steps.size(); ++i) {
        const Step& step = m_steps.at(i);
        if (step.kind == Kind::Append) {
            continue;
        }
        const QByteArray element = IndexFileEntryRemover::writtenPathElementOf(step.path);
        if (element.isEmpty() || !element.startsWith(s_pathOpen) || !element.endsWith(s_pathClose)) {
            if (step.kind == Kind::RemoveWritten) {
                continue; // the byte search finds nothing
            }
            return false;
        }
        int key = keyOf.value(element, -1);
        if (key < 0) {
            key = int(wanted.size());
            keyOf.insert(element, key);
            wanted.append({ element, {}, 0, 0, false });
        }
        stepKey[i] = key;
    }

    // One scan finds them all, and whether the byte search is the whole truth.
    const QByteArrayView view(bytes);
    PathScan scan;
    if (!wanted.isEmpty()) {
        QList<QList<qsizetype>> matches(wanted.size());
        scan = scanPaths(view, keyOf, &matches, passed);
        for (qsizetype i = 0; i < wanted.size(); ++i) {
            wanted[i].matches = std::move(matches[i]);
        }
    }

    // The edits in order, on cuts and appended entries instead of bytes.
    QList<Cut>& cuts = plan->cuts;
    const auto isCut = [&cuts](qsizetype at) {
        return std::any_of(cuts.cbegin(), cuts.cend(), [at](const Cut& cut) { return at >= cut.from && at < cut.to; });
    };
    QList<Piece> pieces;
    QByteArray& trail = plan->trail;
    for (qsizetype i = 0; i < m_steps.size(); ++i) {
        const Step& step = m_steps.at(i);
        if (step.kind == Kind::Append) {
            const QByteArray text = IndexFileWriter::appendedEntryText(*step.note);
            qsizetype end = text.size();
            while (end > 0 && isBlank(text.at(end - 1))) {
                --end;
            }
            pieces.append({ text.first(end), false });
            trail = text.sliced(end);
            continue;
        }
        if (stepKey.at(i) < 0) {
            continue;
        }
        Wanted& w = wanted[stepKey.at(i)];
        const int limit = step.kind == Kind::RemoveFirst ? 1
            : step.kind == Kind::RemoveWritten           ? s_writtenLimit
                                                         : s_everyLimit;
        int removed = 0;
        bool stop = false;
        while (removed < limit && !stop) {
            while (w.next < w.matches.size() && isCut(w.matches.at(w.next))) {
                ++w.next;
            }
            if (w.next < w.matches.size()) {
                // The file's own entries come first.
                qsizetype from = 0;
                qsizetype to = 0;
                if (!IndexFileEntryRemover::writtenEntryAround(
                        view, w.matches.at(w.next), w.element.size(), &from, &to)) {
                    if (step.kind == Kind::RemoveWritten) {
                        break;
                    }
                    return false; // the parser would decide
                }
                if (from < layout.contentStart || to > layout.contentEnd) {
                    return false;
                }
                cuts.append({ from, to });
                ++w.cut;
                ++removed;
                continue;
            }
            // Then the entries this batch appended.
            bool found = false;
            for (Piece& piece : pieces) {
                if (piece.gone) {
                    continue;
                }
                const qsizetype at = QByteArrayView(piece.text).indexOf(w.element);
                if (at < 0) {
                    continue;
                }
                qsizetype from = 0;
                qsizetype to = 0;
                if (!IndexFileEntryRemover::writtenEntryAround(piece.text, at, w.element.size(), &from, &to)
                    || from != 0 || to != piece.text.size()) {
                    if (step.kind != Kind::RemoveWritten) {
                        return false;
                    }
                    stop = true;
                    break;
                }
                piece.gone = true;
                found = true;
                break;
            }
            if (stop) {
                break;
            }
            if (!found) {
                if (step.kind == Kind::RemoveFirst && removed == 0) {
                    return false; // perhaps in another form, which only the parser finds
                }
                if (step.kind == Kind::RemoveEvery) {
                    w.countByParse = true;
                }
                break;
            }
            ++removed;
        }
    }

    std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) { return a.from < b.from; });
    for (const Piece& piece : std::as_const(pieces)) {
        if (!piece.gone) {
            plan->added.append(piece.text);
        }
    }
    // Every entry of a path taken out entirely must have been one the byte
    // search found: unless no "Path" written otherwise can be it, the file's
    // entries of it, in any form, are counted.
    QStringList counted;
    QList<int> expected;
    for (qsizetype i = 0; i < m_steps.size(); ++i) {
        const int key = stepKey.at(i);
        if (key >= 0 && wanted.at(key).countByParse && !counted.contains(m_steps.at(i).path)) {
            counted.append(m_steps.at(i).path);
            expected.append(wanted.at(key).cut);
        }
    }
    if (!counted.isEmpty() && !scan.plain && mayBeOneOf(scan, counted)) {
        QList<int> counts;
        if (!IndexFileEntryRemover::countEntries(bytes, counted, &counts, nullptr) || counts != expected) {
            return false;
        }
    }
    return true;
}

bool IndexEntryEdits::applyInOnePass(const QByteArray& bytes, QByteArray* result) const
{
    if (m_steps.isEmpty()) {
        *result = bytes;
        return true;
    }
    Plan plan;
    if (!planOnePass(bytes, &plan)) {
        return false;
    }
    const IndexFileLayout& layout = plan.layout;
    const QList<Cut>& cuts = plan.cuts;
    const QByteArrayView view(bytes);
    // The kept ranges, copied once.
    QByteArray out;
    const auto copyKept = [&](qsizetype from, qsizetype to) {
        qsizetype at = from;
        for (const Cut& cut : std::as_const(cuts)) {
            if (cut.to <= at) {
                continue;
            }
            if (cut.from >= to) {
                break;
            }
            out.append(view.sliced(at, cut.from - at));
            at = cut.to;
        }
        if (at < to) {
            out.append(view.sliced(at, to - at));
        }
    };
    if (!plan.appends) {
        out.reserve(bytes.size());
        copyKept(0, bytes.size());
    } else {
        const QByteArray startTag = IndexFileWriter::rootStartTag(layout);
        qsizetype size = bytes.size() + startTag.size() + plan.trail.size() + s_rootClose.size();
        for (const QByteArray& text : std::as_const(plan.added)) {
            size += text.size();
        }
        out.reserve(size);
        out.append(view.first(layout.rootStart));
        out.append(startTag);
        const qsizetype head = out.size();
        copyKept(layout.contentStart, layout.contentEnd);
        qsizetype end = out.size();
        while (end > head && isBlank(out.at(end - 1))) {
            --end;
        }
        out.truncate(end);
        for (const QByteArray& text : std::as_const(plan.added)) {
            out.append(text);
        }
        out.append(plan.trail);
        out.append(s_rootClose);
    }
    // Whole entries cut from or added to a sound index leave a sound one.
    if (plan.sound) {
        IndexFileCheck::vouchFor(out);
    }
    *result = std::move(out);
    return true;
}

bool IndexEntryEdits::planInPlace(const QByteArray& bytes,
                                  IndexFilePatch* patch,
                                  bool* sound,
                                  const std::function<void(qsizetype)>& passed) const
{
    Plan plan;
    if (m_steps.isEmpty() || !planOnePass(bytes, &plan, passed)) {
        return false;
    }
    const IndexFileLayout& layout = plan.layout;
    const QList<Cut>& cuts = plan.cuts;
    IndexFilePatch made;
    made.oldSize = bytes.size();
    qsizetype end = bytes.size();
    if (plan.appends) {
        // The root's start tag stays as it is; one the one pass would
        // rewrite is left to it.
        if (QByteArrayView(bytes).sliced(layout.rootStart, layout.contentStart - layout.rootStart)
            != IndexFileWriter::rootStartTag(layout)) {
            return false;
        }
        // The new entries go where the content ends, before the blanks and
        // the cut entries that close it: their room is used again.
        qsizetype at = layout.contentEnd;
        qsizetype last = cuts.size() - 1;
        for (;;) {
            while (at > layout.contentStart && isBlank(bytes.at(at - 1))) {
                --at;
            }
            if (last >= 0 && cuts.at(last).to > at) {
                return false; // a cut across the end: not a whole entry
            }
            if (last >= 0 && cuts.at(last).to == at) {
                at = cuts.at(last).from;
                --last;
                continue;
            }
            break;
        }
        if (at > layout.contentStart && uchar(bytes.at(at - 1)) >= 0x80) {
            return false;
        }
        end = at;
        made.tailOffset = at;
        for (const QByteArray& text : std::as_const(plan.added)) {
            made.tail.append(text);
        }
        made.tail.append(plan.trail);
        made.tail.append(s_rootClose);
    }
    for (const Cut& cut : cuts) {
        if (cut.to > end) {
            break;
        }
        // The blanks before an entry are blanks already.
        qsizetype from = cut.from;
        while (from < cut.to && isBlank(bytes.at(from))) {
            ++from;
        }
        if (from < cut.to) {
            made.blanks.append({ from, cut.to - from });
        }
    }
    *patch = std::move(made);
    *sound = plan.sound;
    return true;
}
