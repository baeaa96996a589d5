/*
 * Checks words with Hunspell against a pair of affix and dictionary files. openSystem picks the
 * first complete American English pair and passes it to open, which returns a checker only when
 * the dictionary's encoding can be converted both ways. Words are encoded before they go to
 * Hunspell, and its suggestions are decoded on the way back.
 */
#include "platform/spelling/HunspellSpellChecker.h"

#include <QFile>
#include <QFileInfo>

#include <hunspell.hxx>

// Defined where hunspell.hxx is included, because a unique_ptr can delete a Hunspell only when the
// type is complete.
HunspellSpellChecker::~HunspellSpellChecker() = default;

std::unique_ptr<HunspellSpellChecker>
HunspellSpellChecker::open(const QString& affPath, const QString& dicPath, QString* error)
{
    // Checked beforehand because the Hunspell constructor does not return an error for a missing
    // file.
    for (const QString& path : { affPath, dicPath }) {
        if (!QFileInfo(path).isFile()) {
            if (error) {
                *error = tr("The spelling dictionary \"%1\" is missing.").arg(path);
            }
            return nullptr;
        }
    }
    std::unique_ptr<HunspellSpellChecker> checker(new HunspellSpellChecker);
    checker->m_hunspell
        = std::make_unique<Hunspell>(QFile::encodeName(affPath).constData(), QFile::encodeName(dicPath).constData());
    // The dictionary names its own encoding, and Hunspell expects words in exactly that one.
    const QByteArray encoding = QByteArray::fromStdString(checker->m_hunspell->get_dict_encoding());
    checker->m_encoder = QStringEncoder(encoding.constData());
    checker->m_decoder = QStringDecoder(encoding.constData());
    if (!checker->m_encoder.isValid() || !checker->m_decoder.isValid()) {
        if (error) {
            *error = tr("The spelling dictionary \"%1\" uses the encoding \"%2\", which this program cannot read.")
                         .arg(dicPath, QString::fromLatin1(encoding));
        }
        return nullptr;
    }
    return checker;
}

QStringList HunspellSpellChecker::systemDictionaryFiles()
{
    QStringList files;
    // Each folder adds its .aff file and then its .dic file, giving six entries; openSystem relies
    // on this order and reads the pairs at 0, 2 and 4.
    for (const char* folder : { "/usr/share/hunspell", "/usr/share/myspell", "/usr/share/myspell/dicts" }) {
        files << QStringLiteral("%1/en_US.aff").arg(QLatin1String(folder))
              << QStringLiteral("%1/en_US.dic").arg(QLatin1String(folder));
    }
    return files;
}

std::unique_ptr<HunspellSpellChecker> HunspellSpellChecker::openSystem(QString* error)
{
    const QStringList files = systemDictionaryFiles();
    for (qsizetype i = 0; i + 1 < files.size(); i += 2) {
        if (QFileInfo(files.at(i)).isFile() && QFileInfo(files.at(i + 1)).isFile()) {
            // The first complete pair decides: if open fails on it, its error is returned and
            // later folders are not tried.
            return open(files.at(i), files.at(i + 1), error);
        }
    }
    if (error) {
        *error = tr("Spelling cannot be checked: no American English dictionary was found. Looked for: %1.")
                     .arg(files.join(QStringLiteral(", ")));
    }
    return nullptr;
}

bool HunspellSpellChecker::isCorrect(const QString& word)
{
    const QByteArray bytes = m_encoder.encode(word);
    if (m_encoder.hasError()) {
        // A word the dictionary cannot even spell is not one of its words.
        m_encoder.resetState();
        return false;
    }
    return m_hunspell->spell(bytes.toStdString());
}

QStringList HunspellSpellChecker::suggestions(const QString& word)
{
    const QByteArray bytes = m_encoder.encode(word);
    if (m_encoder.hasError()) {
        // The encoder remembers an error until it is reset, and the next good word would be turned
        // away too.
        m_encoder.resetState();
        return {};
    }
    QStringList result;
    for (const std::string& suggestion : m_hunspell->suggest(bytes.toStdString())) {
        result << m_decoder.decode(QByteArray::fromStdString(suggestion));
    }
    return result;
}
