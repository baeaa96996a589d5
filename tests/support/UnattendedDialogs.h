#pragma once

#include "core/app/DialogSeam.h"

#include <QString>
#include <QStringList>

#include <optional>

// The dialog seam of a run nobody watches (a child process, a start-up after
// a crash): every question gets its cancel answer, which changes nothing, and
// is recorded with the notices, so the caller can tell whether anything was
// asked at all. Unlike ScriptedDialogs it never fails a test by itself.
class UnattendedDialogs : public DialogSeam
{
public:
    QStringList questions;
    QStringList notices;

    void showNotice(const NoticeRequest& request) override
    {
        notices.append(request.message + QLatin1Char(' ') + request.explanation);
    }
    Answer choose(const ChoiceRequest& request) override
    {
        questions.append(request.message);
        return request.escapeAnswer();
    }
    std::optional<QString> openFile(const FileRequest& request) override { return asked(request.caption); }
    std::optional<QString> saveFile(const FileRequest& request) override { return asked(request.caption); }
    std::optional<QString> chooseFolder(const FileRequest& request) override { return asked(request.caption); }
    std::optional<QString> promptText(const TextRequest& request) override { return asked(request.title); }
    std::optional<QString> promptPassword(const PasswordRequest& request) override { return asked(request.message); }
    void showScrollingText(const ScrollingTextRequest& request) override
    {
        notices.append(request.prompt + QLatin1Char(' ') + request.text);
    }

private:
    std::optional<QString> asked(const QString& what)
    {
        questions.append(what);
        return std::nullopt;
    }
};
