#pragma once

#include <QString>

// The contact data of one person in a piece of note text, as the user selects
// it: "John Smith 555-123-4567 (cell)". The text is split into words at every
// single blank (two blanks make an empty word; line breaks divide nothing).
// Words 1 and 2 are the name when both begin with a capital A to Z; word 3
// (and 4) may be a phone number, followed by a label in parentheses; so may
// the rest of the text when it is groups of digits one blank apart
// ("555 123 4567"). Nothing else is looked for, and a phone number without a
// name detects nothing.
class ContactDetector
{
public:
    struct Contact
    {
        bool nameFound = false;
        bool phoneFound = false;
        QString firstName;
        QString lastName;
        QString phone; // "(555) 123-4567"
        QString email; // never found; kept for the entry's fields
        QString phoneLabel = QStringLiteral("Work"); // "(cell)", parentheses kept
        QString secondLabel = QStringLiteral("Work");
    };

    static Contact detect(const QString& text);

    // The name for the menu item that creates an entry: "John Smith", or
    // empty text when the text names no one.
    static QString nameFor(const QString& text);
};
