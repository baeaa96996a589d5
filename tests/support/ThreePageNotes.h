#pragma once

#include "core/model/NoteItem.h"

#include <QList>
#include <QString>

// The page-export tests' three notes: two under Home/Garden (one of them
// changed later than the other) and one under Work Plans whose text is
// budgetText. make(status, category, title, shown name, modified, created,
// text) builds each note as its test needs it.
template <typename MakeNote> QList<NoteItem> threePageNotes(MakeNote make, const QString& budgetText)
{
    return { make(0,
                  QStringLiteral("Home"),
                  QStringLiteral("Garden"),
                  QStringLiteral("Plant roses"),
                  QStringLiteral("2007-04-02 09:15:00"),
                  QStringLiteral("2007-03-30 18:00:00"),
                  QString()),
             make(0,
                  QStringLiteral("Home"),
                  QStringLiteral("Garden"),
                  QStringLiteral("Buy soil"),
                  QStringLiteral("2007-04-05 17:40:12"),
                  QStringLiteral("2007-04-05 17:40:12"),
                  QString()),
             make(1,
                  QStringLiteral("Work Plans"),
                  QStringLiteral("Plan 2.5"),
                  QStringLiteral("Budget"),
                  QStringLiteral("2007-01-10 08:00:00"),
                  QStringLiteral("2006-12-01 10:00:00"),
                  budgetText) };
}
