#pragma once

#include <QObject>

class MenuBar1 : public QObject
{
    Q_OBJECT
};
