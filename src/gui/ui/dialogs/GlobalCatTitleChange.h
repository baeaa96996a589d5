#pragma once

#include <QDialog>

class DialogSeam;
class IndexObject;
class QComboBox;
class QLabel;
class QPushButton;

// The "Global Change" dialog: an existing category and one of its titles (or
// all of them) and the new names they take. It changes nothing itself: a
// confirmed Replace hides it and hands the four names on through
// changesConfirmed. Window-modal, shown with open(); Return presses Cancel.
class GlobalCatTitleChange : public QDialog
{
    Q_OBJECT

public:
    struct Setup
    {
        const IndexObject* index = nullptr; // the names offered; null: none
        QString selectedCategory; // the main window's selection, preselected
        QString selectedTitle;
        // Encrypted notes are hidden (locked): the confirmation says they stay.
        bool encryptedNotesHidden = false;
    };

    GlobalCatTitleChange(const Setup& setup, DialogSeam& dialogs, QWidget* parent = nullptr);
    ~GlobalCatTitleChange() override;

    // The Replace button follows this on every change and again when pressed.
    bool replaceAllowed() const;

    static QString confirmMessage();
    static QString confirmExplanation();

Q_SIGNALS:
    // oldTitle is the all-titles entry's text when every title is meant.
    void
    changesConfirmed(const QString& oldCat, const QString& oldTitle, const QString& newCat, const QString& newTitle);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void fillLists();
    void Event_Open(const Setup& setup);
    void ExistingCategory_Change();
    void ExistingTitle_Change();
    void NewCategory_Change();
    void ActivateOKBtn();
    void ReplaceBtn_Action();
    void MakeChanges(const QString& oldCat, const QString& oldTitle, const QString& newCat, const QString& newTitle);

    const IndexObject* m_index;
    DialogSeam& m_dialogs;
    bool m_encryptedNotesHidden;
    QLabel* m_staticText1 = nullptr;
    QComboBox* m_existingCategory = nullptr;
    QComboBox* m_existingTitle = nullptr;
    QComboBox* m_newCategory = nullptr;
    QComboBox* m_newTitle = nullptr;
    QPushButton* m_replaceBtn = nullptr;
    QPushButton* m_cancelBtn = nullptr;
};
