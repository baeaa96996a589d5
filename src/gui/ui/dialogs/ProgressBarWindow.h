#pragma once

#include "gui/ui/dialogs/CentredDialog.h"

#include <memory>

class CancelToken;
class QLabel;
class QProgressBar;
class QPushButton;

// The "Please wait..." window of long jobs. The job sets the texts and the bar
// and, if it can be stopped, hands in its own cancel token; Cancel raises that
// token and leaves the window open, the job decides what follows.
class ProgressBarWindow : public CentredDialog
{
    Q_OBJECT

public:
    explicit ProgressBarWindow(QWidget* mainWindow, QWidget* parent = nullptr);
    ~ProgressBarWindow() override;

    // A job attaches its fresh token when it starts; a Cancel pressed for an
    // earlier job is not carried over.
    void setCancelToken(std::shared_ptr<CancelToken> token);
    // True once Cancel was pressed for the attached job.
    bool UserCanceled() const;

    // Hides the window, empties both texts and sets the bar to 0 of 0
    // (the busy display). The cancel token stays attached.
    void Reset();

    // One update of a running job: texts and maximum are set only when they
    // change; a maximum of -1 fills the bar and hides the window. A hidden
    // window takes no update at all.
    void UpdateProgressBar(const QString& message, const QString& subMessage, int value, int maximum);

    QLabel* MessageText() const { return m_messageText; }
    QLabel* SubMessageText() const { return m_subMessageText; }
    QProgressBar* ProgressBar() const { return m_progressBar; }

    // How many times each text and the maximum were really set, so tests can
    // see that repeated updates leave them alone.
    struct SetCounts
    {
        int message = 0;
        int subMessage = 0;
        int maximum = 0;
    };
    SetCounts setCounts() const { return m_counts; }

private:
    void PushButton1_Action();

    std::shared_ptr<CancelToken> m_token;
    QLabel* m_messageText = nullptr;
    QLabel* m_subMessageText = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QPushButton* m_pushButton1 = nullptr;
    SetCounts m_counts;
};
