#pragma once

#include "core/index/IndexObject.h"
#include "support/IndexTestNotes.h"

#include <QDate>

// A dozen notes for the browser tests: two statuses, flagged notes, open and
// done to-dos, attachments, a note that never had a creation date, a blank
// one, and the categories "AB" and "D" beside "A" and "BD" (so that no joined
// key can mix them up). Dates are relative to kToday.
namespace BrowserFixture {

inline const QDate kToday(2024, 5, 10);

struct Spec
{
    int status;
    QString category;
    QString title;
    QString path;
    QString displayName;
    QString modified;
    QString created = QStringLiteral("2024-01-01 08:00:00");
    bool flag = false;
    QString attachments;
    QList<ToDoObject> toDos;
};

inline NoteItem make(const Spec& spec)
{
    NoteItem item = IndexTestNotes::note(spec.status, spec.category, spec.title, spec.path);
    item.DisplayName = spec.displayName;
    item.ModDateNum = spec.modified;
    item.CreationDateNum = spec.created;
    item.Flag = spec.flag;
    item.AttachmentNames = spec.attachments;
    item.ToDos = spec.toDos;
    return item;
}

inline QList<NoteItem> notes()
{
    using IndexTestNotes::toDo;
    // clang-format off
    return {
        make({0, "A",    "BD",     "A:BD:apple.Quillmo",      "apple",   "2024-05-10 09:00:00", "2024-01-05 08:00:00", true, "", {toDo("call", false), toDo("pay", true)}}),
        make({0, "AB",   "D",      "AB:D:banana.Quillmo",     "Banana",  "2024-05-09 18:00:00", "2024-01-04 08:00:00", false, "", {toDo("mow", true)}}),
        make({0, "A",    "Plans",  "A:Plans:bar.Quillmo",     "bar",     "2024-04-01 12:00:00", "2024-01-03 08:00:00", false, "plan.pdf"}),
        make({0, "AB",   "Plans",  "AB:Plans:dateless.Quillmo", "Dateless", "2024-03-03 07:00:00", "theCreationDate"}),
        make({0, "D",    "BD",     "D:BD:blank.Quillmo",      "",        "2024-05-08 10:00:00", "2024-01-02 08:00:00"}),
        make({0, "BD",   "A",      "BD:A:cherry.Quillmo",     "cherry",  "2024-04-01 12:00:00", "2024-01-06 08:00:00", true}),
        make({0, "Home", "Garden", "Home:Garden:roses.Quillmo", "Roses", "2023-12-24 10:00:00", "2023-12-01 08:00:00", false, "roses.jpg", {toDo("prune", false)}}),
        make({0, "Home", "Recipes","Home:Recipes:tart.Quillmo", "Tart",  "2024-02-14 16:00:00"}),
        make({1, "A",    "BD",     "A:BD:closed.Quillmo",     "Closed one", "2024-01-20 09:00:00"}),
        make({1, "Work", "Old",    "Work:Old:report.Quillmo", "Report",  "2023-11-11 11:00:00", "2023-11-01 08:00:00", true, "report.odt"}),
        make({1, "AB",   "D",      "AB:D:done.Quillmo",       "Done deal", "2024-05-10 08:00:00", "2024-02-01 08:00:00", false, "", {toDo("sign", true)}}),
        make({1, "Work", "Budget", "Work:Budget:budget.Quillmo", "Budget", "2024-03-15 15:00:00"}),
    };
    // clang-format on
}

inline void fill(IndexObject* index)
{
    QStringList errors;
    index->IndexNotes(notes(), &errors);
    Q_ASSERT(errors.isEmpty());
}

} // namespace BrowserFixture
