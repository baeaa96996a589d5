/*
 * Adds a second masked entry below the inherited one and ties the OK button to the comparison of
 * the two. Edits of either entry and clearEntries() lead to updateOk(), which compares the texts
 * afresh, so no match state is stored that could go stale.
 */
#include "gui/security/PasswordWindowDouble.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PasswordWindowDouble::PasswordWindowDouble(QWidget* parent)
    : PasswordPrompt(tr("Enter New Password"), parent)
{
    setObjectName(QStringLiteral("PasswordWindowDouble"));
    setFixedHeight(192);

    m_again = new QLabel(tr("Please enter your password again."), this);
    m_again->setObjectName(QStringLiteral("StaticText1"));
    m_entry2 = new QLineEdit(this);
    m_entry2->setObjectName(QStringLiteral("UserInputField2"));
    m_entry2->setEchoMode(QLineEdit::Password);
    m_entry2->setAccessibleName(tr("Password, again"));
    fieldsLayout()->addWidget(m_again);
    fieldsLayout()->addWidget(m_entry2);
    setTabOrder(firstEntry(), m_entry2);

    connect(firstEntry(), &QLineEdit::textChanged, this, &PasswordWindowDouble::updateOk);
    connect(m_entry2, &QLineEdit::textChanged, this, &PasswordWindowDouble::updateOk);
    // No signal has fired yet, so this call is what makes OK start disabled.
    updateOk();
}

void PasswordWindowDouble::clearEntries()
{
    PasswordPrompt::clearEntries();
    if (m_entry2) {
        m_entry2->clear();
    }
    updateOk();
}

void PasswordWindowDouble::updateOk()
{
    if (!m_entry2) {
        return;
    }
    const QString first = firstEntry()->text();
    // "abc" with "abc" enables OK; "abc" with "Abc" disables it, and so do two empty entries,
    // although they are equal.
    okButton()->setEnabled(!first.isEmpty() && first == m_entry2->text());
}
