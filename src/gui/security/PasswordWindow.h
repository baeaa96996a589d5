#pragma once

#include "gui/security/PasswordPrompt.h"

// "Enter Password": one masked entry under a message.
class PasswordWindow : public PasswordPrompt
{
    Q_OBJECT

public:
    explicit PasswordWindow(QWidget* parent = nullptr);
};
