#pragma once

#include "platform/office/OfficeDocuments.h"

#include <QCoreApplication>

// Blank flat OpenDocument files (".fods", ".fodt") copied from templates,
// which any office suite opens. A file is only ever created, never
// replaced: a path that exists already fails.
class OdfOfficeDocuments : public OfficeDocuments
{
    Q_DECLARE_TR_FUNCTIONS(OdfOfficeDocuments)

public:
    // The templates; by default those among the program's resources.
    explicit OdfOfficeDocuments(QString spreadsheetTemplate = QStringLiteral(":/templates/blank.fods"),
                                QString textTemplate = QStringLiteral(":/templates/blank.fodt"));

    bool createSpreadsheet(const QString& path, QString* error) override;
    bool createTextDocument(const QString& path, QString* error) override;

private:
    bool create(const QString& templatePath, const QString& path, QString* error) const;

    QString m_spreadsheetTemplate;
    QString m_textTemplate;
};
