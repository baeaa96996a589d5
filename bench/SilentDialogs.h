#pragma once

#include "core/app/DialogSeam.h"

#include <QStringList>

// The dialog seam of the benchmarks. Every dialog is a failure there, since
// they run on a sound corpus: notices are kept for the report, questions get
// their cancel answer.
class SilentDialogs : public DialogSeam
{
public:
    QStringList notices;
    void showNotice(const NoticeRequest& request) override { notices.append(request.message + request.explanation); }
    Answer choose(const ChoiceRequest& request) override { return request.escapeAnswer(); }
    std::optional<QString> openFile(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const FileRequest&) override { return std::nullopt; }
    std::optional<QString> promptText(const TextRequest&) override { return std::nullopt; }
    std::optional<QString> promptPassword(const PasswordRequest&) override { return std::nullopt; }
    void showScrollingText(const ScrollingTextRequest& request) override
    {
        notices.append(request.prompt + request.text);
    }
};
