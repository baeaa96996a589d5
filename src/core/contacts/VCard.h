#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One contact card in the vCard format (versions 3.0 and 4.0) as address
// books and their sync tools keep them. A property keeps its value as the
// file writes it (escaped); text() and components() give it unescaped, and
// the factories escape what they are given, so a comma, a semicolon or a line
// break in a name never changes the card's structure.
class VCard
{
public:
    struct Parameter
    {
        QString name; // upper case
        QStringList values;
    };

    struct Property
    {
        QString group; // "item1" of "item1.EMAIL", kept as written
        QString name; // upper case
        QList<Parameter> parameters;
        QString rawValue; // escaped, as in the file

        // The value with its escapes undone.
        QString text() const;
        // A structured value (N, ADR, ORG) split at its unescaped ";", each part unescaped.
        QStringList components() const;
        // The values of every parameter of that name (case ignored), in order.
        QStringList parameter(const QString& parameterName) const;

        static Property fromText(const QString& name, const QString& text);
        static Property fromComponents(const QString& name, const QStringList& components);
    };

    struct Skipped
    {
        int line = 0; // where the card begins, from 1
        QString reason;
    };

    struct ReadResult
    {
        QList<VCard> cards;
        QList<Skipped> skipped; // cards left out, the rest were read
    };

    QString version = QStringLiteral("3.0");
    QList<Property> properties; // without BEGIN, VERSION and END

    // The properties of that name (case ignored), in order.
    QList<Property> all(const QString& name) const;
    // The first one's unescaped text, or empty text.
    QString value(const QString& name) const;

    // Every card of a file: UTF-8, with CRLF or LF line ends, folded or not.
    static ReadResult read(const QByteArray& bytes);

    // CRLF line ends, lines folded at 75 octets, never inside a character.
    static QByteArray write(const VCard& card);
    static QByteArray write(const QList<VCard>& cards);

    static QString escapeText(const QString& text);
    static QString unescapeText(const QString& text);
    // Breaks a content line into lines of at most 75 octets, each after the
    // first beginning with a blank; no line ends are added.
    static QList<QByteArray> fold(const QByteArray& line);

    bool operator==(const VCard& other) const;
};

bool operator==(const VCard::Parameter& a, const VCard::Parameter& b);
bool operator==(const VCard::Property& a, const VCard::Property& b);
