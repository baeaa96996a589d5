/*
 * Takes one line of text and records how the dialog ended: OK and reject() each set their fields
 * before the base class closes the window, so answer() is ready for slots on the closing signals.
 */
#include "gui/ui/dialogs/EditFieldDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

EditFieldDialog::EditFieldDialog(QWidget* mainWindow, QWidget* parent)
    : CentredDialog(mainWindow, parent)
{
    setObjectName(QStringLiteral("EditFieldDialog"));
    setWindowTitle(tr("Enter Text"));
    setFixedSize(452, 112);

    m_msgText = new QLabel(tr("Untitled"), this);
    m_msgText->setObjectName(QStringLiteral("msgText"));
    m_msgText->setGeometry(20, 12, 412, 20);

    m_userText = new QLineEdit(this);
    m_userText->setObjectName(QStringLiteral("userText"));
    m_userText->setGeometry(20, 38, 412, 24);
    // A screen reader names the field by the prompt above it.
    m_msgText->setBuddy(m_userText);

    auto* cancelBtn = new QPushButton(tr("Cancel"), this);
    cancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    cancelBtn->setGeometry(260, 78, 80, 20);
    // Not a candidate for default button, so Return goes to OK even while Cancel has the focus.
    cancelBtn->setAutoDefault(false);

    auto* okBtn = new QPushButton(tr("OK"), this);
    okBtn->setObjectName(QStringLiteral("OKBtn"));
    // Ends at 352 + 80 = 432, level with the right edge of the text field (20 + 412).
    okBtn->setGeometry(352, 78, 80, 20);
    okBtn->setDefault(true);

    connect(okBtn, &QPushButton::clicked, this, &EditFieldDialog::OKBtn_Action);
    connect(cancelBtn, &QPushButton::clicked, this, &EditFieldDialog::reject);
}

void EditFieldDialog::setPrompt(const QString& prompt)
{
    m_msgText->setText(prompt);
}

void EditFieldDialog::setSuggestion(const QString& text)
{
    m_userText->setText(text);
}

std::optional<QString> EditFieldDialog::answer() const
{
    // An empty field taken with OK gives an optional holding an empty string; no value at all
    // means cancelled or still open.
    if (!m_answered || m_userCanceled) {
        return std::nullopt;
    }
    return m_enteredText;
}

void EditFieldDialog::OKBtn_Action()
{
    m_enteredText = m_userText->text();
    m_answered = true;
    accept();
}

// Cancel and the close box land here: both are a cancel.
void EditFieldDialog::reject()
{
    m_userCanceled = true;
    m_answered = true;
    CentredDialog::reject();
}
