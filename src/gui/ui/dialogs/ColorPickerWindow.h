#pragma once

#include <QColor>
#include <QColorDialog>
#include <QDialog>
#include <QPointer>

class QTableWidget;

// A small floating list of named colours with swatches; the row named
// "Other..." opens the system colour dialog. Pointing at a row selects it and
// releasing the mouse button takes it: the colour goes to SelColor and the
// window closes (accepted). The close box leaves SelColor as it was.
class ColorPickerWindow : public QDialog
{
    Q_OBJECT

public:
    enum Column
    {
        SwatchColumn = 0,
        NameColumn = 1,
        ColorTextColumn = 2,
    };

    explicit ColorPickerWindow(QWidget* parent = nullptr);

    // The rows' names and colour texts, comma-separated, one row per field.
    // A row with an empty name and colour text is a separator.
    void setRows(const QString& menuItems, const QString& hexColors);
    void addRow(const QString& name, const QString& colorText);

    bool HideCheckmark = false;
    QString HexColors;
    QString MenuItems;
    QColor SelColor = Qt::black;

    void HideCheckMark() { HideCheckmark = true; }
    void ShowCheckMark() { HideCheckmark = false; }
    void SetSelColor(const QColor& color) { SelColor = color; }

    static QColor StringToColor(const QString& text);
    static QString ColorToString(const QColor& color);

    QTableWidget* PopupListBox() const { return m_list; }
    int rowCount() const;
    QString nameAt(int row) const;
    QString colorTextAt(int row) const;
    // A check mark marks rows of the current colour, never the last row.
    bool showsCheckMark(int row) const;
    // The system colour dialog while "Other..." has it open.
    QColorDialog* colorDialog() const { return m_colorDialog; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void followPointer(const QPoint& pos);
    void takeChoice();
    void choose(const QColor& color);

    QTableWidget* m_list = nullptr;
    QPointer<QColorDialog> m_colorDialog;
    int m_lastRow = -1; // per picker, forgotten each time it opens
};
