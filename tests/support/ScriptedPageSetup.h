#pragma once

#include "gui/app/PageSetupDialogs.h"

#include <QStringList>
#include <QTest>

#include <deque>
#include <optional>

// Scripted answers for the page-setup dialog: each showing takes the next
// answer (nullopt: Cancel) and records the description it started from. A
// showing nobody scripted fails the running test and is cancelled.
class ScriptedPageSetup : public PageSetupDialogs
{
public:
    void answer(std::optional<QString> description) { m_answers.push_back(std::move(description)); }
    bool allAnswersUsed() const { return m_answers.empty(); }

    QStringList startedFrom;

    std::optional<QString> showPageSetup(const QString& description) override
    {
        startedFrom.append(description);
        if (m_answers.empty()) {
            QTest::qFail("page setup shown without a scripted answer", __FILE__, __LINE__);
            return std::nullopt;
        }
        std::optional<QString> next = m_answers.front();
        m_answers.pop_front();
        return next;
    }

private:
    std::deque<std::optional<QString>> m_answers;
};
