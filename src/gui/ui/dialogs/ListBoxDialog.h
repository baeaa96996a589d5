#pragma once

#include "gui/ui/dialogs/CentredDialog.h"

#include <QList>
#include <QStringList>

class DialogSeam;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

// The "Manage Lists" dialog: the bookmarks, put in another order by dragging
// and deleted, or the keywords of all notes, deleted. It keeps no list of its
// own: it shows what its Lists give and hands every change back to them.
// Window-modal, shown with open(); while a keyword removal runs it cannot be
// closed and its rows cannot be checked or deleted.
class ListBoxDialog : public CentredDialog
{
    Q_OBJECT

public:
    // The lists the dialog edits.
    class Lists
    {
    public:
        virtual ~Lists() = default;
        virtual QStringList bookmarkNames() const = 0;
        // Sorted as the Keywords menus list them.
        virtual QStringList keywords() const = 0;
        // recordedPositions: for each row from the top, the position its
        // bookmark had (the rows' order after a drag).
        virtual void reorderBookmarks(const QList<int>& recordedPositions) = 0;
        virtual void removeBookmarks(const QList<int>& positions) = 0;
        // Starts clearing these keywords from the notes, which takes them off
        // the keyword list at once; the dialog is told of the work through
        // setRemovingKeywords and showProgress. False when it could not start.
        virtual bool removeKeywords(const QStringList& keywords) = 0;
    };

    enum class Mode
    {
        Bookmarks,
        Keywords,
    };

    ListBoxDialog(Lists& lists, DialogSeam& dialogs, QWidget* anchor, QWidget* parent = nullptr);
    ~ListBoxDialog() override;

    Mode mode() const;
    // Bookmarks chosen, as the openers do; fills the list with them.
    void chooseBookmarks();
    void chooseKeywords();

    // The texts of the rows, from the top.
    QStringList rowTexts() const;
    void setChecked(int row, bool checked);
    // A row dragged from one place to another, as a drop moves it.
    void moveRow(int from, int to);

    // While keywords are removed: no closing, no checking, no Delete, no Done.
    void setRemovingKeywords(bool removing);
    bool isRemovingKeywords() const { return m_removing; }
    void showProgress(int value, int maximum);

    static QString bookmarksQuestion();
    static QString keywordsQuestion();

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateControls();
    void RadioButton1_Action();
    void RadioButton2_Action();
    void Listbox1_CellAction(QTreeWidgetItem* item, int column);
    void Listbox1_DragReorderRows();
    void DeleteBtn_Action();
    void CancelBtn1_Action();
    void UpdateAfterReorder();
    void fill(const QStringList& texts, bool positions);
    QList<int> checkedRows() const;
    void updateDeleteBtn();

    Lists& m_lists;
    DialogSeam& m_dialogs;
    bool BookmarksReordered = false;
    bool m_removing = false;
    QRadioButton* m_radioButton1 = nullptr;
    QRadioButton* m_radioButton2 = nullptr;
    QProgressBar* m_progressBar1 = nullptr;
    QTreeWidget* m_listbox1 = nullptr;
    QLabel* m_staticText1 = nullptr;
    QPushButton* m_deleteBtn = nullptr;
    QPushButton* m_cancelBtn1 = nullptr;
};
