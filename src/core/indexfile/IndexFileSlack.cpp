#include "core/indexfile/IndexFileSlack.h"

#include <QByteArrayView>

#include <algorithm>

namespace {

// Shorter runs are the writer's own indents: left alone.
constexpr qsizetype s_shortest = 32;

bool isBlank(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

using Passed = std::function<void(qsizetype)>;

// Whether text is in bytes from from on, looked for a part at a time when
// passed is to hear how far the look has come.
bool holds(QByteArrayView bytes, QByteArrayView text, qsizetype from, const Passed& passed)
{
    if (!passed) {
        return bytes.indexOf(text, from) >= 0;
    }
    constexpr qsizetype kPart = 1 << 20;
    for (qsizetype at = from; at < bytes.size(); at += kPart) {
        // Each part reaches into the next by a text's length, less one.
        const qsizetype end = std::min(bytes.size(), at + kPart + text.size() - 1);
        if (bytes.sliced(at, end - at).indexOf(text) >= 0) {
            return true;
        }
        passed(end);
    }
    return false;
}

// Whether the file may hold markup in which a run of blanks is text.
bool mayHoldOpaqueMarkup(QByteArrayView bytes, qsizetype root, const Passed& passed = {})
{
    return holds(bytes, "<!", root, passed) || holds(bytes, "<?", root, passed);
}

// Calls found(from, to) for each run, with the blanks before it, in order.
// Every run this long covers a multiple of its length, so only every such
// byte is looked at until one is a space.
template <typename Found> void forEachRun(QByteArrayView bytes, qsizetype root, Found found, const Passed& passed = {})
{
    qsizetype lastEnd = -1; // where the run found last ends
    for (qsizetype at = root + s_shortest - (root % s_shortest); at < bytes.size(); at += s_shortest) {
        if (passed && at % (1 << 20) < s_shortest) {
            passed(at);
        }
        if (bytes.at(at) != ' ') {
            continue;
        }
        qsizetype from = at;
        while (from > root && from > lastEnd && bytes.at(from - 1) == ' ') {
            --from;
        }
        qsizetype to = at + 1;
        while (to < bytes.size() && bytes.at(to) == ' ') {
            ++to;
        }
        const qsizetype resume = to - (to % s_shortest);
        if (to - from < s_shortest) {
            at = std::max(at, resume);
            continue;
        }
        qsizetype before = from;
        while (before > root && before > lastEnd && isBlank(bytes.at(before - 1))) {
            --before;
        }
        qsizetype after = to;
        while (after < bytes.size() && isBlank(bytes.at(after))) {
            ++after;
        }
        const QByteArrayView next = bytes.sliced(after);
        const bool entryNext = next.startsWith("<Quillmo")
            && (next.size() > 8 && (next.at(8) == '>' || next.at(8) == '/' || isBlank(next.at(8))));
        // After a tag, or right after the run before it, which was.
        const bool afterTag = before == lastEnd || (before > root && bytes.at(before - 1) == '>');
        if (afterTag && (entryNext || next.startsWith("</QuillmarIndex>"))) {
            found(before, to);
            lastEnd = to;
        }
        at = std::max(at, resume);
    }
}

} // namespace

qint64 IndexFileSlack::measure(const QByteArray& bytes, const Passed& passed)
{
    const qsizetype root = bytes.indexOf("<QuillmarIndex");
    if (root < 0) {
        return 0;
    }
    qint64 total = 0;
    forEachRun(
        bytes, root, [&total](qsizetype from, qsizetype to) { total += to - from; }, passed);
    // Looked for only when there is room to count: a long look at a large file.
    if (total > 0 && mayHoldOpaqueMarkup(bytes, root, passed)) {
        return 0;
    }
    return total;
}

QByteArray IndexFileSlack::squeezed(const QByteArray& bytes)
{
    const qsizetype root = bytes.indexOf("<QuillmarIndex");
    if (root < 0 || mayHoldOpaqueMarkup(bytes, root)) {
        return bytes;
    }
    QByteArray out;
    qsizetype kept = 0;
    forEachRun(bytes, root, [&](qsizetype from, qsizetype to) {
        if (out.isEmpty()) {
            out.reserve(bytes.size());
        }
        out.append(QByteArrayView(bytes).sliced(kept, from - kept));
        kept = to;
    });
    if (kept == 0) {
        return bytes;
    }
    out.append(QByteArrayView(bytes).sliced(kept));
    return out;
}
