#pragma once

#include "gui/app/ExportDialogs.h"
#include "gui/output/ExportWindow.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <deque>
#include <functional>

// Scripted runs of the export window: each showing runs the next script on
// the window (choose a type, move fields) and then presses Export when it
// returns true, Cancel when false. A showing nobody scripted fails the
// running test and is cancelled.
class ScriptedExport : public ExportDialogs
{
public:
    void window(std::function<bool(ExportWindow&)> script) { m_scripts.push_back(std::move(script)); }
    // The common script: the type's entry and the fields moved in by "<".
    void choose(const QString& fileType, const QStringList& fields = {})
    {
        window([fileType, fields](ExportWindow& w) {
            w.findChild<QComboBox*>(QStringLiteral("FileTypePopup"))->setCurrentText(fileType);
            auto* available = w.findChild<QListWidget*>(QStringLiteral("AvailableFields"));
            for (const QString& field : fields) {
                for (QListWidgetItem* row : available->findItems(field, Qt::MatchExactly)) {
                    row->setSelected(true);
                }
            }
            w.findChild<QPushButton*>(QStringLiteral("BevelButton1"))->click();
            return true;
        });
    }
    bool allAnswersUsed() const { return m_scripts.empty(); }
    int shown = 0;

    bool showExportWindow(QDialog& dialog) override
    {
        ++shown;
        auto& window = static_cast<ExportWindow&>(dialog);
        if (m_scripts.empty()) {
            QTest::qFail("export window shown without a script", __FILE__, __LINE__);
            window.reject();
            return false;
        }
        auto script = std::move(m_scripts.front());
        m_scripts.pop_front();
        if (!script(window)) {
            window.findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
            return false;
        }
        QPushButton* ok = window.findChild<QPushButton*>(QStringLiteral("OKBtn"));
        if (!ok->isEnabled()) {
            QTest::qFail("Export pressed while disabled", __FILE__, __LINE__);
            window.reject();
            return false;
        }
        ok->click();
        return window.result() == QDialog::Accepted;
    }

private:
    std::deque<std::function<bool(ExportWindow&)>> m_scripts;
};
