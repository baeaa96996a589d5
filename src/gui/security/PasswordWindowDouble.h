#pragma once

#include "gui/security/PasswordPrompt.h"

class QLabel;
class QLineEdit;

// "Enter New Password": the password typed twice. OK is enabled only while
// both entries are non-empty and exactly equal (letter case counts).
class PasswordWindowDouble : public PasswordPrompt
{
    Q_OBJECT

public:
    explicit PasswordWindowDouble(QWidget* parent = nullptr);

protected:
    void clearEntries() override;

private:
    void updateOk();

    QLabel* m_again = nullptr;
    QLineEdit* m_entry2 = nullptr;
};
