#pragma once

#include <QList>
#include <QString>

// One contact found by a search, with its labelled values (phones, e-mail
// addresses, postal addresses) in the order the store gives them.
struct ContactMatch
{
    struct Item
    {
        QString label;
        QString value;
    };

    QString id;
    QString name;
    QList<Item> items;
};
