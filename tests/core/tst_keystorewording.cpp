/*
 * Cuts the string literals out of the C++ sources and fails when a text the user may read contains
 * "keychain" in any letter case. A small scanner walks the source text and gives each literal with
 * its line and whether tr() or the like takes it; a table of snippets checks the scanner before
 * the real tree is read. The scan of src then demands a minimum number of files and one known
 * message, so that reading nothing can't pass for finding nothing. Files under resources are
 * searched as plain text instead.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// A text the user may read: a string literal of the sources that is a tr()
// text or reads as words. Names in code ("ManageKeyChain", an include of
// KeyChainManager.h) are neither.
struct Literal
{
    int line = 0;
    QString text;
    bool translated = false; // the first argument of tr() or translate()

    bool userVisible() const { return translated || text.contains(QLatin1Char(' ')); }
};

// The string literals of C++ source text, comments, character literals and
// #include lines left out.
QList<Literal> literals(const QString& source)
{
    // Matched against the part of the line before a quote, hence the anchor at the end: in tr("a",
    // "b") only "a" counts as translated.
    static const QRegularExpression trCall(QStringLiteral("\\b(tr|translate|QT_TR_NOOP)\\s*\\(\\s*$"));
    QList<Literal> found;
    int line = 1;
    const qsizetype n = source.size();
    // Each branch leaves i on the last character it has dealt with, as the loop's own step moves
    // on from there.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = source.at(i);
        const QChar next = i + 1 < n ? source.at(i + 1) : QChar();
        if (c == u'\n') {
            ++line;
        } else if (c == u'/' && next == u'/') {
            // Stops one short of the line break, so that the next round still counts the line.
            // Without a line break indexOf gives -1, i becomes -2 and the scan ends.
            i = source.indexOf(u'\n', i) - 1;
            if (i < 0) {
                break;
            }
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = source.indexOf(QStringLiteral("*/"), i + 2);
            // The skipped text is not walked again, so its line breaks are counted here, or later
            // literals would be reported too high up.
            line += int(source.mid(i, end < 0 ? n - i : end - i).count(u'\n'));
            // end is the position of the star and end + 1 that of the slash. An unclosed comment
            // takes the rest of the text.
            i = end < 0 ? n : end + 1;
        } else if (c == u'#' && source.mid(i, 8) == QLatin1String("#include")) {
            i = source.indexOf(u'\n', i) - 1;
            if (i < 0) {
                break;
            }
        } else if (c == u'\'') {
            // A character literal, '"' among them.
            ++i;
            while (i < n && source.at(i) != u'\'') {
                // A backslash takes the next character with it, so '\'' does not end at its
                // escaped quote.
                i += source.at(i) == u'\\' ? 2 : 1;
            }
        } else if (c == u'"') {
            Literal literal;
            literal.line = line;
            // On the first line lastIndexOf gives -1, which makes the start 0.
            const qsizetype lineStart = source.lastIndexOf(u'\n', i) + 1;
            literal.translated = trCall.match(source.mid(lineStart, i - lineStart)).hasMatch();
            ++i;
            while (i < n && source.at(i) != u'"') {
                // Only the backslash is dropped: \" becomes a plain quote, and \n becomes the
                // letter n, not a line break.
                if (source.at(i) == u'\\' && i + 1 < n) {
                    ++i;
                }
                literal.text += source.at(i);
                ++i;
            }
            // Adjacent literals that the language would join stay separate entries, each judged by
            // its own text.
            found.append(literal);
        }
    }
    return found;
}

QStringList sourceFiles(const QString& folder)
{
    QStringList files;
    QDirIterator it(
        folder, { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(it.next());
    }
    // The iterator promises no order; sorting keeps a failure's list the same from run to run.
    files.sort();
    return files;
}

// A file that can't be opened reads as empty text and so adds no literals.
QString read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The note password lives in the desktop's key store (the Secret Service);
// no text the user reads names the old platform's "KeyChain".
class TestKeyStoreWording : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void userTextsAreFound_data();
    void userTextsAreFound();
    void noUserTextNamesTheKeyChain();
};

void TestKeyStoreWording::userTextsAreFound_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("visible");
    // clang-format off
    QTest::newRow("a tr() message")
        << "return tr(\"Stored in the KeyChain.\");" << QStringList { "Stored in the KeyChain." };
    // Without a space the word counts only because tr() takes it.
    QTest::newRow("a one-word tr() text") << "tr(\"KeyChain\")" << QStringList { "KeyChain" };
    QTest::newRow("a message literal")
        << "m = QStringLiteral(\" (this is a not-handled KeyChain error.\");"
        << QStringList { " (this is a not-handled KeyChain error." };
    // "ManageKeyChain" has no space and no tr(), so only the message beside it is left.
    QTest::newRow("names in code")
        << "Q_ASSERT_X(false, \"ManageKeyChain\", \"unknown mode\"); KeyChainManager::Read;"
        << QStringList { "unknown mode" };
    QTest::newRow("an include") << "#include \"platform/keystore/KeyChainManager.h\"\n" << QStringList {};
    QTest::newRow("comments")
        << "// the \"Key Chain\" of old\n/* \"a KeyChain text\" */ int x;" << QStringList {};
    // The quote inside the character literal must not open a string, or the literal after it would
    // be cut in the wrong places.
    QTest::newRow("escapes and a quote character")
        << "c = '\"'; s = \"say \\\"KeyChain\\\" here\";" << QStringList { "say \"KeyChain\" here" };
    // clang-format on
}

void TestKeyStoreWording::userTextsAreFound()
{
    QFETCH(QString, source);
    QStringList visible;
    for (const Literal& literal : literals(source)) {
        if (literal.userVisible()) {
            visible.append(literal.text);
        }
    }
    QTEST(visible, "visible");
}

void TestKeyStoreWording::noUserTextNamesTheKeyChain()
{
    // The macro has to expand to a string literal, as it is joined with "/../.." at compile time.
    const QDir root(QStringLiteral(QUILLMAR_TEST_DATA "/../.."));
    const QStringList files = sourceFiles(root.filePath(QStringLiteral("src")));
    // A wrong root would give an empty list, and the checks for the name would have nothing to
    // look at.
    QVERIFY(files.size() > 100);
    QStringList named;
    bool sawTheMismatchMessage = false;
    for (const QString& path : files) {
        for (const Literal& literal : literals(read(path))) {
            sawTheMismatchMessage = sawTheMismatchMessage
                || literal.text.endsWith(QLatin1String("does not match the one stored in the desktop's key store."));
            if (literal.userVisible() && literal.text.contains(QLatin1String("keychain"), Qt::CaseInsensitive)) {
                // Hits are gathered, not failed one by one, so a single run lists them with path
                // and line.
                named.append(QStringLiteral("%1:%2: \"%3\"")
                                 .arg(root.relativeFilePath(path))
                                 .arg(literal.line)
                                 .arg(literal.text));
            }
        }
    }
    // The scan reads the messages: it finds the one that named the KeyChain before.
    QVERIFY(sawTheMismatchMessage);
    QVERIFY2(named.isEmpty(), qPrintable(named.join(QLatin1Char('\n'))));

    // The desktop files the program installs speak to users too.
    QDirIterator it(root.filePath(QStringLiteral("resources")), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.endsWith(QLatin1String(".svg"))) {
            QVERIFY2(!read(path).contains(QLatin1String("keychain"), Qt::CaseInsensitive), qPrintable(path));
        }
    }
}

QTEST_GUILESS_MAIN(TestKeyStoreWording)
#include "tst_keystorewording.moc"
