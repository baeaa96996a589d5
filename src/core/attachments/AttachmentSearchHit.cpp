#include "core/attachments/AttachmentSearchHit.h"

QStringList AttachmentSearchHit::terms(const QStringList& parsed)
{
    QStringList found = parsed;
    QString scope;
    if (!found.isEmpty() && found.last().contains(QLatin1String("kind:"), Qt::CaseInsensitive)) {
        scope = found.takeLast();
    }
    if (!scope.isEmpty() && scope.compare(QLatin1String("kind:att"), Qt::CaseInsensitive) != 0
        && scope.compare(QLatin1String("kind:attachments"), Qt::CaseInsensitive) != 0) {
        return {};
    }
    found.removeAll(QString());
    return found;
}

bool AttachmentSearchHit::matches(const QStringList& terms, const QString& name)
{
    for (const QString& term : terms) {
        if (!term.isEmpty() && name.contains(term, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}
