#pragma once

#include "core/app/DialogSeam.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

#include <deque>
#include <functional>
#include <optional>

// A question's button captions, in order, as the user reads them.
inline QStringList captionsOf(const ChoiceRequest& request)
{
    QStringList captions;
    for (const ChoiceButton& button : request.buttons) {
        captions << button.caption;
    }
    return captions;
}

// Scripted answers for the dialog seam. Each question takes the next answer
// of its kind; a question nobody scripted fails the running test and gets
// the "cancel" answer. Notices need no answer and are only recorded.
class ScriptedDialogs : public DialogSeam
{
public:
    enum class Kind
    {
        Choice,
        OpenFile,
        SaveFile,
        Folder,
        Text,
        Password,
        Color, // answered with a colour name, "#RRGGBB"
    };

    struct Asked
    {
        Kind kind;
        QString message; // the message, caption or title shown
    };

    // nullopt scripts a cancel (for a question, its escape answer).
    void answer(Kind kind, std::optional<QString> value) { m_answers.push_back({ kind, std::move(value), {} }); }
    // The button a question is answered with, by id; one the question does not
    // offer fails the test. nullopt scripts its escape answer.
    void answerChoice(std::optional<Answer> button) { m_answers.push_back({ Kind::Choice, {}, button }); }
    // The button whose caption reads so, as a user reading the question
    // presses it (a translated caption, say); none by that caption fails the test.
    void pressCaption(const QString& caption) { m_answers.push_back({ Kind::Choice, caption, {} }); }
    void answerColor(const QColor& color) { answer(Kind::Color, color.name()); }

    QList<NoticeRequest> notices;
    QList<ChoiceRequest> choices; // every question, in order
    QList<FileRequest> fileRequests; // every open dialog, in order
    QList<FileRequest> saveRequests; // every save dialog, in order
    QList<FileRequest> folderRequests; // every folder chooser, in order
    QList<TextRequest> textRequests; // every text prompt, in order
    QList<PasswordRequest> passwordRequests; // every password prompt, in order
    QList<ScrollingTextRequest> scrollingTexts; // every scrolling list, in order
    QList<Asked> asked;
    // Runs as each question is put, before its answer: a test shows a window
    // of its own there, as a real dialog takes the keyboard from the window
    // behind it and leaves it to the window system when it closes.
    std::function<void(Kind kind)> whileAsking;

    bool allAnswersUsed() const { return m_answers.empty(); }
    // Forgets what was shown and asked, so the next test starts with none.
    void clearRecords()
    {
        notices.clear();
        choices.clear();
        fileRequests.clear();
        saveRequests.clear();
        folderRequests.clear();
        textRequests.clear();
        passwordRequests.clear();
        scrollingTexts.clear();
        asked.clear();
    }

    void showNotice(const NoticeRequest& request) override { notices.append(request); }
    // Like a notice: only OK closes it, so it needs no answer.
    void showScrollingText(const ScrollingTextRequest& request) override { scrollingTexts.append(request); }

    Answer choose(const ChoiceRequest& request) override
    {
        choices.append(request);
        const std::optional<Scripted> scripted = next(Kind::Choice, request.message);
        if (!scripted || (!scripted->button && !scripted->value)) {
            return request.escapeAnswer();
        }
        for (const ChoiceButton& button : request.buttons) {
            if (scripted->button ? button.answer == *scripted->button : button.caption == *scripted->value) {
                return button.answer;
            }
        }
        QTest::qFail(qPrintable(QStringLiteral("scripted a button the question lacks: %1").arg(request.message)),
                     __FILE__,
                     __LINE__);
        return request.escapeAnswer();
    }
    std::optional<QString> openFile(const FileRequest& request) override
    {
        fileRequests.append(request);
        return take(Kind::OpenFile, request.caption);
    }
    std::optional<QString> saveFile(const FileRequest& request) override
    {
        saveRequests.append(request);
        return take(Kind::SaveFile, request.caption);
    }
    std::optional<QString> chooseFolder(const FileRequest& request) override
    {
        folderRequests.append(request);
        if (folderChooser) {
            return folderChooser(request);
        }
        return take(Kind::Folder, request.caption);
    }
    // When set, folder choosers are shown by it (the real dialog, which a test
    // reads and answers) instead of taking a scripted answer.
    std::function<std::optional<QString>(const FileRequest&)> folderChooser;
    std::optional<QString> promptText(const TextRequest& request) override
    {
        textRequests.append(request);
        return take(Kind::Text, request.title);
    }
    std::optional<QString> promptPassword(const PasswordRequest& request) override
    {
        passwordRequests.append(request);
        return take(Kind::Password, request.message);
    }

    std::optional<QColor> chooseColor(const ColorRequest& request) override
    {
        colorsOffered.append(request.initial);
        const auto value = take(Kind::Color, request.prompt);
        return value ? std::optional<QColor>(QColor(*value)) : std::nullopt;
    }
    // The colour each picker started from, in order.
    QList<QColor> colorsOffered;

private:
    struct Scripted
    {
        Kind kind;
        std::optional<QString> value; // for a question, the caption pressed
        std::optional<Answer> button; // a question's answer
    };

    std::optional<Scripted> next(Kind kind, const QString& message)
    {
        asked.append({ kind, message });
        if (whileAsking) {
            whileAsking(kind);
        }
        if (m_answers.empty() || m_answers.front().kind != kind) {
            QTest::qFail(qPrintable(QStringLiteral("unscripted dialog: %1").arg(message)), __FILE__, __LINE__);
            return std::nullopt;
        }
        Scripted scripted = m_answers.front();
        m_answers.pop_front();
        return scripted;
    }

    std::optional<QString> take(Kind kind, const QString& message)
    {
        const std::optional<Scripted> scripted = next(kind, message);
        return scripted ? scripted->value : std::nullopt;
    }

    std::deque<Scripted> m_answers;
};
