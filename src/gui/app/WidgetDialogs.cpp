/*
 * Turns requests into modal dialogs, normally over the active window, and hands back plain
 * answers; a file, folder or colour that was not chosen comes back as an empty optional. A dialog
 * is built, filled from its request, run and destroyed within one call, and nothing is kept
 * between calls. The file and folder choosers share a path: their own prepare method sets the
 * mode, prepareFileDialog adds what they have in common, and chosenPath runs the dialog. Preparing
 * is separate from running, so a dialog can be set up without being shown.
 */
#include "gui/app/WidgetDialogs.h"

#include "gui/security/PasswordWindow.h"
#include "gui/security/PasswordWindowDouble.h"
#include "gui/ui/dialogs/EditFieldDialog.h"
#include "gui/ui/dialogs/ScrollingTextDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace {

QMessageBox::Icon toIcon(DialogIcon icon)
{
    switch (icon) {
    case DialogIcon::Note:
        return QMessageBox::Information;
    case DialogIcon::Caution:
        return QMessageBox::Warning;
    case DialogIcon::Stop:
        return QMessageBox::Critical;
    case DialogIcon::Question:
        return QMessageBox::Question;
    }
    // Reached only by a value outside the cases above. With no default there, a compiler can warn
    // about an enumerator added later.
    return QMessageBox::NoIcon;
}

QWidget* dialogParent()
{
    // Null when none of the application's windows is active; a message box then opens without a
    // parent.
    return QApplication::activeWindow();
}

void prepare(QMessageBox& box, DialogIcon icon, const QString& message, const QString& explanation)
{
    box.setWindowModality(Qt::ApplicationModal);
    box.setIcon(toIcon(icon));
    box.setText(message);
    box.setInformativeText(explanation);
}

} // namespace

void WidgetDialogs::showNotice(const NoticeRequest& request)
{
    QMessageBox box(dialogParent());
    prepare(box, request.icon, request.message, request.explanation);
    if (!request.title.isEmpty()) {
        box.setWindowTitle(request.title);
    }
    box.addButton(request.actionCaption, QMessageBox::AcceptRole);
    if (!request.alternateCaption.isEmpty()) {
        box.addButton(request.alternateCaption, QMessageBox::ActionRole);
    }
    if (request.showCancel) {
        box.addButton(QMessageBox::Cancel);
    }
    // Which button was pressed is not reported, even with an alternate or Cancel; a caller that
    // needs to know uses choose.
    box.exec();
}

Answer WidgetDialogs::choose(const ChoiceRequest& request)
{
    // The window asked about may still be on its way to the front.
    auto* over = qobject_cast<QWidget*>(request.over.data());
    // Falls back to the active window when the request names none or the object is not a widget.
    QMessageBox box(over ? over : dialogParent());
    prepare(box, request.icon, request.message, request.explanation);
    if (!request.title.isEmpty()) {
        box.setWindowTitle(request.title);
    }
    // Serves twice: it marks the button that Escape presses, and it is the answer when no listed
    // button was clicked.
    const Answer cancel = request.escapeAnswer();
    QList<QAbstractButton*> buttons;
    for (const ChoiceButton& choice : request.buttons) {
        const auto role = choice.answer == cancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        QPushButton* button = box.addButton(choice.caption, role);
        buttons.append(button);
        // The request's order matters: its first button becomes the default, the one Enter
        // presses.
        if (buttons.size() == 1) {
            box.setDefaultButton(button);
        }
        if (choice.answer == cancel) {
            box.setEscapeButton(button);
        }
    }
    box.exec();
    // buttons runs parallel to request.buttons, so a click on the second gives index 1 and that
    // entry's answer. The list is needed because the platform may lay the buttons out in another
    // order.
    const int index = buttons.indexOf(box.clickedButton());
    return index >= 0 ? request.buttons.at(index).answer : cancel;
}

void WidgetDialogs::prepareFileDialog(QFileDialog& dialog, const FileRequest& request)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    // Without a caption the prompt becomes the title, and showPrompt is then false so that it does
    // not appear twice.
    dialog.setWindowTitle(request.caption.isEmpty() ? request.prompt : request.caption);
    if (!request.directory.isEmpty()) {
        dialog.setDirectory(request.directory);
    }
    const bool showPrompt = !request.prompt.isEmpty() && !request.caption.isEmpty();
    // The prompt says what the file is for and the accept caption what the
    // choice does; a platform dialog has no place for either, so this one is
    // Qt's own, with the prompt above its buttons.
    if (showPrompt || !request.acceptCaption.isEmpty()) {
        // Has to come before the layout lookup below: only Qt's own dialog has a grid that can
        // take the prompt.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    }
    if (!request.acceptCaption.isEmpty()) {
        dialog.setLabelText(QFileDialog::Accept, request.acceptCaption);
    }
    if (!showPrompt) {
        return;
    }
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    // Without a grid the dialog still works; only the prompt is left out.
    if (!grid) {
        return;
    }
    auto* prompt = new QLabel(request.prompt, &dialog);
    prompt->setObjectName(QStringLiteral("FileDialogPrompt"));
    prompt->setWordWrap(true);
    // rowCount() is the first unused row, so nothing in Qt's grid is displaced: with rows 0 to 3
    // the label goes into row 4. The dialog is the label's parent and deletes it.
    grid->addWidget(prompt, grid->rowCount(), 0, 1, grid->columnCount());
}

void WidgetDialogs::prepareOpenDialog(QFileDialog& dialog, const FileRequest& request)
{
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!request.nameFilters.isEmpty()) {
        dialog.setNameFilters(request.nameFilters);
    }
    prepareFileDialog(dialog, request);
}

void WidgetDialogs::prepareFolderDialog(QFileDialog& dialog, const FileRequest& request)
{
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    // Counts only in Directory mode, which is why the mode is set as well.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    prepareFileDialog(dialog, request);
}

std::optional<QString> WidgetDialogs::chosenPath(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog with no usable name is treated as cancelled, so a path that is returned
    // is never empty.
    return chosen.isEmpty() || chosen.first().isEmpty() ? std::nullopt : std::optional<QString>(chosen.first());
}

std::optional<QString> WidgetDialogs::openFile(const FileRequest& request)
{
    QFileDialog dialog(dialogParent());
    prepareOpenDialog(dialog, request);
    return chosenPath(dialog);
}

void WidgetDialogs::prepareSaveDialog(QFileDialog& dialog, const FileRequest& request)
{
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.nameFilters.isEmpty()) {
        dialog.setNameFilters(request.nameFilters);
    }
    prepareFileDialog(dialog, request);
    // Comes after prepareFileDialog, which sets the directory: a bare file name is taken relative
    // to the folder the dialog is in.
    if (!request.suggestedName.isEmpty()) {
        dialog.selectFile(request.suggestedName);
    }
}

std::optional<QString> WidgetDialogs::saveFile(const FileRequest& request)
{
    QFileDialog dialog(dialogParent());
    prepareSaveDialog(dialog, request);
    return chosenPath(dialog);
}

std::optional<QString> WidgetDialogs::chooseFolder(const FileRequest& request)
{
    QFileDialog dialog(dialogParent());
    prepareFolderDialog(dialog, request);
    return chosenPath(dialog);
}

std::optional<QString> WidgetDialogs::promptText(const TextRequest& request)
{
    QWidget* parent = dialogParent();
    EditFieldDialog dialog(parent, parent);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (!request.title.isEmpty()) {
        dialog.setWindowTitle(request.title);
    }
    dialog.setPrompt(request.label);
    dialog.setSuggestion(request.text);
    // The result of exec() is not used; answer() alone decides what the caller gets.
    dialog.exec();
    return dialog.answer();
}

std::optional<QString> WidgetDialogs::promptPassword(const PasswordRequest& request)
{
    std::unique_ptr<PasswordPrompt> prompt;
    // Both windows are driven through PasswordPrompt, so the title, message and clean-up below are
    // the same whichever is made.
    if (request.confirm) {
        prompt = std::make_unique<PasswordWindowDouble>(dialogParent());
    } else {
        prompt = std::make_unique<PasswordWindow>(dialogParent());
    }
    if (!request.title.isEmpty()) {
        prompt->setWindowTitle(request.title);
    }
    const QString message = request.message.isEmpty() ? tr("Please enter your password.") : request.message;
    // The window the prompt came over takes the keys and the menus back at
    // once: a window manager may leave no window active when a prompt goes.
    const QPointer<QWidget> over = dialogParent();
    // The window to return to was noted before this call, because while the prompt is open the
    // active window may be the prompt itself.
    std::optional<QString> answer = prompt->prompt(message, true);
    // Destroyed before the window below is activated, so the prompt is no longer there to hold the
    // focus.
    prompt.reset();
    // The guarded pointer turns null if the window was deleted while the prompt ran, and a window
    // hidden meanwhile is left alone.
    if (over && over->isVisible()) {
        over->activateWindow();
    }
    return answer;
}

std::optional<QColor> WidgetDialogs::chooseColor(const ColorRequest& request)
{
    const QColor chosen = QColorDialog::getColor(request.initial, dialogParent(), request.prompt);
    // Qt reports a cancelled colour dialog as an invalid colour.
    return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
}

void WidgetDialogs::showScrollingText(const ScrollingTextRequest& request)
{
    // Its "Save as Text" asks for the file through this same seam.
    ScrollingTextDialog dialog(*this, dialogParent());
    dialog.setWindowModality(Qt::ApplicationModal);
    // Titled as the message boxes are.
    dialog.setWindowTitle(QApplication::applicationDisplayName());
    dialog.setPrompt(request.prompt);
    dialog.setText(request.text);
    if (!request.fileName.isEmpty()) {
        dialog.setFileName(request.fileName);
    }
    dialog.exec();
}
