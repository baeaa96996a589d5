#pragma once

#include <QListWidget>

// One of the export dialog's two field lists: rows are dragged out one at a
// time, carrying the row's text, and text dropped on the list (a row of the
// other list, or text from another program) is handed to the dialog, which
// moves it. The list never reorders its rows by dragging within it.
class ExportFieldList : public QListWidget
{
    Q_OBJECT

public:
    explicit ExportFieldList(const QString& name, QWidget* parent = nullptr);

    QStringList texts() const;
    // Appends each text at the end (the caller sorts).
    void appendTexts(const QStringList& texts);
    // Takes the selected rows out, top to bottom, and gives their texts.
    QStringList takeSelected();
    QStringList takeAll();
    // Removes every row whose text is one of these.
    void removeTexts(const QStringList& texts);
    bool holds(const QString& text) const;

Q_SIGNALS:
    // Text items of a drop, in order.
    void textsDropped(const QStringList& texts);
    // A drag moves over the list.
    void dragEntered();

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
