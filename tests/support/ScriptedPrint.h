#pragma once

#include "gui/app/PrintDialogs.h"
#include "gui/output/PrintOptions.h"

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>

#include <deque>
#include <functional>

// Scripted print dialogs: each options showing runs the next script on the
// dialog (true: "Continue...", false: "Cancel"); each printer showing prints
// to the next PDF file, with a page range when one is given. A showing
// nobody scripted fails the running test and is cancelled.
class ScriptedPrint : public PrintDialogs
{
public:
    struct ToPdf
    {
        QString file;
        int from = 0; // 0 to 0: every page
        int to = 0;
    };

    void options(std::function<bool(PrintOptions&)> script) { m_options.push_back(std::move(script)); }
    void printTo(const ToPdf& pdf) { m_printers.push_back(pdf); }
    void cancelPrinter() { m_printers.push_back(ToPdf()); }
    bool allAnswersUsed() const { return m_options.empty() && m_printers.empty(); }
    int printerShown = 0;

    bool showOptions(QDialog& dialog) override
    {
        if (m_options.empty()) {
            QTest::qFail("print options shown without a script", __FILE__, __LINE__);
            return false;
        }
        auto script = std::move(m_options.front());
        m_options.pop_front();
        auto& options = static_cast<PrintOptions&>(dialog);
        const bool proceed = script(options);
        if (!proceed) {
            options.reject();
        }
        return proceed;
    }

    bool showPrinter(QPrinter& printer) override
    {
        ++printerShown;
        if (m_printers.empty()) {
            QTest::qFail("printer dialog shown without a script", __FILE__, __LINE__);
            return false;
        }
        const ToPdf pdf = m_printers.front();
        m_printers.pop_front();
        if (pdf.file.isEmpty()) {
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf.file);
        if (pdf.from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(pdf.from, pdf.to);
        }
        return true;
    }

    // The pages of a PDF file Qt wrote: its page objects.
    static int pdfPages(const QString& file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            return -1;
        }
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
        return int(QString::fromLatin1(f.readAll()).count(page));
    }

private:
    std::deque<std::function<bool(PrintOptions&)>> m_options;
    std::deque<ToPdf> m_printers;
};
