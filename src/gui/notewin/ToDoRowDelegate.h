#pragma once

#include "gui/browser/ThemedRowDelegate.h"

struct AppSettings;

// Paints the note window's to-do rows in the current colour theme: the
// to-do table colour (every second row white when the theme says so), the
// selected rows as the browser lists paint theirs, bold while the list has
// the focus. The theme is looked up at every paint. A cell's text shows as a
// tip only when the cell is too narrow for it. The in-place editor reports
// each typed change, and Escape in it keeps the text and asks to close.
class ToDoRowDelegate : public ThemedRowDelegate
{
    Q_OBJECT

public:
    // settings: read for the current theme at each paint; not owned.
    explicit ToDoRowDelegate(const AppSettings* settings, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event,
                   QAbstractItemView* view,
                   const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // The tip of a cell laid out as option says: its text when the text is
    // wider than the room the cell gives it, else nothing.
    QString tipFor(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

Q_SIGNALS:
    // The text of the cell being edited, after each change by the user.
    void textTyped(const QString& text);
    // Escape in the editor: the edit ended with the typed text kept.
    void escapePressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const AppSettings* m_settings;
};
