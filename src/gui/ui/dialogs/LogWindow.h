#pragma once

#include "gui/ui/dialogs/CentredDialog.h"

class QPlainTextEdit;

// A plain window with one editable text area, a debugging aid that the main
// window shows and hides from a menu command.
class LogWindow : public CentredDialog
{
    Q_OBJECT

public:
    explicit LogWindow(QWidget* mainWindow, QWidget* parent = nullptr);

    // Adds one line at the end of the log.
    void appendLine(const QString& line);
    QString text() const;

    QPlainTextEdit* log() const { return m_log; }

private:
    QPlainTextEdit* m_log = nullptr;
};
