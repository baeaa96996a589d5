#pragma once

#include "core/app/DialogSeam.h"

#include <QCoreApplication>

class QFileDialog;
class QWidget;

// The real dialogs behind the seam: application-modal, centred on the active window.
class WidgetDialogs : public DialogSeam
{
    Q_DECLARE_TR_FUNCTIONS(WidgetDialogs)

public:
    void showNotice(const NoticeRequest& request) override;
    Answer choose(const ChoiceRequest& request) override;
    std::optional<QString> openFile(const FileRequest& request) override;
    std::optional<QString> saveFile(const FileRequest& request) override;
    std::optional<QString> chooseFolder(const FileRequest& request) override;
    std::optional<QString> promptText(const TextRequest& request) override;
    std::optional<QString> promptPassword(const PasswordRequest& request) override;
    std::optional<QColor> chooseColor(const ColorRequest& request) override;
    void showScrollingText(const ScrollingTextRequest& request) override;

    // The open dialog as openFile shows it: the caption as its title, the
    // accept button's caption and the prompt when the request gives them.
    static void prepareOpenDialog(QFileDialog& dialog, const FileRequest& request);
    // The folder chooser as chooseFolder shows it: folders only, with the
    // title, prompt and accept caption the request gives.
    static void prepareFolderDialog(QFileDialog& dialog, const FileRequest& request);
    // The save dialog as saveFile shows it: the suggested name in the request's
    // folder, its file types, and the title, prompt and accept caption it gives.
    static void prepareSaveDialog(QFileDialog& dialog, const FileRequest& request);

private:
    static void prepareFileDialog(QFileDialog& dialog, const FileRequest& request);
    static std::optional<QString> chosenPath(QFileDialog& dialog);
};
