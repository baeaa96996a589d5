#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// What both password prompts share: the caution picture, the message, the
// first entry and the Cancel/OK pair. OK is the default button (Return);
// Escape presses nothing. Entries are cleared as soon as the answer is taken.
class PasswordPrompt : public QDialog
{
    Q_OBJECT

public:
    // Sets the message and the masking of the first entry, and empties the entries.
    void prepare(const QString& message, bool isPassword);
    // The first entry when OK was pressed, else nothing; empties the entries.
    std::optional<QString> takeResult();
    // Modal show; the typed text, or nothing when cancelled.
    std::optional<QString> prompt(const QString& message, bool isPassword);
    // The classic form: the typed text, or empty text when cancelled.
    QString ShowDialog(const QString& message, bool isPassword);

protected:
    PasswordPrompt(const QString& title, QWidget* parent);

    // Where subclasses add rows between the first entry and the buttons.
    QVBoxLayout* fieldsLayout() const { return m_fields; }
    QLineEdit* firstEntry() const { return m_entry; }
    QPushButton* okButton() const { return m_ok; }
    virtual void clearEntries();

    void keyPressEvent(QKeyEvent* event) override;

private:
    void OKButton_Action();
    void CancelButton_Action();

    QLabel* m_canvas = nullptr;
    QLabel* m_message = nullptr;
    QLineEdit* m_entry = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_ok = nullptr;
    // The button that closed the prompt, none until one does.
    QPushButton* m_pressed = nullptr;
    QVBoxLayout* m_fields = nullptr;
};
