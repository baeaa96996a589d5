#include "core/contacts/ContactDetector.h"

#include <QStringList>

#include <algorithm>

namespace {

bool beginsWithCapital(const QString& word)
{
    return !word.isEmpty() && word.front() >= QLatin1Char('A') && word.front() <= QLatin1Char('Z');
}

bool inParentheses(const QString& word)
{
    return word.startsWith(QLatin1Char('(')) && word.endsWith(QLatin1Char(')'));
}

// "555 123 4567", "+49 30 1234567 (home)": groups of digits after the name,
// one blank apart, with an optional "+" first and a label in parentheses
// after them; words past those are not looked at, as past the dashed form.
// The number is kept as written: "087 555 1234" is no North American number
// to be put in brackets.
bool spacedNumber(const QStringList& words, QString* phone, QString* label)
{
    QStringList groups;
    int digits = 0;
    for (const QString& word : words) {
        const QStringView number
            = groups.isEmpty() && word.startsWith(QLatin1Char('+')) ? QStringView(word).mid(1) : word;
        if (number.isEmpty()
            || !std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
            break;
        }
        groups.append(word);
        digits += int(number.size());
    }
    if (groups.size() < 2 || digits < 7 || digits > 15) {
        return false;
    }
    if (words.size() > groups.size() && inParentheses(words.at(groups.size()))) {
        *label = words.at(groups.size());
    }
    *phone = groups.join(QLatin1Char(' '));
    return true;
}

} // namespace

ContactDetector::Contact ContactDetector::detect(const QString& text)
{
    Contact contact;
    // Only the first five words are looked at, and the count only up to
    // five: a long selection is not split further.
    QStringList words;
    if (!text.isEmpty()) {
        qsizetype start = 0;
        while (words.size() < 5) {
            const qsizetype blank = text.indexOf(QLatin1Char(' '), start);
            words.append(text.mid(start, blank < 0 ? -1 : blank - start));
            if (blank < 0) {
                break;
            }
            start = blank + 1;
        }
    }
    const auto word = [&words](int n) { return n <= words.size() ? words.at(n - 1) : QString(); };
    const int count = int(words.size());

    if (count >= 2 && beginsWithCapital(word(1)) && beginsWithCapital(word(2))) {
        contact.firstName = word(1);
        contact.lastName = word(2);
        contact.nameFound = true;
    }

    // "555-123-4567" or "555.123.4567"; parts beyond the third are dropped.
    QString number = word(3);
    const bool dotted = number.split(QLatin1Char('.')).size() == 3;
    if (count >= 3 && (number.split(QLatin1Char('-')).size() == 3 || dotted)) {
        if (dotted) {
            number.replace(QLatin1Char('.'), QLatin1Char('-'));
        }
        const QStringList parts = number.split(QLatin1Char('-'));
        contact.phone
            = QLatin1Char('(') + parts.at(0) + QStringLiteral(") ") + parts.at(1) + QLatin1Char('-') + parts.at(2);
        contact.phoneFound = true;
        if (count >= 4 && inParentheses(word(4))) {
            contact.phoneLabel = word(4);
        }
    } else if (count >= 4 && inParentheses(word(3)) && word(4).split(QLatin1Char('-')).size() == 2) {
        // "(555) 123-4567", kept as written.
        contact.phone = word(3) + QLatin1Char(' ') + word(4);
        contact.phoneFound = true;
        if (count >= 5 && inParentheses(word(5))) {
            contact.phoneLabel = word(5);
        }
    } else if (count >= 4) {
        // The whole rest of the text, past the five words looked at above.
        const QStringList rest = text.split(QLatin1Char(' ')).mid(2);
        QString label = contact.phoneLabel;
        if (spacedNumber(rest, &contact.phone, &label)) {
            contact.phoneFound = true;
            contact.phoneLabel = label;
        }
    }
    return contact;
}

QString ContactDetector::nameFor(const QString& text)
{
    const Contact contact = detect(text);
    return contact.nameFound ? contact.firstName + QLatin1Char(' ') + contact.lastName : QString();
}
