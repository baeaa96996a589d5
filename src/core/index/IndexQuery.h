#pragma once

#include "core/index/IndexQryResult.h"

#include <QString>

class IndexObject;

// The filtered search over the shown entries of the index: by status,
// category, title, flag, to-do state and search text. Reads the index and
// changes nothing; runs on the GUI thread, spreading a long text scan over
// the cores.
class IndexQuery
{
public:
    struct Request
    {
        QString category; // empty or "All": any
        QString title; // empty or "All": any
        int status = 0; // 0, 1, 2, or 3 for all three in that order
        QString searchText; // as the search-string parser reads it
        QString defaultScope; // used when the text carries no "kind:" word
        bool flaggedOnly = false;
        QString toDoCode; // "", "1" open to-dos, "2" all done, "3" any to-do
    };

    // Entries in status order, then index order; a title without a category
    // lists each category of the title's family together, in the family's
    // order. With a to-do code the entries become to-do rows. A title that no
    // family carries, like any key nothing holds, gives an empty result.
    static IndexQryResult QryIndex(const IndexObject& index, const Request& request);
};
