#pragma once

#include "core/app/Answer.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

// The one seam through which every modal question and message passes. The
// application installs a widget implementation; tests install scripted
// answers, so nothing ever waits on a modal loop it cannot see.

enum class DialogIcon
{
    Note = 0,
    Caution = 1,
    Stop = 2,
    Question = 3,
};

// A one-button notice (refusals and error reports).
struct NoticeRequest
{
    QString message;
    QString explanation;
    QString actionCaption = QStringLiteral("OK");
    QString alternateCaption;
    bool showCancel = false;
    DialogIcon icon = DialogIcon::Stop;
    QString title; // the window's title ("Note Already Open"); empty: the application's name
};

// One button of a question: what it does, and the caption shown on it.
struct ChoiceButton
{
    Answer answer;
    QString caption;
};

// A question with named buttons; the answer is the pressed button's id.
struct ChoiceRequest
{
    QString message;
    QString explanation;
    QList<ChoiceButton> buttons; // first is the default button
    std::optional<Answer> cancelButton; // pressed by Escape or closing; unset: the last button
    DialogIcon icon = DialogIcon::Caution;
    QString title; // the window's title; empty: the application's name
    // The window the question is about, which the box is shown over; unset:
    // the active window.
    QPointer<QObject> over;

    // What Escape or closing the box answers.
    Answer escapeAnswer() const
    {
        if (cancelButton) {
            return *cancelButton;
        }
        return buttons.isEmpty() ? Answer::Cancel : buttons.last().answer;
    }
};

struct FileRequest
{
    QString caption;
    QString directory;
    QString suggestedName;
    QStringList nameFilters; // "Quillmar (*.Quillmo)" and the like
    QString prompt; // a line above the files ("Select the file you wish to attach.")
    QString acceptCaption; // the accept button ("Attach"); empty: the platform's own
};

struct TextRequest
{
    QString title;
    QString label;
    QString text; // initial value
};

struct PasswordRequest
{
    QString title;
    QString message;
    bool confirm = false; // typed twice, for a new password
};

// A prompt above a long list that the user scrolls through and may keep as a
// text file ("Save as Text"); it waits for OK.
struct ScrollingTextRequest
{
    QString prompt;
    QString text; // one entry a line
    QString fileName; // what "Save as Text" suggests; empty: "Bad Files.txt"
};

// A colour picker: "Select a Text Color" and the colour it starts from.
struct ColorRequest
{
    QString prompt;
    QColor initial;
};

class DialogSeam
{
public:
    virtual ~DialogSeam() = default;

    virtual void showNotice(const NoticeRequest& request) = 0;
    virtual Answer choose(const ChoiceRequest& request) = 0;
    virtual std::optional<QString> openFile(const FileRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileRequest& request) = 0;
    virtual std::optional<QString> chooseFolder(const FileRequest& request) = 0;
    virtual std::optional<QString> promptText(const TextRequest& request) = 0;
    // Empty optional when cancelled; an empty text is a real (empty) answer.
    virtual std::optional<QString> promptPassword(const PasswordRequest& request) = 0;
    virtual void showScrollingText(const ScrollingTextRequest& request) = 0;
    // Empty optional when cancelled. A seam without a picker cancels.
    virtual std::optional<QColor> chooseColor(const ColorRequest& request)
    {
        Q_UNUSED(request);
        return std::nullopt;
    }
};
