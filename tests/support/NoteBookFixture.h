#pragma once

#include "core/app/AppSettings.h"
#include "core/loading/IndexUpkeep.h"
#include "core/notebook/NoteBook.h"
#include "core/rebuild/RebuildView.h"
#include "support/SaveFixture.h"

#include <memory>

// The note book of a SaveFixture's notes folder, made as the main window
// makes one: over the fixture's store, dialogs and cipher, its index the
// fixture's own, its clock the fixture's. Whether the index loads or must be
// rebuilt, and the calendar exchange, are the test's to set.
struct NoteBookFixture
{
    // A rebuild never runs here.
    class NoRebuild : public RebuildView
    {
    public:
        void showRebuildProgress(std::shared_ptr<CancelToken>) override { }
        void UpdateProgressBar(const QString&, const QString&, int, int) override { }
        void PopulateInitialState() override { }
    };

    explicit NoteBookFixture(SaveFixture& fixture)
        : fx(fixture)
    {
        settings.QuillmarDocsPath = fx.docs;
        // The fixture owns its index; the upkeep only holds it.
        upkeep.LoadIndexGlobal(std::shared_ptr<IndexObject>(std::shared_ptr<IndexObject>(), &fx.index));
        book = std::make_unique<NoteBook>(NoteBook::Parts {
            fx.store,
            upkeep,
            settings,
            fx.cipherInUse(),
            [this]() -> DialogSeam& { return dialogs ? *dialogs : fx.dialogs; },
            [this] { return calendar; },
            [this] { return indexLoading; },
            [this] { return needsRebuild; },
        });
        book->setSaveClock(&SaveFixture::fixedNow);
    }

    SaveFixture& fx;
    AppSettings settings;
    NoRebuild view;
    IndexUpkeep upkeep { fx.store, fx.dialogs, view };
    DialogSeam* dialogs = nullptr; // null: the fixture's
    CalendarExchange* calendar = nullptr;
    bool indexLoading = false;
    bool needsRebuild = false;
    std::unique_ptr<NoteBook> book;
};
