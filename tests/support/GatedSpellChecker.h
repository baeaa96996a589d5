#pragma once

#include "platform/spelling/FakeSpellChecker.h"

#include <QSemaphore>

#include <atomic>
#include <memory>

// A fake dictionary whose first word check waits until the test opens the
// gate, so a test can act while a search is under way. `entered` is
// released when that first check starts; `destroyed` turns true when the
// checker ends. The state is shared, so the test keeps it after handing the
// checker to a service.
struct SpellGate
{
    QSemaphore entered;
    QSemaphore gate;
    std::atomic<bool> destroyed { false };
};

class GatedSpellChecker : public FakeSpellChecker
{
public:
    GatedSpellChecker(std::shared_ptr<SpellGate> state, const QStringList& known)
        : FakeSpellChecker(known)
        , m_state(std::move(state))
    {
    }
    ~GatedSpellChecker() override { m_state->destroyed = true; }

    bool isCorrect(const QString& word) override
    {
        if (!m_waited) {
            m_waited = true;
            m_state->entered.release();
            m_state->gate.acquire();
        }
        return FakeSpellChecker::isCorrect(word);
    }

private:
    std::shared_ptr<SpellGate> m_state;
    bool m_waited = false;
};
