/*
 * Shows a running job's progress in a fixed-size window and takes the user's wish to stop it. An
 * update travels from UpdateProgressBar through planProgressUpdate, which is given what the
 * widgets show now, and just the changes it returns are applied. A cancel travels the other way:
 * the button raises the shared token, and the job finds out by asking UserCanceled. The widgets
 * themselves hold the current texts and range, so there is no second copy to keep in step.
 */
#include "gui/ui/dialogs/ProgressBarWindow.h"

#include "core/ui/CancelToken.h"
#include "core/ui/ProgressUpdate.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

ProgressBarWindow::ProgressBarWindow(QWidget* mainWindow, QWidget* parent)
    : CentredDialog(mainWindow, parent)
{
    setObjectName(QStringLiteral("ProgressBarWindow"));
    removeCloseBox();
    setWindowTitle(tr("Please wait..."));
    setFixedSize(353, 143);

    m_messageText = new QLabel(this);
    m_messageText->setObjectName(QStringLiteral("MessageText"));
    m_messageText->setGeometry(20, 14, 313, 29);
    m_messageText->setAlignment(Qt::AlignCenter);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    m_progressBar->setGeometry(20, 50, 313, 20);
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);

    m_subMessageText = new QLabel(this);
    m_subMessageText->setObjectName(QStringLiteral("SubMessageText"));
    m_subMessageText->setGeometry(20, 76, 313, 18);
    m_subMessageText->setAlignment(Qt::AlignCenter);
    QFont small = m_subMessageText->font();
    small.setPointSize(10);
    m_subMessageText->setFont(small);

    m_pushButton1 = new QPushButton(tr("Cancel"), this);
    m_pushButton1->setObjectName(QStringLiteral("PushButton1"));
    m_pushButton1->setGeometry(136, 106, 80, 20);
    // Neither Return nor Escape may stop a job by accident.
    m_pushButton1->setAutoDefault(false);
    m_pushButton1->setDefault(false);
    connect(m_pushButton1, &QPushButton::clicked, this, &ProgressBarWindow::PushButton1_Action);
}

ProgressBarWindow::~ProgressBarWindow() = default;

// A null token detaches the window: UserCanceled then answers false and Cancel does nothing.
void ProgressBarWindow::setCancelToken(std::shared_ptr<CancelToken> token)
{
    m_token = std::move(token);
}

bool ProgressBarWindow::UserCanceled() const
{
    return m_token && m_token->isCanceled();
}

void ProgressBarWindow::Reset()
{
    hide();
    m_messageText->clear();
    m_subMessageText->clear();
    m_progressBar->setRange(0, 0);
    m_progressBar->setValue(0);
}

void ProgressBarWindow::UpdateProgressBar(const QString& message, const QString& subMessage, int value, int maximum)
{
    // Read from the widgets on each call, so a text set directly through the accessors counts as
    // the current one.
    const ProgressView current {
        isVisible(), m_messageText->text(), m_subMessageText->text(), m_progressBar->maximum()
    };
    const ProgressChanges changes = planProgressUpdate(current, { message, subMessage, value, maximum });
    if (changes.isEmpty()) {
        return;
    }
    if (changes.message) {
        m_messageText->setText(*changes.message);
        ++m_counts.message;
    }
    if (changes.subMessage) {
        m_subMessageText->setText(*changes.subMessage);
        ++m_counts.subMessage;
    }
    // QProgressBar ignores a value outside its range. Going from a maximum of 10 to 150 of 200,
    // setValue(150) would be dropped if the range were still 0 to 10.
    if (changes.maximum) {
        // The value goes in first, as callers expect, so the range must
        // already admit it.
        m_progressBar->setRange(0, qMax(*changes.maximum, changes.value.value_or(0)));
    }
    if (changes.value) {
        m_progressBar->setValue(*changes.value);
    }
    // Settles the range on the requested maximum where the value had widened it.
    if (changes.maximum) {
        m_progressBar->setMaximum(*changes.maximum);
        ++m_counts.maximum;
    }
    if (changes.hide) {
        hide();
    }
}

void ProgressBarWindow::PushButton1_Action()
{
    if (m_token) {
        m_token->cancel();
    }
}
