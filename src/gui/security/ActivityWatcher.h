#pragma once

#include <QObject>

// Reports the user's activity in any of the application's windows: a key
// pressed or the mouse moved. Watches the whole application while it lives.
class ActivityWatcher : public QObject
{
    Q_OBJECT

public:
    explicit ActivityWatcher(QObject* parent = nullptr);
    ~ActivityWatcher() override;

Q_SIGNALS:
    void activity();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
