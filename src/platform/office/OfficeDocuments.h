#pragma once

#include <QString>

// New, empty office documents for attachments: OdfOfficeDocuments makes flat
// OpenDocument files from templates; tests use the fake.
class OfficeDocuments
{
public:
    virtual ~OfficeDocuments() = default;

    // Creates the file at path, which must not exist yet.
    virtual bool createSpreadsheet(const QString& path, QString* error) = 0;
    virtual bool createTextDocument(const QString& path, QString* error) = 0;
};
