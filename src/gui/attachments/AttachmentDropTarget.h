#pragma once

#include <QObject>

#include <functional>

class AttachmentListView;
class QMimeData;
class QWidget;

// Takes drops of files and note rows on the places of a window that attach
// to its note (the attachment list, the note text, the section's triangle
// and label) and hands them to the window. A drag of the list's own rows is
// left to the list, which reorders them; what attaches nothing is left to
// the widget under the drop.
class AttachmentDropTarget : public QObject
{
    Q_OBJECT

public:
    // mayMove: the drag's source lets its files be moved.
    using Drop = std::function<void(const QMimeData& data, bool alias, bool mayMove)>;

    AttachmentDropTarget(AttachmentListView* list, Drop drop, QObject* parent = nullptr);

    // Also takes drops on target (a scroll area's viewport for a scroll area).
    void watch(QWidget* target);
    // While refused answers true, every drag is turned away, whatever it carries.
    void setRefusal(std::function<bool()> refused);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool takes(const QMimeData* data) const;
    void highlight(QObject* watched, bool on);

    AttachmentListView* m_list;
    Drop m_drop;
    std::function<bool()> m_refused;
};
