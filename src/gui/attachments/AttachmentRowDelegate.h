#pragma once

#include <QColor>
#include <QStyledItemDelegate>

struct AppSettings;
struct WindowThemeObject;

// Paints the attachment rows under the current colour theme, looked up once
// per paint so a theme change shows at the next repaint: a selected row in
// the theme's highlight (the built-in themes' gradient), others in the list
// colour with white alternate rows when the theme asks, flagged rows in the
// flag colour. Selected rows are bold only while the list has the focus.
class AttachmentRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    AttachmentRowDelegate(const AppSettings& settings, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The fill of an unselected row, existing or not.
    static QColor rowColor(const WindowThemeObject& theme, int row, bool flagged);
    // Paints a selected row's background.
    static void paintSelected(QPainter* painter, const QRect& rect, const WindowThemeObject& theme, bool focused);
    // The theme in use now.
    const WindowThemeObject& theme() const;

private:
    const AppSettings& m_settings;
};
