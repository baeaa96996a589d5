#pragma once

#include <QObject>

class DrawnParts;
class QWidget;

// Shows the name of the drawn part under the pointer as the control's tooltip.
class DrawnPartTips : public QObject
{
    Q_OBJECT

public:
    DrawnPartTips(QWidget* control, DrawnParts* parts);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_control;
    DrawnParts* m_parts;
};
