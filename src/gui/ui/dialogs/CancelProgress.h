#pragma once

#include "gui/ui/dialogs/CentredDialog.h"

#include <memory>

class CancelToken;
class QLabel;
class QProgressBar;
class QPushButton;

// The small window of a long job that works through a list of notes: a
// message, a bar and a Cancel button. Cancel raises the job's own token and
// closes the window; the job polls the token before each item and stops.
// It is shown without being modal, and each run of a job makes a new one.
class CancelProgress : public CentredDialog
{
    Q_OBJECT

public:
    CancelProgress(std::shared_ptr<CancelToken> token, QWidget* mainWindow, QWidget* parent = nullptr);
    ~CancelProgress() override;

    void setMessage(const QString& text);
    void setMaximum(int maximum);
    void setValue(int value);
    int value() const;

    QLabel* msgText() const { return m_msgText; }
    QProgressBar* pBar() const { return m_pBar; }

private:
    void CancelBtn_Action();

    std::shared_ptr<CancelToken> m_token;
    QLabel* m_msgText = nullptr;
    QProgressBar* m_pBar = nullptr;
    QPushButton* m_cancelBtn = nullptr;
};
