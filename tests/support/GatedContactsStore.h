#pragma once

#include "platform/contacts/FakeContactsStore.h"

#include <QSemaphore>

#include <optional>
#include <utility>

// A fake address book whose searches for `gatedText` wait until the test
// opens the gate, so a test can start another search while one is under way.
// `entered` is released when such a search starts.
class GatedContactsStore : public FakeContactsStore
{
public:
    std::optional<QString> gatedText;
    QSemaphore entered;
    QSemaphore gate;
    QStringList unreadable;

    QList<ContactMatch> search(const QString& text, QString* error) override
    {
        if (text == gatedText) {
            entered.release();
            gate.acquire();
        }
        return FakeContactsStore::search(text, error);
    }

    QStringList takeUnreadable() override { return std::exchange(unreadable, {}); }
};
