#pragma once

#include "core/index/dObject.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Which notes a removal of keywords changes: those whose keyword is one of
// the removed ones, letter case ignored. A note whose keyword merely holds a
// removed one ("homework" for "work") is not taken, so its file stays as it is.
struct KeywordRemoval
{
    QStringList paths; // in the order of the keywords, then of the entries
    QHash<QString, QString> keywordOf; // stored path -> the removed keyword it holds

    // entries: the index's shown entries (an encrypted note's keyword is in
    // the clear while the notes are unlocked; while locked they are hidden).
    static KeywordRemoval plan(const QList<dObjectPtr>& entries, const QStringList& keywords);
};
