#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class ExportFieldList;
class QComboBox;
class QLabel;
class QPushButton;

// The "Export" window: the file type, and for the two text types the fields
// that become columns, moved between the included list (left) and the
// available list (right) by the four bevel buttons or by dragging. Both lists
// stay sorted; the columns' order is the export's own. After the modal run
// the caller reads UserCanceled, FileType and Flds. The close box and Escape
// are Cancel.
class ExportWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ExportWindow(QWidget* parent = nullptr);

    // The file-type entries, in the pop-up's order.
    static QString csvEntry() { return QStringLiteral("Comma Separated Values (.csv)"); }
    static QString tabEntry() { return QStringLiteral("Tab Delimited Text (.txt)"); }
    static QString rtfEntry() { return QStringLiteral("Rich Text Format (.rtf)"); }

    QString FileType;
    bool UserCanceled = false;
    QStringList Flds;

    bool isRtf() const { return FileType == rtfEntry(); }
    bool isTab() const { return FileType == tabEntry(); }

    void ManageOKButton();
    // The system beep of a drop that adds nothing; tests count it.
    void setBeep(std::function<void()> beep) { m_beep = std::move(beep); }

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FileTypePopup_Open();
    void FileTypePopup_Change();
    void OKBtn_Action();
    void CancelBtn_Action();
    void BevelButton1_Action();
    void BevelButton2_Action();
    void BevelButton3_Action();
    void BevelButton4_Action();
    void dropOn(ExportFieldList* receiving, ExportFieldList* other, const QStringList& texts);
    void moveSelected(ExportFieldList* from, ExportFieldList* to);
    void moveAll(ExportFieldList* from, ExportFieldList* to);
    QPushButton* bevel(const QString& name, const QString& caption, int top);

    QLabel* m_staticText1 = nullptr;
    QLabel* m_staticText2 = nullptr;
    QComboBox* m_fileTypePopup = nullptr;
    QPushButton* m_okBtn = nullptr;
    QPushButton* m_cancelBtn = nullptr;
    ExportFieldList* m_included = nullptr;
    ExportFieldList* m_available = nullptr;
    QList<QPushButton*> m_bevels;
    std::function<void()> m_beep;
};
