#pragma once

#include <QDialog>

class DialogSeam;
class QLabel;
class QTextEdit;

// A prompt above a long read-only text, with "Save as Text" to keep a copy of
// that text in a file. The window stays open after saving. The file chooser and
// any failure go through the dialog seam it is given.
class ScrollingTextDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ScrollingTextDialog(DialogSeam& dialogs, QWidget* parent = nullptr);

    void setPrompt(const QString& prompt);
    // Lines may be separated by carriage returns; the saved file receives the
    // text exactly as given.
    void setText(const QString& text);
    QString text() const { return m_text; }
    // The name "Save as Text" suggests.
    void setFileName(const QString& name) { m_fileName = name; }

    QLabel* msgText() const { return m_msgText; }
    QTextEdit* TextFld() const { return m_textFld; }

    // Asks for a file through the dialog seam and writes the text as UTF-8.
    // False when cancelled or when the write failed (the user was told).
    bool SaveBtn_Action();

private:
    DialogSeam& m_dialogs;
    QLabel* m_msgText = nullptr;
    QTextEdit* m_textFld = nullptr;
    QString m_text;
    QString m_fileName = QStringLiteral("Bad Files.txt");
};
