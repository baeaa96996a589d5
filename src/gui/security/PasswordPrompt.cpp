/*
 * Asks for one line of text, masked when it is a password, in an application-modal dialog. A round
 * is prepare, exec and takeResult, which prompt runs in that order. The buttons record themselves
 * in m_pressed before closing the dialog, and takeResult judges by that record. The entry is
 * emptied before and after each round, so one dialog can be used again.
 */
#include "gui/security/PasswordPrompt.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

PasswordPrompt::PasswordPrompt(const QString& title, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);

    m_canvas = new QLabel(this);
    m_canvas->setObjectName(QStringLiteral("Canvas1"));
    m_canvas->setFixedSize(62, 66);
    m_canvas->setFocusPolicy(Qt::NoFocus);
    m_canvas->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_canvas->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(56, 56));

    m_message = new QLabel(tr("Please enter your password."), this);
    m_message->setObjectName(QStringLiteral("MessageText"));

    m_entry = new QLineEdit(this);
    m_entry->setObjectName(QStringLiteral("UserInputField"));
    m_entry->setEchoMode(QLineEdit::Password);
    m_entry->setAccessibleName(tr("Password"));

    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    // An auto-default button becomes the default when it gets the focus; with this off, OK stays
    // the default button.
    m_cancel->setAutoDefault(false);
    m_cancel->setFixedWidth(80);

    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    m_ok->setFixedWidth(80);

    m_fields = new QVBoxLayout;
    m_fields->addWidget(m_message);
    m_fields->addWidget(m_entry);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);

    auto* right = new QVBoxLayout;
    right->addLayout(m_fields);
    right->addStretch();
    right->addLayout(buttons);

    auto* top = new QHBoxLayout(this);
    top->addWidget(m_canvas, 0, Qt::AlignTop);
    top->addLayout(right);

    setFixedWidth(415);
    m_entry->setFocus();

    connect(m_ok, &QPushButton::clicked, this, &PasswordPrompt::OKButton_Action);
    connect(m_cancel, &QPushButton::clicked, this, &PasswordPrompt::CancelButton_Action);
}

void PasswordPrompt::prepare(const QString& message, bool isPassword)
{
    m_message->setText(message);
    m_entry->setEchoMode(isPassword ? QLineEdit::Password : QLineEdit::Normal);
    // Forgets the last round's button; otherwise closing the window without pressing one could
    // count as an earlier OK.
    m_pressed = nullptr;
    clearEntries();
    m_entry->setFocus();
}

// Gives the text only after OK; Cancel or closing the window gives nullopt. OK on an empty entry
// gives an empty string, which is a result. The text is copied before clearEntries wipes the
// field, and a second call gives nullopt.
std::optional<QString> PasswordPrompt::takeResult()
{
    std::optional<QString> result;
    if (m_pressed == m_ok) {
        result = m_entry->text();
    }
    m_pressed = nullptr;
    clearEntries();
    return result;
}

std::optional<QString> PasswordPrompt::prompt(const QString& message, bool isPassword)
{
    prepare(message, isPassword);
    exec();
    return takeResult();
}

QString PasswordPrompt::ShowDialog(const QString& message, bool isPassword)
{
    // Cancel and OK on an empty entry both come back as an empty string here; a caller that must
    // tell them apart uses prompt.
    return prompt(message, isPassword).value_or(QString());
}

void PasswordPrompt::clearEntries()
{
    m_entry->clear();
}

void PasswordPrompt::keyPressEvent(QKeyEvent* event)
{
    // Escape must not cancel: a half-typed new password is not thrown away by accident.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Other keys go on to QDialog, which handles Enter by pressing the default button.
    QDialog::keyPressEvent(event);
}

void PasswordPrompt::OKButton_Action()
{
    if (!m_ok->isEnabled()) {
        return;
    }
    // Set before accept, since that ends exec and takeResult then reads it.
    m_pressed = m_ok;
    accept();
}

void PasswordPrompt::CancelButton_Action()
{
    m_pressed = m_cancel;
    reject();
}
