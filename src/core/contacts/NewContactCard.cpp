/*
 * Builds a version 3.0 card from separate name, phone and e-mail texts, using the VCard::Property
 * factories to escape each value. UID, N and FN are written even when their texts are empty; TEL
 * and EMAIL depend on their input.
 */
#include "core/contacts/NewContactCard.h"

VCard NewContactCard::make(const QString& uid,
                           const QString& firstName,
                           const QString& lastName,
                           const QString& phone,
                           const QString& email,
                           const QString& phoneLabel)
{
    VCard card;
    card.version = QStringLiteral("3.0");
    card.properties.append(VCard::Property::fromText(QStringLiteral("UID"), uid));
    card.properties.append(
        VCard::Property::fromComponents(QStringLiteral("N"), { lastName, firstName, QString(), QString(), QString() }));
    // Trimming drops the joining blank when only one of the two names is given.
    const QString fullName = (firstName + QLatin1Char(' ') + lastName).trimmed();
    card.properties.append(VCard::Property::fromText(QStringLiteral("FN"), fullName));
    if (!phone.isEmpty()) {
        VCard::Property tel = VCard::Property::fromText(QStringLiteral("TEL"), phone);
        QString type = phoneLabel.trimmed();
        // Only a label with both parentheses loses them; "()" leaves an empty type, and the phone
        // is then added without a TYPE parameter.
        if (type.startsWith(QLatin1Char('(')) && type.endsWith(QLatin1Char(')')) && type.size() >= 2) {
            type = type.mid(1, type.size() - 2);
        }
        if (!type.isEmpty()) {
            tel.parameters.append({ QStringLiteral("TYPE"), { type } });
        }
        card.properties.append(tel);
    }
    if (!email.trimmed().isEmpty()) {
        card.properties.append(VCard::Property::fromText(QStringLiteral("EMAIL"), email.trimmed()));
    }
    return card;
}
