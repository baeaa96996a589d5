#pragma once

#include "core/app/DialogSeam.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QTest>

#include <deque>
#include <optional>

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

    // nullopt scripts a cancel.
    void answer(Kind kind, std::optional<QString> value) { m_answers.push_back({kind, std::move(value)}); }
    void answerChoice(const QString& button) { answer(Kind::Choice, button); }
    void answerColor(const QColor& color) { answer(Kind::Color, color.name()); }

    QList<NoticeRequest> notices;
    QList<ChoiceRequest> choices; // every question, in order
    QList<FileRequest> fileRequests; // every open dialog, in order
    QList<FileRequest> saveRequests; // every save dialog, in order
    QList<FileRequest> folderRequests; // every folder chooser, in order
    QList<Asked> asked;

    bool allAnswersUsed() const { return m_answers.empty(); }
    // Forgets what was shown and asked, so the next test starts with none.
    void clearRecords()
    {
        notices.clear();
        choices.clear();
        fileRequests.clear();
        saveRequests.clear();
        folderRequests.clear();
        asked.clear();
    }

    void showNotice(const NoticeRequest& request) override { notices.append(request); }

    QString choose(const ChoiceRequest& request) override
    {
        choices.append(request);
        const auto value = take(Kind::Choice, request.message);
        if (value) {
            return *value;
        }
        return request.cancelButton.isEmpty() && !request.buttons.isEmpty() ? request.buttons.last()
                                                                             : request.cancelButton;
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
        return take(Kind::Folder, request.caption);
    }
    std::optional<QString> promptText(const TextRequest& request) override { return take(Kind::Text, request.title); }
    std::optional<QString> promptPassword(const PasswordRequest& request) override
    {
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
        std::optional<QString> value;
    };

    std::optional<QString> take(Kind kind, const QString& message)
    {
        asked.append({kind, message});
        if (m_answers.empty() || m_answers.front().kind != kind) {
            QTest::qFail(qPrintable(QStringLiteral("unscripted dialog: %1").arg(message)), __FILE__, __LINE__);
            return std::nullopt;
        }
        auto value = m_answers.front().value;
        m_answers.pop_front();
        return value;
    }

    std::deque<Scripted> m_answers;
};
