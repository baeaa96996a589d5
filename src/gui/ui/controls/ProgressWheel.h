#pragma once

#include <QWidget>

class QTimer;

// A small turning wheel that says work goes on in the background; it turns
// only while shown.
class ProgressWheel : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressWheel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* m_timer = nullptr;
    int m_step = 0;
};
