#pragma once

#include <QObject>

#include <functional>

class QWidget;

// The head of a window's attachment section: a press on the label opens or
// closes the section as the triangle does, and something dragged over the
// triangle or the label opens a closed section so it can be dropped on the
// list. The drop itself is the window's (AttachmentDropTarget).
class AttachmentSectionHeader : public QObject
{
    Q_OBJECT

public:
    // show(true) opens the section; isOpen tells whether it is open now.
    AttachmentSectionHeader(QWidget* disclosure,
                            QWidget* label,
                            std::function<bool()> isOpen,
                            std::function<void(bool)> show,
                            QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_disclosure;
    QWidget* m_label;
    std::function<bool()> m_isOpen;
    std::function<void(bool)> m_show;
};
