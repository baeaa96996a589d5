// Times the contacts folder: the first search over a folder of vCard files (every
// file read and parsed), then a repeated search once they are known (each file
// only looked at), as the Address Book runs them.
//   bench_contacts [cards, default 10000] [runs, default 7]
#include "core/contacts/VCard.h"
#include "core/files/FileOps.h"
#include "platform/contacts/VCardFolderContactsStore.h"
#include "platform/desktop/FakeDesktopServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <algorithm>

namespace {

// Fills two book folders under a temporary folder with generated cards, then times searches over
// them and prints the medians as a Markdown table. Each run makes its own store and asks it twice,
// so the first search meets a store that has looked at nothing and the second one that has just
// searched. The fixed wait between writing and searching belongs to the measurement.
const QStringList kBooks = { "personal", "work" };

// The texts are chosen for the two searches in main: the card's number follows the word "Number"
// in FN and N, and the city is the same on every card.
QByteArray cardFile(int n)
{
    VCard card;
    const QString number = QString::number(n);
    card.properties.append(VCard::Property::fromText("UID", QStringLiteral("bench-") + number));
    card.properties.append(VCard::Property::fromText("FN", QStringLiteral("Person Number ") + number));
    card.properties.append(VCard::Property::fromComponents("N", { "Number " + number, "Person", "", "", "" }));
    // Companies repeat every 97 cards, so cards 5 and 102 both belong to "Company 5".
    card.properties.append(VCard::Property::fromText("ORG", QStringLiteral("Company %1").arg(n % 97)));
    VCard::Property email = VCard::Property::fromText("EMAIL", QStringLiteral("person%1@example.org").arg(n));
    email.parameters.append(VCard::Parameter { "TYPE", { "INTERNET", "WORK" } });
    card.properties.append(email);
    // Pads the number with zeros to seven digits: card 42 gets "+1 555 0000042".
    VCard::Property tel = VCard::Property::fromText("TEL", QStringLiteral("+1 555 %1").arg(n, 7, 10, QLatin1Char('0')));
    tel.parameters.append(VCard::Parameter { "TYPE", { "CELL" } });
    card.properties.append(tel);
    VCard::Property adr = VCard::Property::fromComponents(
        "ADR", { "", "", QStringLiteral("%1 Long Street").arg(n), "Springfield", "", "12345", "USA" });
    adr.parameters.append(VCard::Parameter { "TYPE", { "HOME" } });
    card.properties.append(adr);
    card.properties.append(VCard::Property::fromText(
        "NOTE", QStringLiteral("A note about this person, long enough to be folded over more than one line.")));
    return VCard::write(card);
}

// Takes the list by value, so sorting leaves the caller's order alone. With an even count it gives
// the upper of the two middle values: index 2 of 4. The list must not be empty.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 10000;
    const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 7;
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("contacts"));
    for (const QString& book : kBooks) {
        QDir().mkpath(root + QLatin1Char('/') + book);
    }
    for (int n = 0; n < count; ++n) {
        // Even numbers go to "personal" and odd ones to "work", so both books are about the same
        // size.
        QFile file(root + QLatin1Char('/') + kBooks[n % kBooks.size()] + QStringLiteral("/bench-%1.vcf").arg(n));
        const QByteArray bytes = cardFile(n);
        // A short write counts as a failure too, since a cut card would change what the searches
        // read.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            qFatal("cannot write %s", qPrintable(file.fileName()));
        }
    }

    // Files changed less than a second before a search are read again at the
    // next one, so the folder settles first, as a synced folder has.
    QThread::msleep(1100);

    FileOps ops;
    FakeDesktopServices desktop;
    QList<double> first;
    QList<double> repeated;
    qsizetype found = 0;
    for (int run = 0; run < runs; ++run) {
        // Must be made inside the loop: a store kept from the previous run would already have
        // searched the folder.
        VCardFolderContactsStore store(ops, root, [&desktop]() -> DesktopServices& { return desktop; });
        QString error;
        QElapsedTimer timer;
        timer.start();
        found = store.search(QStringLiteral("number 12"), &error).size();
        first.append(timer.nsecsElapsed() / 1e6);
        timer.restart();
        store.search(QStringLiteral("springfield"), &error);
        repeated.append(timer.nsecsElapsed() / 1e6);
    }
    QTextStream out(stdout);
    out << "| contacts folder, " << count << " cards | median ms | target ms |\n";
    out << "|---|---|---|\n";
    out << "| first search (every card read) | " << median(first) << " | 200 |\n";
    out << "| repeated search | " << median(repeated) << " | 20 |\n";
    out << "\n" << found << " cards matched \"number 12\".\n";
    return 0;
}
