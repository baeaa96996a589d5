#include "core/index/IndexKey.h"

namespace {

int sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

IndexKey IndexKey::make(int status, const QString& category, const QString& title)
{
    return IndexKey { status, category.toCaseFolded(), title.toCaseFolded() };
}

int IndexKey::compareCategory(const IndexKey& a, const IndexKey& b)
{
    if (a.status != b.status) {
        return a.status < b.status ? -1 : 1;
    }
    return sign(QString::compare(a.category, b.category, Qt::CaseSensitive));
}

int IndexKey::compare(const IndexKey& a, const IndexKey& b)
{
    if (const int byCategory = compareCategory(a, b); byCategory != 0) {
        return byCategory;
    }
    return sign(QString::compare(a.title, b.title, Qt::CaseSensitive));
}
