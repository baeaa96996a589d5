#include "core/notewin/NewNoteProposal.h"

#include <QCoreApplication>

namespace NewNoteProposal {

namespace {

    struct Messages
    {
        Q_DECLARE_TR_FUNCTIONS(NewNoteProposal)
    };

    bool isAll(const QString& text)
    {
        return text.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0;
    }

    // The caller's name, else the selected row's, with the previewed note's
    // name standing in for "All"; "All" itself proposes nothing.
    QString proposedName(const QString& own, const QString& selected, const QString& previewed)
    {
        QString name = own.isEmpty() ? selected : own;
        if (own.isEmpty() && isAll(name) && !previewed.isEmpty() && !isAll(previewed)) {
            name = previewed;
        }
        return isAll(name) ? QString() : name;
    }

} // namespace

Proposal propose(const Input& input)
{
    Proposal proposal;
    proposal.category = proposedName(input.category, input.selectedCategory, input.previewCategory);
    proposal.title = proposedName(input.title, input.selectedTitle, input.previewTitle);
    const int status = input.status >= 0 ? input.status : input.filterStatus;
    // A note made while every status is listed starts Open.
    proposal.status = status == 3 ? 0 : (status >= 0 && status <= 2 ? status : -1);
    return proposal;
}

QString untitledTitle(int counter)
{
    return counter == 0 ? Messages::tr("Untitled Note") : Messages::tr("Untitled Note %1").arg(counter);
}

QString creationLine(const QDateTime& now, const QLocale& locale)
{
    return Messages::tr("Created %1 at %2")
        .arg(locale.toString(now.date(), QLocale::LongFormat), locale.toString(now.time(), QLocale::LongFormat));
}

} // namespace NewNoteProposal
