#include "gui/ui/dialogs/ScrollingTextDialog.h"

#include "core/app/DialogSeam.h"
#include "core/files/FileOps.h"
#include "core/storage/AtomicFile.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

ScrollingTextDialog::ScrollingTextDialog(DialogSeam& dialogs, QWidget* parent)
    : QDialog(parent)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("ScrollingTextDialog"));
    setWindowTitle(tr("Untitled"));
    setMinimumSize(64, 64);
    resize(600, 367);

    m_msgText = new QLabel(tr("Untitled"), this);
    m_msgText->setObjectName(QStringLiteral("msgText"));
    m_msgText->setWordWrap(true);
    m_msgText->setFixedHeight(48);
    m_msgText->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_textFld = new QTextEdit(this);
    m_textFld->setObjectName(QStringLiteral("TextFld"));
    m_textFld->setReadOnly(true);
    // Named by the prompt above it.
    m_msgText->setBuddy(m_textFld);
    m_textFld->setLineWrapMode(QTextEdit::NoWrap);

    auto* saveBtn = new QPushButton(tr("Save as Text"), this);
    saveBtn->setObjectName(QStringLiteral("SaveBtn"));
    saveBtn->setFixedSize(119, 20);
    saveBtn->setAutoDefault(false);

    auto* okBtn = new QPushButton(tr("OK"), this);
    okBtn->setObjectName(QStringLiteral("OKBtn"));
    okBtn->setFixedSize(80, 20);
    okBtn->setAutoDefault(false);
    // Return closes the window as OK, wherever the focus is (the read-only
    // list passes the key on).
    okBtn->setDefault(true);

    // Prompt pinned to the top, text growing with the window, buttons kept at
    // the bottom right corner.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(20, 12, 20, 12);
    layout->addWidget(m_msgText, 0, 0, 1, 3);
    layout->addWidget(m_textFld, 1, 0, 1, 3);
    layout->addWidget(saveBtn, 2, 1);
    layout->addWidget(okBtn, 2, 2);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(1, 1);

    connect(okBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(saveBtn, &QPushButton::clicked, this, &ScrollingTextDialog::SaveBtn_Action);
}

void ScrollingTextDialog::setPrompt(const QString& prompt)
{
    m_msgText->setText(prompt);
}

void ScrollingTextDialog::setText(const QString& text)
{
    m_text = text;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_textFld->setPlainText(shown);
}

bool ScrollingTextDialog::SaveBtn_Action()
{
    FileRequest request;
    request.caption = tr("Save as Text");
    request.suggestedName = m_fileName;
    request.nameFilters = { tr("Text (*.txt)") };
    std::optional<QString> path = m_dialogs.saveFile(request);
    if (!path) {
        return false;
    }
    // What is written is plain text, so the name says so.
    if (!path->endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) {
        path->append(QStringLiteral(".txt"));
    }
    QString error;
    // A file the user chose, outside the notes folder's store.
    FileOps system;
    if (!writeAtomically(system, *path, m_text.toUtf8(), &error)) {
        NoticeRequest notice;
        notice.message = tr("Save failed");
        notice.explanation = error;
        m_dialogs.showNotice(notice);
        return false;
    }
    return true;
}
