/*
 * Works out which notes a command may act on from the preview's path and the selected rows.
 * disagree() is the gate: rows() is empty while it holds, rowNotes() and notes() build on rows(),
 * and note() picks one from them. Paths are compared by a folded key but returned as their holder
 * spells them.
 */
#include "core/mainwin/ShownNotes.h"

#include <QSet>

namespace {

// Stored paths begin with ":", which some holders leave off.
QString keyOf(const QString& path)
{
    // ":Work:Plan" and "work:plan" both give "work:plan"; only one leading colon is dropped.
    return (path.startsWith(QLatin1Char(':')) ? path.mid(1) : path).toCaseFolded();
}

bool samePath(const QString& a, const QString& b)
{
    return keyOf(a) == keyOf(b);
}

} // namespace

bool ShownNotes::disagree() const
{
    if (previewPath.isEmpty()) {
        return false;
    }
    bool named = false;
    for (const Row& row : selected) {
        if (row.path.isEmpty()) {
            continue;
        }
        if (samePath(row.path, previewPath)) {
            return false;
        }
        // Group rows never get here, so a selection of nothing else agrees with any preview.
        named = true;
    }
    return named;
}

QList<ShownNotes::Row> ShownNotes::rows() const
{
    QList<Row> taken;
    if (disagree()) {
        return taken;
    }
    for (const Row& row : selected) {
        if (!row.path.isEmpty()) {
            taken.append(row);
        }
    }
    return taken;
}

QStringList ShownNotes::rowNotes() const
{
    QStringList paths;
    // Through a set: the menus ask before every key press, with possibly
    // thousands of rows selected.
    QSet<QString> seen;
    for (const Row& row : rows()) {
        const QString key = keyOf(row.path);
        if (!seen.contains(key)) {
            seen.insert(key);
            paths.append(row.path);
        }
    }
    return paths;
}

QStringList ShownNotes::notes() const
{
    QStringList paths = rowNotes();
    // rowNotes() is also empty during a disagreement, so that has to be ruled out before the
    // preview's note stands in.
    if (paths.isEmpty() && !previewPath.isEmpty() && !disagree()) {
        paths.append(previewPath);
    }
    return paths;
}

QString ShownNotes::note() const
{
    for (const Row& row : rows()) {
        if (row.row == current) {
            return row.path;
        }
    }
    const QStringList paths = notes();
    for (const QString& path : paths) {
        if (samePath(path, previewPath)) {
            return path;
        }
    }
    return paths.isEmpty() ? QString() : paths.first();
}
