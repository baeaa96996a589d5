/*
 * Drives the program's small dialogs the way a user would, with clicks, keys and pointer moves,
 * and checks what each leaves behind: its answer, cancel state, visibility, saved bytes or
 * recorded requests. Qt Test runs init before and cleanup after each test and each data row, so a
 * test starts with a new App and an empty script of answers. A dialog that asks for a file through
 * the dialogs interface is given ScriptedDialogs, where the answer must be queued before the
 * action that asks for it. Calls on WidgetDialogs open real dialogs and block, so those tests
 * first start a zero timer that finds the shown dialog, reads it and closes it. Results are
 * collected in local variables and compared once the blocking call has returned.
 */
#include "core/ui/CancelToken.h"
#include "core/ui/DialogPlacement.h"
#include "gui/app/App.h"
#include "gui/app/WidgetDialogs.h"
#include "gui/ui/dialogs/CancelProgress.h"
#include "gui/ui/dialogs/ColorPickerWindow.h"
#include "gui/ui/dialogs/EditFieldDialog.h"
#include "gui/ui/dialogs/LogWindow.h"
#include "gui/ui/dialogs/ProgressBarWindow.h"
#include "gui/ui/dialogs/ScrollingTextDialog.h"
#include "support/ScriptedDialogs.h"
#include "support/ShownFileDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

// Qt Test finds the tests through the private slots: a slot whose name ends in _data fills the
// table for the slot of the same name without that ending, which then runs once per row. A new
// test must be declared here as a slot, or it will not run.
class TestDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void cancelProgressRaisesOnlyItsJobsToken();
    void cancelProgressIgnoresKeys();
    void cancelProgressCentresOverMainWindow();

    void progressUpdatesSetOnlyChanges();
    void progressHiddenTakesNoUpdate();
    void progressEndFillsAndHides();
    void progressCancelAndReset();
    void progressNewJobStartsUncanceled();

    void logWindowCollectsLines();

    void editField_data();
    void editField();

    void openDialog_data();
    void openDialog();
    void openFileAnswers_data();
    void openFileAnswers();
    void folderChooser_data();
    void folderChooser();
    void saveChooser_data();
    void saveChooser();

    void scrollingTextSavesExactText_data();
    void scrollingTextSavesExactText();
    void scrollingTextSaveCancelled();
    void scrollingTextSaveFails();
    void scrollingTextAnswersReturn_data();
    void scrollingTextAnswersReturn();
    void scrollingTextKeepsButtonsAtCorner();
    void scrollingTextThroughTheSeam();

    void colorPickerCheckMarks();
    void colorPickerPointerAndChoice_data();
    void colorPickerPointerAndChoice();
    void colorPickerRemembersRowPerPicker();
    void colorPickerOther_data();
    void colorPickerOther();

    void screenshot();

private:
    // Not owned: it points at the object whose unique_ptr init hands to m_app. Use it only between
    // init and cleanup.
    ScriptedDialogs* m_dialogs = nullptr;
    std::unique_ptr<App> m_app;
};

namespace {

// Looks the button up by object name at any depth below the window. A wrong name ends the whole
// run with qFatal, so callers may use the result without a null check.
QPushButton* button(QWidget* window, const char* name)
{
    auto* found = window->findChild<QPushButton*>(QString::fromLatin1(name));
    if (!found) {
        qFatal("no button %s", name);
    }
    return found;
}

// Delivers a mouse event to the widget synchronously, so its effects can be checked on the next
// line. The position is in the target's own coordinates; the global position is worked out from
// it.
void send(QWidget* target, QEvent::Type type, const QPoint& pos)
{
    const Qt::MouseButton pressed = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // Qt wants the button that caused the event and then the buttons still held after it. A press
    // gives Left and Left, a release Left and none, a move none and none.
    QMouseEvent event(type,
                      pos,
                      target->mapToGlobal(pos),
                      pressed,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : pressed,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Gives the middle of a row in height: a row starting at 40 and 20 high gives y 50. The point is
// in viewport coordinates, so the event has to be sent to the list's viewport, not to the list or
// the picker.
QPoint rowPoint(ColorPickerWindow& picker, int row)
{
    QTableWidget* list = picker.PopupListBox();
    return QPoint(60, list->rowViewportPosition(row) + list->rowHeight(row) / 2);
}

// Fills the picker with the six rows that the colour tests refer to by number, then waits until it
// is on screen, so that row positions are measured on a window that has been laid out.
void fillPicker(ColorPickerWindow& picker)
{
    // Names and colours pair up by position: 0 Black, 1 White in lower-case digits, 2 a separator
    // empty in both lists, 3 Red in the ampersand form, 4 Paper with a name but no colour, 5
    // Other... with a colour of its own.
    picker.setRows(QStringLiteral("Black,White,,Red,Paper,Other..."),
                   QStringLiteral("#000000,#ffffff,,&FF0000,,#000000"));
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
}

} // namespace

void TestDialogs::init()
{
    m_app = std::make_unique<App>();
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // The plain pointer has to be taken before the move below, which leaves the unique_ptr empty.
    m_dialogs = dialogs.get();
    m_app->setDialogs(std::move(dialogs));
    // The assumed screen count is static and outlives a test. Setting it here keeps the 2 used by
    // the centring test from reaching the tests that run after it.
    CentredDialog::setAssumedScreenCount(0);
}

void TestDialogs::cleanup()
{
    // An answer still in the queue means the dialog it was meant for was never asked for. A test
    // that queues an answer must therefore also trigger the request, even when the answer is a
    // cancel.
    QVERIFY(m_dialogs->allAnswersUsed());
    m_app.reset();
    m_dialogs = nullptr;
}

// Checks the state before any setter is called, then that a click on Cancel raises the token given
// to the constructor and hides the dialog. The second token is never handed over and stands for
// another job that must go on.
void TestDialogs::cancelProgressRaisesOnlyItsJobsToken()
{
    auto token = std::make_shared<CancelToken>();
    auto otherJob = std::make_shared<CancelToken>();
    CancelProgress dialog(token, nullptr);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.msgText()->text(), QStringLiteral("Untitled"));
    QCOMPARE(dialog.pBar()->maximum(), 100);
    QCOMPARE(dialog.size(), QSize(405, 123));
    dialog.setMessage(QStringLiteral("Exporting notes..."));
    dialog.setMaximum(3);
    dialog.setValue(1);
    dialog.show();
    // Showing the dialog must not put back the progress that was set while it was hidden.
    QCOMPARE(dialog.value(), 1);

    QTest::mouseClick(button(&dialog, "CancelBtn"), Qt::LeftButton);
    QVERIFY(token->isCanceled());
    QVERIFY(!otherJob->isCanceled());
    QVERIFY(!dialog.isVisible());
}

// A plain QDialog closes on Escape and lets Return press its default button. Here neither key may
// cancel the job or hide the dialog, so a stray key cannot stop an export.
void TestDialogs::cancelProgressIgnoresKeys()
{
    auto token = std::make_shared<CancelToken>();
    CancelProgress dialog(token, nullptr);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTest::keyClick(&dialog, Qt::Key_Return);
    QVERIFY(!token->isCanceled());
    QVERIFY(dialog.isVisible());
}

void TestDialogs::cancelProgressCentresOverMainWindow()
{
    // Placed so that the centred dialog lies on the screen too.
    QWidget mainWindow;
    mainWindow.setGeometry(2, 100, 792, 503);
    mainWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    // The count has to be set before the dialog is shown, since the expected place below is worked
    // out for 2 screens as well.
    CentredDialog::setAssumedScreenCount(2);
    CancelProgress dialog(std::make_shared<CancelToken>(), &mainWindow);
    dialog.show();
    // Uses the real frame geometry, which includes whatever border the window system added, rather
    // than the 792 by 503 requested above.
    const auto expected = centredTopLeft(2, true, mainWindow.frameGeometry(), dialog.size());
    // Guards the dereference on the next line: centredTopLeft can also give no position.
    QVERIFY(expected);
    QCOMPARE(dialog.pos(), *expected);
}

// Follows the counters of real setter calls through a run of updates. Repeated texts and an
// unchanged maximum must not be set again, while the bar's value still moves.
void TestDialogs::progressUpdatesSetOnlyChanges()
{
    ProgressBarWindow window(nullptr);
    QCOMPARE(window.windowTitle(), QStringLiteral("Please wait..."));
    window.show();
    window.UpdateProgressBar(QStringLiteral("Rebuilding index"), QStringLiteral("1 of 9"), 1, 9);
    // Differs from the first call in the value alone, so the three counters stay at 1 and the bar
    // goes from 1 to 2.
    window.UpdateProgressBar(QStringLiteral("Rebuilding index"), QStringLiteral("1 of 9"), 2, 9);
    QCOMPARE(window.setCounts().message, 1);
    QCOMPARE(window.setCounts().subMessage, 1);
    QCOMPARE(window.setCounts().maximum, 1);
    QCOMPARE(window.ProgressBar()->value(), 2);

    // Now the lower text changes as well: its counter goes to 2, while the message counter stays
    // at 1.
    window.UpdateProgressBar(QStringLiteral("Rebuilding index"), QStringLiteral("3 of 9"), 3, 9);
    QCOMPARE(window.setCounts().message, 1);
    QCOMPARE(window.setCounts().subMessage, 2);
    QCOMPARE(window.SubMessageText()->text(), QStringLiteral("3 of 9"));

    // A maximum of 0 is passed on to the bar as it is. Qt shows a bar whose minimum and maximum
    // are both 0 as busy, without a percentage.
    window.UpdateProgressBar(QStringLiteral("Joining"), QStringLiteral(" "), 0, 0);
    QCOMPARE(window.ProgressBar()->maximum(), 0);
    QCOMPARE(window.MessageText()->text(), QStringLiteral("Joining"));
}

// An update to a hidden window is dropped whole: it does not show the window, set a text or move
// the bar. Callers must show the window before the first update they want to see.
void TestDialogs::progressHiddenTakesNoUpdate()
{
    ProgressBarWindow window(nullptr);
    window.UpdateProgressBar(QStringLiteral("Rebuilding index"), QStringLiteral("x"), 5, 9);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.ProgressBar()->value(), 0);
    QCOMPARE(window.MessageText()->text(), QString());
    QCOMPARE(window.setCounts().maximum, 0);
}

void TestDialogs::progressEndFillsAndHides()
{
    ProgressBarWindow window(nullptr);
    window.show();
    window.UpdateProgressBar(QStringLiteral("Rebuilding index"), QStringLiteral("x"), 5, 9);
    // A maximum of -1 marks the end of the job. The bar is set to 1 of 1, which is full, the
    // window hides, and the texts of this call are ignored, so "Rebuilding index" stays instead of
    // "Finished".
    window.UpdateProgressBar(QStringLiteral("Finished"), QStringLiteral(" "), 0, -1);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.ProgressBar()->maximum(), 1);
    QCOMPARE(window.ProgressBar()->value(), 1);
    QCOMPARE(window.MessageText()->text(), QStringLiteral("Rebuilding index"));
}

// Keys leave the window alone, and Cancel raises the flag and the token but keeps the window open,
// unlike CancelProgress. Reset then clears the texts and the bar and hides the window.
void TestDialogs::progressCancelAndReset()
{
    ProgressBarWindow window(nullptr);
    auto token = std::make_shared<CancelToken>();
    window.setCancelToken(token);
    window.show();
    QTest::keyClick(&window, Qt::Key_Return);
    QTest::keyClick(&window, Qt::Key_Escape);
    QVERIFY(!window.UserCanceled());
    QVERIFY(window.isVisible());

    QTest::mouseClick(button(&window, "PushButton1"), Qt::LeftButton);
    // The second click checks that cancelling twice changes nothing further.
    QTest::mouseClick(button(&window, "PushButton1"), Qt::LeftButton);
    QVERIFY(window.UserCanceled());
    QVERIFY(token->isCanceled());
    QVERIFY(window.isVisible());

    // Gives Reset something to clear: without this update the bar and the texts could already be
    // empty.
    window.UpdateProgressBar(QStringLiteral("a"), QStringLiteral("b"), 3, 7);
    window.Reset();
    QVERIFY(!window.isVisible());
    QCOMPARE(window.MessageText()->text(), QString());
    QCOMPARE(window.SubMessageText()->text(), QString());
    QCOMPARE(window.ProgressBar()->maximum(), 0);
    QCOMPARE(window.ProgressBar()->value(), 0);
    // Reset clears the display, not the cancel state, so a job that looks at the flag afterwards
    // still learns that it was cancelled.
    QVERIFY(window.UserCanceled());
}

void TestDialogs::progressNewJobStartsUncanceled()
{
    ProgressBarWindow window(nullptr);
    // With no token set yet, the window must answer "not cancelled" rather than fail.
    QVERIFY(!window.UserCanceled());
    auto first = std::make_shared<CancelToken>();
    window.setCancelToken(first);
    window.show();
    QTest::mouseClick(button(&window, "PushButton1"), Qt::LeftButton);
    QVERIFY(window.UserCanceled());

    // The next job brings its own token: the old Cancel does not stop it.
    auto second = std::make_shared<CancelToken>();
    window.setCancelToken(second);
    QVERIFY(!window.UserCanceled());
    // Changing tokens must not lift the cancel from the first job, which may still be on its way
    // to noticing it.
    QVERIFY(first->isCanceled());
    QVERIFY(!second->isCanceled());
}

void TestDialogs::logWindowCollectsLines()
{
    LogWindow window(nullptr);
    QCOMPARE(window.windowTitle(), QStringLiteral("Untitled"));
    window.appendLine(QStringLiteral("first"));
    window.appendLine(QStringLiteral("zweite Zeile \u00e4"));
    // Lines are joined by a single line feed with none after the last, and characters outside
    // ASCII are kept.
    QCOMPARE(window.text(), QStringLiteral("first\nzweite Zeile \u00e4"));
    auto* log = window.findChild<QPlainTextEdit*>(QStringLiteral("log"));
    QVERIFY(log);
    QVERIFY(!log->isReadOnly());
    window.show();
    // Far smaller than a log needs: the test checks that no minimum size stops the window from
    // shrinking, and that the text area shrinks with it and keeps the full width of 64, with no
    // side margin.
    window.resize(64, 64);
    // The window system may apply a resize later, so the size is polled instead of read once.
    QTRY_COMPARE(window.size(), QSize(64, 64));
    QVERIFY(window.rect().contains(log->geometry()));
    QCOMPARE(log->width(), 64);
}

// The title column holds the expected window title: the caption or, when that is empty, the
// prompt. A prompt label is expected only when caption and prompt are both given.
void TestDialogs::openDialog_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("acceptCaption");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("promptShown");
    const QString prompt = QStringLiteral("Select the file you wish to attach.");
    QTest::newRow("attach") << "Attach a File" << prompt << "Attach"
                            << "Attach a File" << true;
    QTest::newRow("attach alias") << "Attach a File" << prompt << "Attach Alias"
                                  << "Attach a File" << true;
    // The prompt has moved into the title here, so a label with the same words would show it
    // twice.
    QTest::newRow("prompt only") << "" << prompt << "" << prompt << false;
    QTest::newRow("plain open") << "Open"
                                << ""
                                << ""
                                << "Open" << false;
}

// Checks the set-up of the open dialog on a QFileDialog that is never shown, so no timer is
// needed.
void TestDialogs::openDialog()
{
    QFETCH(QString, caption);
    QFETCH(QString, prompt);
    QFETCH(QString, acceptCaption);
    QFETCH(QString, title);
    QFETCH(bool, promptShown);
    QTemporaryDir dir;
    FileRequest request;
    request.caption = caption;
    request.prompt = prompt;
    request.acceptCaption = acceptCaption;
    request.directory = dir.path();
    QFileDialog dialog;
    // Read before the dialog is prepared, because that step may replace the label. An empty accept
    // caption must leave this platform wording in place.
    const QString platformAccept = dialog.labelText(QFileDialog::Accept);
    WidgetDialogs::prepareOpenDialog(dialog, request);
    QCOMPARE(dialog.windowTitle(), title);
    QCOMPARE(dialog.fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptOpen);
    // Compares canonical paths because a temporary folder can be reached through a symbolic link,
    // which would make two spellings of the same folder differ.
    QCOMPARE(QDir(dialog.directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    QCOMPARE(dialog.labelText(QFileDialog::Accept), acceptCaption.isEmpty() ? platformAccept : acceptCaption);
    auto* shown = dialog.findChild<QLabel*>(QStringLiteral("FileDialogPrompt"));
    QCOMPARE(shown != nullptr, promptShown);
    if (shown) {
        QCOMPARE(shown->text(), prompt);
        // A native file dialog has no Qt child widgets, so a prompt label can be seen only in Qt's
        // own dialog.
        QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
    }
}

void TestDialogs::openFileAnswers_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("a file chosen") << true;
    QTest::newRow("cancelled") << false;
}

// The seam's open dialog gives the chosen file, or nothing when cancelled.
void TestDialogs::openFileAnswers()
{
    QFETCH(bool, accept);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Report.pdf"));
    QFile out(file);
    // The file has to exist on disk, since a file dialog that asks for an existing file does not
    // accept a name that is not there.
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.close();
    FileRequest request;
    request.caption = QStringLiteral("Attach a File");
    request.prompt = QStringLiteral("Select the file you wish to attach.");
    request.acceptCaption = QStringLiteral("Attach");
    request.directory = dir.path();
    bool answered = false;
    // Started before openFile, which returns only after the dialog is closed. The timer fires
    // inside the dialog's own event loop, and the locals captured by reference are still alive
    // then because this function is waiting.
    QTimer::singleShot(0, this, [&] {
        QFileDialog* dialog = shownFileDialog();
        if (!dialog) {
            return;
        }
        // Shows that a dialog really appeared. In the cancelled row an empty result alone would
        // look the same as no dialog at all.
        answered = true;
        if (accept) {
            dialog->selectFile(file);
            // QFileDialog declares accept as protected, while it is public in QDialog. The cast
            // makes the call allowed, and as accept is virtual the file dialog's own version still
            // runs.
            static_cast<QDialog*>(dialog)->accept();
        } else {
            dialog->reject();
        }
    });
    WidgetDialogs dialogs;
    const std::optional<QString> chosen = dialogs.openFile(request);
    QVERIFY(answered);
    QCOMPARE(chosen, accept ? std::optional<QString>(file) : std::nullopt);
}

// The rows cover choosing and cancelling, and a request with an empty prompt, for which no label
// may appear.
void TestDialogs::folderChooser_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("acceptCaption");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("promptShown");

    QTest::newRow("export folder, chosen") << "Select a Folder"
                                           << "Select a folder to save your files..."
                                           << "Select" << true << true;
    QTest::newRow("new notes folder, cancelled")
        << "Select Location for Quillmar Folder"
        << "Select the location where you would like your Quillmar folder to be created."
        << "Create New" << false << true;
    QTest::newRow("pages folder: no prompt of its own") << "Export to HTML"
                                                        << ""
                                                        << "Choose" << true << false;
}

// The folder chooser as shown: folders only, the request's title, prompt and
// accept caption; the chosen folder, or nothing when cancelled.
void TestDialogs::folderChooser()
{
    QFETCH(QString, caption);
    QFETCH(QString, prompt);
    QFETCH(QString, acceptCaption);
    QFETCH(bool, accept);
    QFETCH(bool, promptShown);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Pages"));
    // The folder is created first because the chooser takes existing folders only.
    QVERIFY(QDir().mkpath(folder));
    FileRequest request;
    request.caption = caption;
    request.prompt = prompt;
    request.acceptCaption = acceptCaption;
    request.directory = dir.path();
    QString title;
    QString shownAccept;
    // An optional keeps a missing label (no value) apart from a label with empty text.
    std::optional<QString> shownPrompt;
    bool foldersOnly = false;
    // The dialog is read here while it is open, since it can no longer be relied on once
    // chooseFolder has returned. If no dialog is found the locals keep their start values, and the
    // title comparison below fails.
    QTimer::singleShot(0, this, [&] {
        QFileDialog* dialog = shownFileDialog();
        if (!dialog) {
            return;
        }
        title = dialog->windowTitle();
        shownAccept = dialog->labelText(QFileDialog::Accept);
        foldersOnly = dialog->fileMode() == QFileDialog::Directory;
        if (const auto* label = dialog->findChild<QLabel*>(QStringLiteral("FileDialogPrompt"))) {
            shownPrompt = label->text();
        }
        if (accept) {
            dialog->selectFile(folder);
            static_cast<QDialog*>(dialog)->accept();
        } else {
            dialog->reject();
        }
    });
    WidgetDialogs dialogs;
    const std::optional<QString> chosen = dialogs.chooseFolder(request);
    QCOMPARE(title, caption);
    QCOMPARE(shownAccept, acceptCaption);
    QVERIFY(foldersOnly);
    QCOMPARE(shownPrompt, promptShown ? std::optional<QString>(prompt) : std::nullopt);
    QCOMPARE(chosen, accept ? std::optional<QString>(folder) : std::nullopt);
}

// The middle row gives neither a suggested name nor filters, so the test skips those two
// comparisons for it.
void TestDialogs::saveChooser_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("promptShown");

    QTest::newRow("export, saved") << "Export Quillmar"
                                   << "Please enter a file name"
                                   << "Quillmar Export.csv" << QStringList { "CSV (*.csv)" } << true << true;
    QTest::newRow("new attachment, cancelled") << "Create New Excel File"
                                               << "Enter the name of this new file."
                                               << "" << QStringList {} << false << true;
    QTest::newRow("a list saved as text: no prompt") << "Save as Text"
                                                     << ""
                                                     << "Files.txt" << QStringList { "Text (*.txt)" } << true << false;
}

// The save chooser as shown: the request's title and prompt above the
// buttons, the suggested name in its folder; the file named, or nothing
// when cancelled.
void TestDialogs::saveChooser()
{
    QFETCH(QString, caption);
    QFETCH(QString, prompt);
    QFETCH(QString, suggested);
    QFETCH(QStringList, filters);
    QFETCH(bool, accept);
    QFETCH(bool, promptShown);
    QTemporaryDir dir;
    FileRequest request;
    request.caption = caption;
    request.prompt = prompt;
    request.suggestedName = suggested;
    request.nameFilters = filters;
    request.directory = dir.path();
    // Budget stands in when no name is suggested. The one row that needs it is cancelled, so that
    // path is never the expected answer.
    const QString target = dir.filePath(suggested.isEmpty() ? QStringLiteral("Budget") : suggested);
    QString title;
    std::optional<QString> shownPrompt;
    QStringList selected;
    QStringList shownFilters;
    bool saving = false;
    QTimer::singleShot(0, this, [&] {
        QFileDialog* dialog = shownFileDialog();
        if (!dialog) {
            return;
        }
        title = dialog->windowTitle();
        saving = dialog->acceptMode() == QFileDialog::AcceptSave;
        // Read before selectFile below changes the selection, so it holds what the request itself
        // suggested.
        selected = dialog->selectedFiles();
        shownFilters = dialog->nameFilters();
        if (const auto* label = dialog->findChild<QLabel*>(QStringLiteral("FileDialogPrompt"))) {
            shownPrompt = label->text();
            QVERIFY(label->isVisible());
            // Keeps a picture beside the test program for the rows that show a prompt. Spaces are
            // replaced in the file name only, not in the folder: the row "export, saved" gives
            // save-chooser-export,-saved.png.
            dialog->grab().save(QCoreApplication::applicationDirPath()
                                + QStringLiteral("/save-chooser-%1.png")
                                      .arg(QTest::currentDataTag())
                                      .replace(QLatin1Char(' '), QLatin1Char('-')));
        }
        if (accept) {
            dialog->selectFile(target);
            static_cast<QDialog*>(dialog)->accept();
        } else {
            dialog->reject();
        }
    });
    WidgetDialogs dialogs;
    const std::optional<QString> chosen = dialogs.saveFile(request);
    QCOMPARE(title, caption);
    QVERIFY(saving);
    QCOMPARE(shownPrompt, promptShown ? std::optional<QString>(prompt) : std::nullopt);
    if (!suggested.isEmpty()) {
        // The file dialog reports full paths, so the suggested name is compared together with the
        // request's folder.
        QCOMPARE(selected, QStringList { dir.filePath(suggested) });
    }
    if (!filters.isEmpty()) {
        QCOMPARE(shownFilters, filters);
    }
    QCOMPARE(chosen, accept ? std::optional<QString>(target) : std::nullopt);
}

// The answered column tells an empty answer from none: OK on an empty field gives an answer that
// is the empty string, while Cancel and the close box give no answer at all. Escape gives neither
// an answer nor a cancel.
void TestDialogs::editField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("canceled");

    // clang-format off
    QTest::newRow("OK") << "My bookmark" << "ok" << true << "My bookmark" << false;
    QTest::newRow("Return presses OK") << "Theme" << "return" << true << "Theme" << false;
    QTest::newRow("OK with empty field") << "" << "ok" << true << "" << false;
    QTest::newRow("Cancel after typing") << "typed" << "cancel" << false << "" << true;
    QTest::newRow("close box is Cancel") << "typed" << "close" << false << "" << true;
    QTest::newRow("Escape does nothing") << "typed" << "escape" << false << "" << false;
    // clang-format on
}

void TestDialogs::editField()
{
    QFETCH(QString, typed);
    QFETCH(QString, how);
    QFETCH(bool, answered);
    QFETCH(QString, answer);
    QFETCH(bool, canceled);

    EditFieldDialog dialog(nullptr);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Enter Text"));
    dialog.setPrompt(QStringLiteral("Enter the name for your new bookmark."));
    // open returns at once, unlike exec, so the test itself can type and click while the dialog is
    // up.
    dialog.open();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit* field = dialog.userText();
    field->setFocus();
    QTest::keyClicks(field, typed);

    if (how == QLatin1String("ok")) {
        QTest::mouseClick(button(&dialog, "OKBtn"), Qt::LeftButton);
    } else if (how == QLatin1String("return")) {
        QTest::keyClick(field, Qt::Key_Return);
    } else if (how == QLatin1String("cancel")) {
        QTest::mouseClick(button(&dialog, "CancelBtn"), Qt::LeftButton);
    } else if (how == QLatin1String("close")) {
        dialog.close();
    } else {
        QTest::keyClick(field, Qt::Key_Escape);
    }

    QCOMPARE(dialog.answer().has_value(), answered);
    if (answered) {
        QCOMPARE(*dialog.answer(), answer);
    }
    // Without an answer the entered text must read as empty, even though "typed" is still what was
    // put into the field.
    QCOMPARE(dialog.EnteredText(), answer);
    QCOMPARE(dialog.UserCanceled(), canceled);
    // Escape is the one way in the table that leaves the dialog open.
    QCOMPARE(dialog.isVisible(), how == QLatin1String("escape"));
}

void TestDialogs::scrollingTextSavesExactText_data()
{
    QTest::addColumn<QString>("chosenName");
    QTest::addColumn<QString>("writtenName");

    QTest::newRow("txt name") << "Bad Files.txt"
                              << "Bad Files.txt";
    QTest::newRow("name without suffix") << "Bad Files"
                                         << "Bad Files.txt";
    QTest::newRow("upper-case suffix kept") << "LIST.TXT"
                                            << "LIST.TXT";
}

// The lines end in carriage returns, and the saved file must hold those same bytes in UTF-8, with
// a character that takes two UTF-16 units among them.
void TestDialogs::scrollingTextSavesExactText()
{
    QFETCH(QString, chosenName);
    QFETCH(QString, writtenName);
    QTemporaryDir dir;
    const QString text = QStringLiteral("Work:Caf\u00e9 \u2014 menu.Quillmo\rHome:\U0001F600 list.Quillmo\r");

    ScrollingTextDialog dialog(*m_dialogs);
    dialog.setPrompt(QStringLiteral("These are the files that may need to be deleted or moved manually."));
    dialog.setText(text);
    dialog.show();
    // Queued before the click, because the save action asks for the file name while the click is
    // being handled.
    m_dialogs->answer(ScriptedDialogs::Kind::SaveFile, dir.filePath(chosenName));
    QTest::mouseClick(button(&dialog, "SaveBtn"), Qt::LeftButton);

    QFile file(dir.filePath(writtenName));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), text.toUtf8());
    QVERIFY(m_dialogs->notices.isEmpty());
    QVERIFY(dialog.isVisible());
    // The text field turns the carriage returns into line feeds. A save taken from the field would
    // therefore fail the byte comparison above; it has to come from the text as it was set.
    QCOMPARE(dialog.TextFld()->toPlainText(),
             QStringLiteral("Work:Caf\u00e9 \u2014 menu.Quillmo\nHome:\U0001F600 list.Quillmo\n"));
}

void TestDialogs::scrollingTextSaveCancelled()
{
    QTemporaryDir dir;
    ScrollingTextDialog dialog(*m_dialogs);
    dialog.setText(QStringLiteral("a\rb"));
    m_dialogs->answer(ScriptedDialogs::Kind::SaveFile, std::nullopt);
    // A cancelled save returns false like a failed one, but shows no notice, since the user chose
    // it.
    QVERIFY(!dialog.SaveBtn_Action());
    QVERIFY(m_dialogs->notices.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestDialogs::scrollingTextSaveFails()
{
    QTemporaryDir dir;
    // A plain file used as a folder in the path below makes opening the target fail on any system,
    // whatever rights the test runs with.
    QFile blocker(dir.filePath(QStringLiteral("plain-file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    ScrollingTextDialog dialog(*m_dialogs);
    dialog.setText(QStringLiteral("a\rb"));
    dialog.show();
    m_dialogs->answer(ScriptedDialogs::Kind::SaveFile, dir.filePath(QStringLiteral("plain-file/list.txt")));
    QVERIFY(!dialog.SaveBtn_Action());
    QCOMPARE(m_dialogs->notices.size(), 1);
    QCOMPARE(m_dialogs->notices.first().message, QStringLiteral("Save failed"));
    // After a failed save the dialog stays open, so the list is not lost and can be saved
    // elsewhere.
    QVERIFY(dialog.isVisible());
}

void TestDialogs::scrollingTextAnswersReturn_data()
{
    QTest::addColumn<QString>("focused");
    QTest::newRow("in the list") << "TextFld";
    QTest::newRow("on Save as Text") << "SaveBtn";
}

// The default button, OK, answers Return: the list of damaged files closes.
void TestDialogs::scrollingTextAnswersReturn()
{
    QFETCH(QString, focused);
    ScrollingTextDialog dialog(*m_dialogs);
    dialog.setPrompt(QStringLiteral("Some files could not be indexed (they may be damaged)."));
    dialog.setText(QStringLiteral("\"/notes/Work/Broken.Quillmo\""));
    dialog.show();
    // Keyboard focus takes effect only in an active window, so the dialog is activated and waited
    // for before the focus is set.
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(button(&dialog, "OKBtn")->isDefault());
    // Looked up as a plain QWidget because the rows name a text field in one case and a button in
    // the other.
    QWidget* field = dialog.findChild<QWidget*>(focused);
    QVERIFY(field);
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field);
    QSignalSpy accepted(&dialog, &QDialog::accepted);

    // Push buttons in a QDialog are auto-default unless told otherwise, and such a button would
    // take Return for itself when focused. The "SaveBtn" row fails if that happens.
    QTest::keyClick(field, Qt::Key_Return);

    // Save as Text is no default: Return on it is OK's too, and asks for no file.
    QCOMPARE(accepted.size(), 1);
    QVERIFY(m_dialogs->saveRequests.isEmpty());
}

// The extra width and height must go to the text field in full, while OK keeps its distance from
// the bottom right corner.
void TestDialogs::scrollingTextKeepsButtonsAtCorner()
{
    ScrollingTextDialog dialog(*m_dialogs);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QPushButton* ok = button(&dialog, "OKBtn");
    const QSize before = dialog.TextFld()->size();
    const QPoint okFromCorner = dialog.rect().bottomRight() - ok->geometry().bottomRight();
    dialog.resize(dialog.width() + 100, dialog.height() + 50);
    // Polled because the layout may follow the resize later. Once the field has its new size, the
    // button's place can be read directly.
    QTRY_COMPARE(dialog.TextFld()->size(), before + QSize(100, 50));
    QCOMPARE(dialog.rect().bottomRight() - ok->geometry().bottomRight(), okFromCorner);
}

// The seam's scrolling list shows the prompt and a long text where it
// scrolls, and waits for OK.
void TestDialogs::scrollingTextThroughTheSeam()
{
    ScrollingTextRequest request;
    request.prompt = QStringLiteral("Some files could not be indexed (they may be damaged).");
    QStringList lines;
    // Two hundred lines are far more than the dialog can show at once, so the list must scroll
    // rather than grow past the height limit checked below.
    for (int i = 0; i < 200; ++i) {
        lines.append(QStringLiteral("\"/notes/Work/Note %1.Quillmo\"").arg(i));
    }
    request.text = lines.join(QLatin1Char('\n'));
    request.fileName = QStringLiteral("Unreadable Notes.txt");
    QString prompt;
    QString text;
    bool scrolls = false;
    bool fitsTheScreen = false;
    QTimer::singleShot(0, this, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* shown = qobject_cast<ScrollingTextDialog*>(widget);
            // Other scrolling dialogs may exist without being shown; only a visible one is the one
            // being waited on.
            if (!shown || !shown->isVisible()) {
                continue;
            }
            prompt = shown->msgText()->text();
            text = shown->TextFld()->toPlainText();
            scrolls = shown->TextFld()->verticalScrollBar()->maximum() > 0;
            fitsTheScreen = shown->size().height() < 800;
            // Closing comes last: it lets showScrollingText return, after which the dialog can no
            // longer be read.
            QTest::mouseClick(button(shown, "OKBtn"), Qt::LeftButton);
        }
    });
    WidgetDialogs dialogs;
    dialogs.showScrollingText(request);
    QCOMPARE(prompt, request.prompt);
    QCOMPARE(text, request.text);
    QVERIFY(scrolls);
    QVERIFY(fitsTheScreen);

    // "Save as Text" suggests the name the list was given.
    ScrollingTextDialog named(*m_dialogs);
    named.setFileName(request.fileName);
    // Cancelling is enough here: the request is recorded with its suggested name whatever the
    // answer, and no file is written.
    m_dialogs->answer(ScriptedDialogs::Kind::SaveFile, std::nullopt);
    QVERIFY(!named.SaveBtn_Action());
    QCOMPARE(m_dialogs->saveRequests.last().suggestedName, request.fileName);
}

void TestDialogs::colorPickerCheckMarks()
{
    ColorPickerWindow picker;
    QCOMPARE(picker.windowTitle(), QStringLiteral("Choose a Color"));
    fillPicker(picker);
    // Black equals the colour of row 0 and also that of row 5, so the check on row 5 shows that
    // the last row is left out on purpose and not for lack of a match.
    picker.SelColor = QColor(0, 0, 0);
    QVERIFY(picker.showsCheckMark(0));
    QVERIFY(!picker.showsCheckMark(1));
    QVERIFY(!picker.showsCheckMark(5)); // the last row shows the colour, never a check
    picker.SelColor = QColor(255, 255, 255);
    QVERIFY(picker.showsCheckMark(1)); // lower-case digits match
    picker.SelColor = QColor(255, 0, 0);
    QVERIFY(picker.showsCheckMark(3)); // ampersand form matches
    // Red is still the selected colour here, so the mark goes because it was hidden and not
    // because the match ended.
    picker.HideCheckMark();
    QVERIFY(!picker.showsCheckMark(3));
}

void TestDialogs::colorPickerPointerAndChoice_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("hexColors");

    // Matches no row in the picker, so a selection that was wrongly changed shows up at once.
    const QColor start(1, 2, 3);
    const QString startHex = QStringLiteral("#000000,#ffffff,,&FF0000,,#000000");
    // clang-format off
    QTest::newRow("named row") << 3 << true << QColor(255, 0, 0) << "#000000,#ffffff,,&FF0000,,#FF0000";
    QTest::newRow("named row without colour is white") << 4 << true << QColor(255, 255, 255) << "#000000,#ffffff,,&FF0000,,#FFFFFF";
    QTest::newRow("separator chooses nothing") << 2 << false << start << startHex;
    // Row -1 is no real row; the test turns it into a point below the last one.
    QTest::newRow("beyond the rows chooses nothing") << -1 << false << start << startHex;
    // clang-format on
}

void TestDialogs::colorPickerPointerAndChoice()
{
    QFETCH(int, row);
    QFETCH(bool, chosen);
    QFETCH(QColor, color);
    QFETCH(QString, hexColors);

    ColorPickerWindow picker;
    fillPicker(picker);
    picker.SelColor = QColor(1, 2, 3);
    QWidget* viewport = picker.PopupListBox()->viewport();
    // Highlights row 0 first, so that moving on to the separator or past the rows has a highlight
    // to clear. Otherwise an empty selection would prove nothing.
    send(viewport, QEvent::MouseMove, rowPoint(picker, 0));
    QCOMPARE(picker.PopupListBox()->selectedItems().first()->row(), 0);
    // The lowest pixel line of the viewport lies beneath the rows and so hits none of them.
    const QPoint target = row < 0 ? QPoint(60, viewport->height() - 1) : rowPoint(picker, row);
    send(viewport, QEvent::MouseMove, target);
    QCOMPARE(!picker.PopupListBox()->selectedItems().isEmpty(), chosen);
    send(viewport, QEvent::MouseButtonPress, target);
    send(viewport, QEvent::MouseButtonRelease, target);

    // Letting go closes the picker in each row of the table, and the result code alone tells a
    // choice from none.
    QVERIFY(!picker.isVisible());
    QCOMPARE(picker.result(), chosen ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(picker.SelColor, color);
    QCOMPARE(picker.HexColors, hexColors);
}

void TestDialogs::colorPickerRemembersRowPerPicker()
{
    {
        // This picker ends with its block, having last highlighted row 1.
        ColorPickerWindow first;
        fillPicker(first);
        send(first.PopupListBox()->viewport(), QEvent::MouseMove, rowPoint(first, 1));
        QCOMPARE(first.PopupListBox()->selectedItems().first()->row(), 1);
    }
    ColorPickerWindow second;
    fillPicker(second);
    // The same row again, on purpose. If the remembered row were shared between pickers, this move
    // would look like no change and nothing would be highlighted.
    send(second.PopupListBox()->viewport(), QEvent::MouseMove, rowPoint(second, 1));
    QVERIFY(!second.PopupListBox()->selectedItems().isEmpty());
    QCOMPARE(second.PopupListBox()->selectedItems().first()->row(), 1);
}

void TestDialogs::colorPickerOther_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

// Row 5 opens the system colour dialog instead of choosing at once. The picker must close after
// either outcome, but take over a colour only when it is confirmed.
void TestDialogs::colorPickerOther()
{
    QFETCH(bool, confirm);
    ColorPickerWindow picker;
    fillPicker(picker);
    picker.SelColor = QColor(0, 0, 0);
    const QString before = picker.HexColors;
    QWidget* viewport = picker.PopupListBox()->viewport();
    send(viewport, QEvent::MouseMove, rowPoint(picker, 5));
    // The release is sent without a press before it: letting go over a row is enough to choose it.
    send(viewport, QEvent::MouseButtonRelease, rowPoint(picker, 5));

    // The colour dialog is open although the release has already returned, so it does not block
    // and can be answered from here.
    QColorDialog* system = picker.colorDialog();
    QVERIFY(system);
    QCOMPARE(system->windowTitle(), QStringLiteral("Select a Color"));
    QVERIFY(system->isVisible());
    if (confirm) {
        system->setCurrentColor(QColor(10, 0, 255));
        system->accept();
    } else {
        system->reject();
    }
    QVERIFY(!picker.isVisible());
    if (confirm) {
        QCOMPARE(picker.SelColor, QColor(10, 0, 255));
        // The confirmed colour goes into the last entry with two hex digits per channel: 10, 0,
        // 255 gives 0A, 00, FF.
        QCOMPARE(picker.HexColors, QStringLiteral("#000000,#ffffff,,&FF0000,,#0A00FF"));
    } else {
        QCOMPARE(picker.SelColor, QColor(0, 0, 0));
        QCOMPARE(picker.HexColors, before);
    }
}

// The dialogs side by side, kept beside the test program for a look.
void TestDialogs::screenshot()
{
    auto token = std::make_shared<CancelToken>();
    CancelProgress cancel(token, nullptr);
    cancel.setMessage(QStringLiteral("Exporting note 2 of 5..."));
    cancel.setMaximum(5);
    cancel.setValue(2);
    ProgressBarWindow progress(nullptr);
    // Shown ahead of the others because a hidden progress window ignores updates and would be
    // pictured empty.
    progress.show();
    progress.UpdateProgressBar(QStringLiteral("Rebuilding index"), QStringLiteral("120 of 300"), 120, 300);
    EditFieldDialog edit(nullptr);
    edit.setPrompt(QStringLiteral("Enter the name for your new bookmark."));
    edit.setSuggestion(QStringLiteral("Work: Meeting notes"));
    ScrollingTextDialog text(*m_dialogs);
    text.setPrompt(QStringLiteral("These are the files that may need to be deleted or moved manually.  They may be "
                                  "bad aliases or shortcuts."));
    text.setText(QStringLiteral("Work:Budget:2024.Quillmo\rHome:Recipes:Soup.Quillmo\r"));
    LogWindow log(nullptr);
    log.appendLine(QStringLiteral("Index loaded: 412 notes"));
    ColorPickerWindow picker;
    picker.setRows(QStringLiteral("Black,White,Blue,,Red,Other..."),
                   QStringLiteral("#000000,#FFFFFF,#3D7BD9,,#D9412B,#3D7BD9"));
    // The same colour as row 2, Blue, so the picture includes a check mark.
    picker.SelColor = QColor(0x3D, 0x7B, 0xD9);
    // Six rows high, one for each name in the list above with the separator counted, plus 10
    // pixels.
    picker.resize(213, picker.PopupListBox()->rowHeight(0) * 6 + 10);

    const QList<QWidget*> windows { &cancel, &progress, &edit, &text, &log, &picker };
    QList<QPixmap> shots;
    int width = 0;
    int height = 0;
    for (QWidget* window : windows) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        shots.append(window->grab());
        // Each picture takes its width and a gap of 10: pictures 405 and 213 wide need 638, the
        // second drawn at x 415. The drawing loop below must use the same gap, or the last picture
        // is cut off.
        width += shots.last().width() + 10;
        height = qMax(height, shots.last().height());
    }
    QImage sheet(width, height, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is filled before drawing. The fill stays visible
    // in the gaps and below the shorter pictures.
    sheet.fill(QColor(90, 96, 110));
    QPainter painter(&sheet);
    int x = 0;
    for (const QPixmap& shot : shots) {
        painter.drawPixmap(x, 0, shot);
        x += shot.width() + 10;
    }
    // The painter is finished before the image is saved, so that the drawing is complete and the
    // image is no longer in use.
    painter.end();
    QVERIFY(sheet.save(QCoreApplication::applicationDirPath() + QStringLiteral("/dialogs-sheet.png")));
}

// Makes the main function that creates the application object and runs the tests. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
