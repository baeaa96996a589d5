#pragma once

#include <QString>

// The sort key of a shown entry: status, category and title compared as a
// tuple, letter case ignored. Keeping the parts apart means category "AB" with
// title "D" and category "A" with title "BD" never collide, and the entries of
// one category stay together within their status.
struct IndexKey
{
    int status = 0;
    QString category; // case-folded
    QString title; // case-folded

    static IndexKey make(int status, const QString& category, const QString& title);

    // -1, 0 or 1, as the tuple (status, category, title) compares.
    static int compare(const IndexKey& a, const IndexKey& b);
    // Compares the (status, category) prefix only.
    static int compareCategory(const IndexKey& a, const IndexKey& b);

    friend bool operator==(const IndexKey& a, const IndexKey& b) { return compare(a, b) == 0; }
    friend bool operator<(const IndexKey& a, const IndexKey& b) { return compare(a, b) < 0; }
};
