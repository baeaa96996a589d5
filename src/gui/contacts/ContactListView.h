#pragma once

#include <QTreeView>

// The Address Book's list, abListBox: every other row tinted #E8EEFA,
// counted from the first row shown, so the stripes follow the rows as
// contacts open and close. The first column takes 70 % of the width.
class ContactListView : public QTreeView
{
    Q_OBJECT

public:
    explicit ContactListView(QWidget* parent = nullptr);

    static QColor stripeColor() { return QColor(232, 238, 250); }
    // Whether the row drawn at this place is a tinted one.
    bool isTinted(const QRect& rowRect) const;

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void resizeEvent(QResizeEvent* event) override;
};
