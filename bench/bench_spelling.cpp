// Measures spell checking and web-address styling in note text:
//  - spelling pass: the search for the next misspelt word over a clean
//    100 KB note (no word misspelt, so it reads the whole text and wraps),
//    from the request to the answer on the GUI thread; the GUI thread's
//    longest stall meanwhile shows that it stayed free;
//  - FormatURLs: the addresses of a 1 MB note holding 5,000 of them
//    underlined and coloured in one edit block.
// The system's en_US hunspell dictionary is used; without it the tiny
// in-memory checker stands in, and the table says so.
// Prints a Markdown table of medians beside their targets; a pass that
// finds a word in the clean text or misses one misspelling put at its end,
// or styling that misses an address, ends with exit code 1.
//
//   bench_spelling [--runs=N]
// (run with QT_QPA_PLATFORM=offscreen.)
#include "BenchOutput.h"
#include "gui/text/WebAddressStyling.h"
#include "platform/spelling/FakeSpellChecker.h"
#include "platform/spelling/HunspellSpellChecker.h"
#include "platform/spelling/SpellService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

using BenchOutput::out;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

// Common words, so that the pass checks a varied text, not one word again and again.
const QStringList s_words
    = QStringLiteral(
          "the of and to in is was for on that with as by at from his her they this have had not are but which "
          "be one all were when we there can an your more their said if will each about how up out them then "
          "she many some so these would other into has two time like look more write number way could people "
          "than first water been call who oil now find long down day did get come made may part over new sound "
          "take only little work know place year live me back give most very after thing our just name good "
          "sentence man think say great where help through much before line right too mean old any same tell "
          "boy follow came want show also around form three small set put end does another well large must big "
          "even such because turn here why ask went men read need land different home us move try kind hand "
          "picture again change off play spell air away animal house point page letter mother answer found study")
          .split(QLatin1Char(' '));

QString cleanText(int size)
{
    QString text;
    int i = 0;
    while (text.size() < size) {
        text += s_words.at((i * 7) % s_words.size());
        text += (++i % 13 == 0) ? QStringLiteral(".\r") : QStringLiteral(" ");
    }
    return text;
}

QString addressText(int size, int addresses)
{
    QString text;
    const int filler = size / addresses;
    for (int i = 0; i < addresses; ++i) {
        const QString address = QStringLiteral("http://host%1.example.org/page?id=%1").arg(i);
        text += address + QLatin1Char(' ');
        while (text.size() < (i + 1) * filler) {
            text += QStringLiteral("plain words between ");
        }
        text += QLatin1Char('\r');
    }
    return text;
}

struct Pass
{
    double ms = -1;
    double longestStallMs = -1;
    bool clean = false;
};

Pass spellingPass(SpellService& service, const QString& text)
{
    Pass pass;
    QEventLoop loop;
    QElapsedTimer clock;
    QElapsedTimer sinceTick;
    QTimer tick;
    tick.setInterval(0);
    double stall = 0;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        stall = std::max(stall, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    SpellRequest request;
    request.text = text;
    request.start = 0;
    clock.start();
    sinceTick.start();
    tick.start();
    service.findNext(request, &loop, [&](const SpellAnswer& answer) {
        pass.ms = double(clock.nsecsElapsed()) / 1e6;
        pass.clean = answer.error.isEmpty() && answer.found.start < 0;
        loop.quit();
    });
    loop.exec();
    tick.stop();
    pass.longestStallMs = stall;
    return pass;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int runs = 5;
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        if (argument.startsWith(QLatin1String("--runs="))) {
            runs = std::max(1, argument.mid(7).toInt());
        }
    }

    QString openError;
    const bool system = HunspellSpellChecker::openSystem(&openError) != nullptr;
    SpellService service([system](QString* error) -> std::unique_ptr<SpellChecker> {
        if (system) {
            return HunspellSpellChecker::openSystem(error);
        }
        return std::make_unique<FakeSpellChecker>(s_words);
    });

    const QString clean = cleanText(100 * 1024);
    QList<double> passes;
    QList<double> stalls;
    bool ok = true;
    spellingPass(service, QStringLiteral("the")); // opens the dictionary
    for (int run = 0; run < runs; ++run) {
        const Pass pass = spellingPass(service, clean);
        ok = ok && pass.clean;
        passes.append(pass.ms);
        stalls.append(pass.longestStallMs);
    }
    // The pass really reads to the end: a misspelling there is found.
    {
        QEventLoop loop;
        SpellRequest request;
        request.text = clean + QStringLiteral(" qwzxv");
        int found = -1;
        service.findNext(request, &loop, [&](const SpellAnswer& answer) {
            found = answer.found.start;
            loop.quit();
        });
        loop.exec();
        ok = ok && found == int(clean.size()) + 1;
    }
    service.quit();

    const QString addresses = addressText(1024 * 1024, 5000);
    QList<double> formats;
    for (int run = 0; run < runs; ++run) {
        QTextEdit field;
        field.setPlainText(addresses);
        QElapsedTimer clock;
        clock.start();
        FormatURLs(WebAddressMode::Format, field);
        formats.append(double(clock.nsecsElapsed()) / 1e6);
        const QList<int> found = FormatURLs(WebAddressMode::Collect, field);
        ok = ok && found.size() == 5000 * 2 + 2;
        QTextCursor inside(field.document());
        inside.setPosition(5);
        ok = ok && inside.charFormat().fontUnderline();
    }

    out() << "| step | median | target |\n|---|---|---|\n";
    out() << QStringLiteral("| spelling pass, clean 100 KB note (%1) | %2 ms | < 500 ms |\n")
                 .arg(system ? QStringLiteral("en_US hunspell") : QStringLiteral("in-memory checker"))
                 .arg(median(passes), 0, 'f', 1);
    out() << QStringLiteral("| GUI thread's longest stall during the pass | %1 ms | free |\n")
                 .arg(median(stalls), 0, 'f', 1);
    out() << QStringLiteral("| FormatURLs, 1 MB note, 5,000 addresses | %1 ms | < 200 ms |\n")
                 .arg(median(formats), 0, 'f', 1);
    out().flush();
    if (!ok) {
        QTextStream(stderr)
            << "a check failed: a word found in the clean text, the last word missed, or an address left plain\n";
        return 1;
    }
    return 0;
}
