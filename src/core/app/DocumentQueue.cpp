/*
 * Hands over the waiting paths by swapping in an empty list.
 */
#include "core/app/DocumentQueue.h"

QStringList DocumentQueue::takeAll()
{
    QStringList taken;
    taken.swap(m_paths);
    return taken;
}
