#pragma once

#include "platform/office/OfficeDocuments.h"

#include <QStringList>

// Records what would have been created and creates nothing; `failWith` makes
// every request fail with that text.
class FakeOfficeDocuments : public OfficeDocuments
{
public:
    QStringList spreadsheets;
    QStringList textDocuments;
    QString failWith;

    bool createSpreadsheet(const QString& path, QString* error) override { return record(spreadsheets, path, error); }
    bool createTextDocument(const QString& path, QString* error) override { return record(textDocuments, path, error); }

private:
    bool record(QStringList& list, const QString& path, QString* error)
    {
        if (!failWith.isEmpty()) {
            if (error) {
                *error = failWith;
            }
            return false;
        }
        list.append(path);
        return true;
    }
};
