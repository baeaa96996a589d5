#pragma once

#include "core/contacts/VCard.h"

// The card of a new Address Book entry: N, FN, a phone with its label as
// the type ("(cell)" gives TYPE=cell) and an e-mail address only when there
// is one. Every field is escaped, so a comma, a semicolon or a line break in
// selected note text stays inside its field.
class NewContactCard
{
public:
    static VCard make(const QString& uid,
                      const QString& firstName,
                      const QString& lastName,
                      const QString& phone,
                      const QString& email,
                      const QString& phoneLabel);
};
