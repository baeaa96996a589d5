/*
 * Checks spelling from the bottom up: the Hunspell wrapper on small test dictionaries, then the
 * search for the next misspelling on a fake word list, then the service that runs such searches on
 * a worker thread. The service tests hand it a factory that makes the checker, send requests with
 * a context object and a callback, and spin the event loop until the answer is delivered. The quit
 * test instead holds the worker at a gate, so that quitting happens while a request is under way.
 */
#include "platform/spelling/FakeSpellChecker.h"
#include "platform/spelling/HunspellSpellChecker.h"
#include "platform/spelling/MisspellingFinder.h"
#include "platform/spelling/SpellService.h"
#include "support/GatedSpellChecker.h"

#include <QtTest>

#include <optional>

namespace {

QString dictionary(const QString& name)
{
    // The path is joined to the macro at compile time, so QUILLMAR_TEST_DATA has to expand to a
    // string literal.
    return QStringLiteral(QUILLMAR_TEST_DATA "/spelling/") + name;
}

} // namespace

class tst_Spelling : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hunspellWords_data();
    void hunspellWords();
    void hunspellSuggestions_data();
    void hunspellSuggestions();
    void missingDictionaryNamesTheFile();
    void systemDictionary();
    void findMisspelling_data();
    void findMisspelling();
    void findStopsWhenCancelled();
    void serviceAnswersOnTheGuiThread();
    void serviceReportsMissingDictionary();
    void quitJoinsWithRequestInFlight();
};

void tst_Spelling::hunspellWords_data()
{
    QTest::addColumn<QString>("dictionary");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("correct");

    QTest::newRow("utf-8: listed") << "tiny"
                                   << "cat" << true;
    QTest::newRow("utf-8: capitalised") << "tiny"
                                        << "Cat" << true;
    QTest::newRow("utf-8: misspelt") << "tiny"
                                     << "teh" << false;
    QTest::newRow("utf-8: accented") << "tiny" << QStringLiteral("caf\u00e9") << true;
    // The word is passed as Unicode although the dictionary is Latin-1, so it matches only if the
    // checker converts it to the dictionary's encoding first.
    QTest::newRow("latin-1: accented word converted") << "latin1" << QStringLiteral("caf\u00e9") << true;
    QTest::newRow("latin-1: diaeresis") << "latin1" << QStringLiteral("na\u00efve") << true;
    QTest::newRow("latin-1: unaccented is wrong") << "latin1"
                                                  << "cafe" << false;
    // U+0113 has no Latin-1 code. The word must count as wrong, not be bent into "cafe" or "café"
    // on conversion.
    QTest::newRow("latin-1: outside the encoding") << "latin1" << QStringLiteral("caf\u0113") << false;
}

void tst_Spelling::hunspellWords()
{
    QFETCH(QString, dictionary);
    QFETCH(QString, word);
    QFETCH(bool, correct);
    QString error;
    // The leading :: is needed: QFETCH has declared a local string called dictionary, which hides
    // the function of that name.
    auto checker
        = HunspellSpellChecker::open(::dictionary(dictionary + ".aff"), ::dictionary(dictionary + ".dic"), &error);
    QVERIFY2(checker, qPrintable(error));
    QCOMPARE(checker->isCorrect(word), correct);
}

void tst_Spelling::hunspellSuggestions_data()
{
    QTest::addColumn<QString>("dictionary");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("suggestion");

    QTest::newRow("utf-8") << "tiny"
                           << "teh"
                           << "the";
    QTest::newRow("latin-1 answer decoded") << "latin1"
                                            << "cafe" << QStringLiteral("caf\u00e9");
}

void tst_Spelling::hunspellSuggestions()
{
    QFETCH(QString, dictionary);
    QFETCH(QString, word);
    QFETCH(QString, suggestion);
    QString error;
    auto checker
        = HunspellSpellChecker::open(::dictionary(dictionary + ".aff"), ::dictionary(dictionary + ".dic"), &error);
    QVERIFY2(checker, qPrintable(error));
    // Looks for the suggestion anywhere in the list, so the order Hunspell ranks its answers in
    // doesn't matter. A failure prints the whole list.
    QVERIFY2(checker->suggestions(word).contains(suggestion), qPrintable(checker->suggestions(word).join(',')));
}

void tst_Spelling::missingDictionaryNamesTheFile()
{
    QString error;
    const QString missing = dictionary(QStringLiteral("nowhere.dic"));
    // The .aff file is the one the other tests load, so the .dic file is what makes opening fail,
    // and the error has to hold its full path.
    QVERIFY(!HunspellSpellChecker::open(dictionary(QStringLiteral("tiny.aff")), missing, &error));
    QVERIFY2(error.contains(missing), qPrintable(error));
}

void tst_Spelling::systemDictionary()
{
    // The install script puts the American English dictionary in place.
    QString error;
    // Does not skip when the dictionary is absent: a machine without it fails here, with the
    // looked-for files in the message.
    auto checker = HunspellSpellChecker::openSystem(&error);
    QVERIFY2(checker, qPrintable(error));
    QVERIFY(!checker->isCorrect(QStringLiteral("teh")));
    QVERIFY(checker->isCorrect(QStringLiteral("the")));
    QVERIFY(checker->suggestions(QStringLiteral("teh")).contains(QStringLiteral("the")));
}

void tst_Spelling::findMisspelling_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<QStringList>("ignored");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");

    // Offsets for the rows below: "the" 0, "xx" 4, "cat" 7, "yy" 11, "on" 14. The search starts at
    // "from", which for a selected word is its end: 6 after "xx" leads on to "yy" at 11.
    const QString text = QStringLiteral("the xx cat yy on");
    QTest::newRow("after a selected misspelling") << text << 6 << QStringList() << 11 << 2;
    QTest::newRow("from the caret") << text << 0 << QStringList() << 4 << 2;
    // Offset 5 lies between the two letters of "xx". The rest of that word must not be checked as
    // a word of its own, so the answer is "yy".
    QTest::newRow("caret inside a word skips it") << text << 5 << QStringList() << 11 << 2;
    // Nothing misspelt follows offset 13, so the search goes on from the beginning and finds "xx"
    // at 4.
    QTest::newRow("wraps round to a word before") << text << 13 << QStringList() << 4 << 2;
    QTest::newRow("ignored word passed over") << text << 0 << QStringList { "xx" } << 11 << 2;
    QTest::newRow("ignore is exact") << text << 0 << QStringList { "XX" } << 4 << 2;
    QTest::newRow("clean text") << QStringLiteral("the cat, on a mat.") << 3 << QStringList() << -1 << 0;
    QTest::newRow("empty text") << QString() << 0 << QStringList() << -1 << 0;
    QTest::newRow("numbers are no words") << QStringLiteral("the 1234 cat") << 0 << QStringList() << -1 << 0;
    QTest::newRow("letters with digits are") << QStringLiteral("the a1 cat") << 0 << QStringList() << 4 << 2;
    // The 101 letters take offsets 0 to 100 and the space 101, so "zz" is found at 102. With the
    // next row this pins the limit: 100 letters are still checked, 101 are passed over.
    QTest::newRow("over a hundred letters not checked")
        << QString(101, QLatin1Char('q')) + QStringLiteral(" zz") << 0 << QStringList() << 102 << 2;
    QTest::newRow("a hundred letters checked") << QString(100, QLatin1Char('q')) << 0 << QStringList() << 0 << 100;
    // The fake list holds "don't" as one word. Splitting at the apostrophe would report "don" at
    // 4.
    QTest::newRow("apostrophe inside a word") << QStringLiteral("the don't cat") << 0 << QStringList() << -1 << 0;
    QTest::newRow("second line") << QStringLiteral("the cat\nthe xx") << 0 << QStringList() << 12 << 2;
}

void tst_Spelling::findMisspelling()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(QStringList, ignored);
    QFETCH(int, start);
    QFETCH(int, length);
    FakeSpellChecker checker({ "the", "cat", "on", "a", "mat", "don't" });
    // The :: picks the function under test; without it the name would mean this member function.
    const MisspellingSearch found
        = ::findMisspelling(checker, text, from, QSet<QString>(ignored.cbegin(), ignored.cend()));
    QCOMPARE(found.start, start);
    QCOMPARE(found.length, length);
    // The reported word must be the same stretch of text that start and length describe, and empty
    // when nothing was found.
    QCOMPARE(found.word, start < 0 ? QString() : text.mid(start, length));
    QVERIFY(!found.cancelled);
}

void tst_Spelling::findStopsWhenCancelled()
{
    FakeSpellChecker checker;
    // Set before the search begins, so the misspelt "xx" at 0 must not be reported: a cancelled
    // search gives no position.
    const std::atomic<bool> cancel { true };
    const MisspellingSearch found = ::findMisspelling(checker, QStringLiteral("xx yy"), 0, {}, &cancel);
    QVERIFY(found.cancelled);
    QCOMPARE(found.start, -1);
}

void tst_Spelling::serviceAnswersOnTheGuiThread()
{
    SpellService service([](QString*) -> std::unique_ptr<SpellChecker> {
        return std::make_unique<FakeSpellChecker>(QStringList { "the" });
    });
    QObject context;
    std::optional<SpellAnswer> answer;
    QThread* answeredOn = nullptr;
    // The 7 is the revision, which the answer must carry back unchanged so that a caller can tell
    // which text it belongs to.
    service.findNext({ QStringLiteral("the xx"), 0, {}, 7 }, &context, [&](const SpellAnswer& a) {
        answer = a;
        answeredOn = QThread::currentThread();
    });
    QTRY_VERIFY(answer.has_value());
    QCOMPARE(answeredOn, QThread::currentThread());
    QCOMPARE(answer->revision, quint64(7));
    QCOMPARE(answer->found.start, 4);
    QCOMPARE(answer->found.word, QStringLiteral("xx"));

    // An answer for a context that has gone is dropped.
    bool late = false;
    auto gone = std::make_unique<QObject>();
    service.findNext({ QStringLiteral("xx"), 0, {}, 8 }, gone.get(), [&](const SpellAnswer&) { late = true; });
    // Destroyed before the event loop runs again, so the answer cannot have been delivered yet.
    gone.reset();
    // Starts non-empty so that an empty list proves the callback ran. This later request also
    // serves as a marker: once it is answered, the earlier answer has had its turn, and late can
    // be checked.
    QStringList suggestions { "unset" };
    service.suggest(QStringLiteral("xx"), &context, [&](const QStringList& words) { suggestions = words; });
    QTRY_VERIFY(suggestions.isEmpty());
    QVERIFY(!late);
}

void tst_Spelling::serviceReportsMissingDictionary()
{
    // A factory reports failure by filling the error and returning null. The request must still be
    // answered, with that text and no position, or the caller would wait for ever.
    SpellService service([](QString* error) -> std::unique_ptr<SpellChecker> {
        *error = QStringLiteral("Looked for: /a/en_US.aff, /a/en_US.dic.");
        return nullptr;
    });
    QObject context;
    std::optional<SpellAnswer> answer;
    service.findNext({ QStringLiteral("xx"), 0, {}, 1 }, &context, [&](const SpellAnswer& a) { answer = a; });
    QTRY_VERIFY(answer.has_value());
    QCOMPARE(answer->error, QStringLiteral("Looked for: /a/en_US.aff, /a/en_US.dic."));
    QCOMPARE(answer->found.start, -1);
}

void tst_Spelling::quitJoinsWithRequestInFlight()
{
    // Shared between the test and the checker, so the destroyed flag can still be read after the
    // checker has gone.
    auto state = std::make_shared<SpellGate>();
    SpellService service([state](QString*) -> std::unique_ptr<SpellChecker> {
        return std::make_unique<GatedSpellChecker>(state, QStringList { "the" });
    });
    // A failed check must not leave the worker waiting at the gate.
    const auto open = qScopeGuard([state] { state->gate.release(10); });
    QObject context;
    bool answered = false;
    service.findNext(
        { QStringLiteral("the xx yy zz"), 0, {}, 1 }, &context, [&](const SpellAnswer&) { answered = true; });
    // Waits until the worker is inside a check; otherwise quit might come before the request was
    // taken up and prove nothing about one in flight.
    QVERIFY(state->entered.tryAcquire(1, 10000));
    state->gate.release();
    service.quit();
    QVERIFY(!service.isRunning());
    // By the time quit returns, the worker has ended and its checker has been deleted.
    QVERIFY(state->destroyed);
    // Delivers whatever the worker may have posted before it ended. An answer left in the queue
    // would show up here.
    QCoreApplication::sendPostedEvents();
    QVERIFY(!answered);
    // Nothing is taken after quitting.
    service.findNext({ QStringLiteral("xx"), 0, {}, 2 }, &context, [&](const SpellAnswer&) { answered = true; });
    QCoreApplication::sendPostedEvents();
    QVERIFY(!answered);
}

QTEST_GUILESS_MAIN(tst_Spelling)
#include "tst_spelling.moc"
