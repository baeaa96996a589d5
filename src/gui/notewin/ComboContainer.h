#pragma once

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QMenu;

// A one-keyword combo box made of plain parts: the field TextField, which
// completes what is typed from the keyword list, the grey placeholder
// "Keyword" (LabelCanvas) while the field is empty and unfocused, and the
// arrow Canvas1 that pops the list up as a menu.
class ComboContainer : public QWidget
{
    Q_OBJECT

public:
    explicit ComboContainer(QWidget* parent = nullptr);

    // Sorts the given list in place and offers it.
    void SetMenuItems(QStringList& items);
    QStringList MenuItems() const { return m_MenuItems; }
    QString GetText() const;
    // Assigns the text without completing it; TextChanged is still raised.
    void SetText(const QString& text);

    // The drop-down menu: one item per keyword, or a disabled "No Keywords".
    QMenu* BuildDropDown(const QStringList& items, QMenu* parent = nullptr) const;
    // What a pick from the drop-down does: the text, the focus, all of it selected.
    void pickFromMenu(const QString& keyword);

    QLineEdit* textField() const { return m_TextField; }
    QWidget* labelCanvas() const { return m_LabelCanvas; }

Q_SIGNALS:
    void TextChanged(const QString& text);
    void MenuItemSelected(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TextField_TextChange();
    void Canvas1_MouseDown(const QPoint& globalAt);
    void showPlaceholder();

    QLineEdit* m_TextField = nullptr;
    QWidget* m_LabelCanvas = nullptr;
    QWidget* m_Canvas1 = nullptr;
    QStringList m_MenuItems;
    bool m_KillChangeEvent = false;
    bool m_KeyDown = false;
    bool m_completing = false;
};
