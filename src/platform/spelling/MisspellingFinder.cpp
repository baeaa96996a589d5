/*
 * Splits a text into word segments with Qt's boundary finder and asks the checker about one at a
 * time until one is wrong. findMisspelling clamps the start and makes up to two passes of
 * searchRange, the second from the text's beginning up to that start. A pass claims a word by
 * where it starts, so no word belongs to both.
 */
#include "platform/spelling/MisspellingFinder.h"

#include "platform/spelling/SpellChecker.h"

#include <QTextBoundaryFinder>

namespace {

bool hasLetter(QStringView word)
{
    for (QChar ch : word) {
        if (ch.isLetter()) {
            return true;
        }
    }
    return false;
}

// Searches the words that start in [from, to); -1 start when none is misspelt.
MisspellingSearch searchRange(SpellChecker& checker,
                              const QString& text,
                              int from,
                              int to,
                              const QSet<QString>& ignored,
                              const std::atomic<bool>* cancel)
{
    MisspellingSearch result;
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    words.setPosition(from);
    // A start inside a word moves on to the next boundary: from 2 in "helo world" this pass begins
    // at 4, and the wrapped pass finds "helo", which starts at 0.
    if (!words.isAtBoundary()) {
        words.toNextBoundary();
    }
    qsizetype start = words.position();
    while (start >= 0 && start < to) {
        if (cancel && cancel->load()) {
            result.cancelled = true;
            return result;
        }
        const qsizetype end = words.toNextBoundary();
        if (end < 0) {
            break;
        }
        const QStringView word = QStringView(text).mid(start, end - start);
        if (word.size() <= maxWordLength && hasLetter(word)) {
            const QString copy = word.toString();
            if (!ignored.contains(copy) && !checker.isCorrect(copy)) {
                result.start = int(start);
                result.length = int(word.size());
                result.word = copy;
                return result;
            }
        }
        start = end;
    }
    return result;
}

} // namespace

MisspellingSearch findMisspelling(
    SpellChecker& checker, const QString& text, int from, const QSet<QString>& ignored, const std::atomic<bool>* cancel)
{
    from = qBound(0, from, int(text.size()));
    MisspellingSearch result = searchRange(checker, text, from, int(text.size()), ignored, cancel);
    // A cancelled pass also has start -1, so without the second test a cancel would set off the
    // wrapped pass.
    if (result.start < 0 && !result.cancelled && from > 0) {
        result = searchRange(checker, text, 0, from, ignored, cancel);
    }
    return result;
}
