/*
 * Fills a titled window with a wrapping plain text area, to which lines are appended and whose
 * whole content can be read back.
 */
#include "gui/ui/dialogs/LogWindow.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

LogWindow::LogWindow(QWidget* mainWindow, QWidget* parent)
    : CentredDialog(mainWindow, parent)
{
    setObjectName(QStringLiteral("LogWindow"));
    removeCloseBox();
    setWindowTitle(tr("Untitled"));
    setMinimumSize(64, 64);
    resize(300, 300);

    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("log"));
    m_log->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_log->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_log->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_log->setTabChangesFocus(false);

    // The text area fills the window and follows it when it is resized.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 13);
    layout->addWidget(m_log);
}

void LogWindow::appendLine(const QString& line)
{
    // The line becomes a new paragraph at the end wherever the cursor stands, and the view follows
    // only if it was already scrolled to the bottom.
    m_log->appendPlainText(line);
}

QString LogWindow::text() const
{
    return m_log->toPlainText();
}
