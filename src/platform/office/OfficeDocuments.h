#pragma once

#include <QString>

// New, empty office documents for attachments. The real maker (flat
// OpenDocument files from templates) comes with attachments; until then only
// the fake exists.
class OfficeDocuments
{
public:
    virtual ~OfficeDocuments() = default;

    // Creates the file at path, which must not exist yet.
    virtual bool createSpreadsheet(const QString& path, QString* error) = 0;
    virtual bool createTextDocument(const QString& path, QString* error) = 0;
};
