/*
 * Passes a title to the shared prompt and fixes the object name and height; the behaviour is
 * inherited.
 */
#include "gui/security/PasswordWindow.h"

PasswordWindow::PasswordWindow(QWidget* parent)
    : PasswordPrompt(tr("Enter Password"), parent)
{
    setObjectName(QStringLiteral("PasswordWindow"));
    setFixedHeight(130);
}
