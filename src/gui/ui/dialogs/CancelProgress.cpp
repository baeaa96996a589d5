/*
 * Lays out a fixed-size progress window and ties its one button to a shared cancellation token;
 * the job drives the message and the bar from outside through the setters.
 */
#include "gui/ui/dialogs/CancelProgress.h"

#include "core/ui/CancelToken.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

CancelProgress::CancelProgress(std::shared_ptr<CancelToken> token, QWidget* mainWindow, QWidget* parent)
    : CentredDialog(mainWindow, parent)
    , m_token(std::move(token))
{
    Q_ASSERT(m_token);
    setObjectName(QStringLiteral("CancelProgress"));
    removeCloseBox();
    setWindowTitle(QString());
    setFixedSize(405, 123);

    m_msgText = new QLabel(tr("Untitled"), this);
    m_msgText->setObjectName(QStringLiteral("msgText"));
    m_msgText->setGeometry(33, 11, 339, 31);
    m_msgText->setAlignment(Qt::AlignCenter);
    m_msgText->setWordWrap(true);

    m_pBar = new QProgressBar(this);
    m_pBar->setObjectName(QStringLiteral("pBar"));
    m_pBar->setGeometry(20, 49, 365, 20);
    m_pBar->setRange(0, 100);
    m_pBar->setValue(0);
    m_pBar->setTextVisible(false);

    m_cancelBtn = new QPushButton(tr("Cancel"), this);
    m_cancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    m_cancelBtn->setGeometry(162, 84, 80, 20);
    m_cancelBtn->setAutoDefault(false);
    connect(m_cancelBtn, &QPushButton::clicked, this, &CancelProgress::CancelBtn_Action);
}

CancelProgress::~CancelProgress() = default;

void CancelProgress::setMessage(const QString& text)
{
    m_msgText->setText(text);
}

void CancelProgress::setMaximum(int maximum)
{
    // Set this before any value above the current maximum: QProgressBar ignores a value outside
    // its range, so with the starting range of 0 to 100 a setValue(101) leaves the bar where it
    // was.
    m_pBar->setMaximum(maximum);
}

void CancelProgress::setValue(int value)
{
    m_pBar->setValue(value);
}

int CancelProgress::value() const
{
    return m_pBar->value();
}

void CancelProgress::CancelBtn_Action()
{
    // The token goes up before the window closes; closing alone does not raise it.
    m_token->cancel();
    close();
}
