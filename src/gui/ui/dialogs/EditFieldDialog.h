#pragma once

#include "gui/ui/dialogs/CentredDialog.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// "Enter Text": one line of text under a prompt. OK (also Return) takes the
// text; Cancel and the close box both cancel. Escape does nothing.
class EditFieldDialog : public CentredDialog
{
    Q_OBJECT

public:
    explicit EditFieldDialog(QWidget* mainWindow, QWidget* parent = nullptr);

    void setPrompt(const QString& prompt);
    void setSuggestion(const QString& text);

    // The text when OK was pressed, empty when cancelled or not yet answered.
    std::optional<QString> answer() const;
    QString EnteredText() const { return m_enteredText; }
    bool UserCanceled() const { return m_userCanceled; }

    QLabel* msgText() const { return m_msgText; }
    QLineEdit* userText() const { return m_userText; }

public Q_SLOTS:
    void reject() override;

private:
    void OKBtn_Action();

    QLabel* m_msgText = nullptr;
    QLineEdit* m_userText = nullptr;
    QString m_enteredText;
    bool m_userCanceled = false;
    bool m_answered = false;
};
