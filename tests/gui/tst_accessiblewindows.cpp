/*
 * Opens the program's windows one after another and checks that Qt's accessibility layer gives a
 * name to the window and to the controls in it that take focus. init starts a program for each
 * test or data row, open() turns an enum value into a shown window, and the free functions gather
 * the focusable controls and list the nameless ones. Windows constructed here go through keep, so
 * that cleanup can delete them before the program they hang on goes. The preferences get a second
 * test, because a stacked widget shows a single page at a time.
 */
#include "core/app/AppSettings.h"
#include "core/output/PrintSettings.h"
#include "gui/contacts/ABook.h"
#include "gui/help/CheckForUpdateWindow.h"
#include "gui/mainwin/ExpressToDoWindow.h"
#include "gui/mainwin/InfoWindow.h"
#include "gui/mainwin/MainWindowAddressBook.h"
#include "gui/mainwin/MainWindowQuickToDo.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/output/ExportWindow.h"
#include "gui/output/PrintOptions.h"
#include "gui/prefswin/PrefsWindow.h"
#include "gui/security/PasswordWindow.h"
#include "gui/security/PasswordWindowDouble.h"
#include "gui/text/SpellingDialog.h"
#include "gui/text/SpellingSupport.h"
#include "gui/ui/controls/DateTimeControl.h"
#include "gui/ui/dialogs/ColorPickerWindow.h"
#include "gui/ui/dialogs/DateTimeControlDialog.h"
#include "gui/ui/dialogs/EditFieldDialog.h"
#include "gui/ui/dialogs/GlobalCatTitleChange.h"
#include "gui/ui/dialogs/ScrollingTextDialog.h"
#include "platform/desktop/FakeDesktopServices.h"
#include "support/NoteWindowsStart.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

// Every window of the program a user meets, opened the way it opens.
enum class Window
{
    Main,
    Note,
    // This is the Note window again, with ToggleToDo called on it, so that the controls of both
    // states are checked.
    NoteToDoPane,
    Preferences,
    Help,
    AddressBook,
    GetInfo,
    QuickToDo,
    CalendarSheet,
    Picker,
    PrintOptions,
    Export,
    TextPrompt,
    Password,
    NewPassword,
    CategoryTitleChange,
    Spelling,
    ColorPicker,
    UpdateCheck,
    ScrollingText,
};

// What a screen reader says a control is: its name.
QString nameOf(QWidget* control)
{
    // A control without an accessible interface and one whose name is only blanks both give an
    // empty string, so callers need a single test for "no name".
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    return face ? face->text(QAccessible::Name).trimmed() : QString();
}

// The controls the keyboard can reach in a window, as it shows them: each
// shown one that takes the focus by Tab or a click. A text field inside a
// combo box or a spin box is the box's, and named with it.
QList<QWidget*> focusableControls(QWidget* window)
{
    QList<QWidget*> controls;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // findChildren searches the whole tree, including windows parented to this one, and the
        // window() test drops those. isVisibleTo leaves out what sits on a hidden page. A control
        // with a focus proxy hands its focus to another widget, which is judged in its own right.
        // Whether a control is enabled isn't asked, so a disabled one needs a name too.
        if (control->window() != window || !control->isVisibleTo(window) || control->focusPolicy() == Qt::NoFocus
            || control->focusProxy()) {
            continue;
        }
        // Only the direct parent is looked at. inherits goes by class name and counts subclasses,
        // so the text field of a date or time editor is skipped as a spin box's.
        QWidget* owner = control->parentWidget();
        if (owner && (owner->inherits("QComboBox") || owner->inherits("QAbstractSpinBox"))) {
            continue;
        }
        // A scroll area's viewport is its view's.
        if (owner && owner->inherits("QAbstractScrollArea")
            && control->objectName() == QLatin1String("qt_scrollarea_viewport")) {
            continue;
        }
        controls.append(control);
    }
    return controls;
}

// Gives one "objectName (ClassName)" text for each nameless control: a QToolButton called copy_btn
// would read "copy_btn (QToolButton)". An empty list means the window passes, and the texts serve
// as the failure message.
QStringList unnamedControls(QWidget* window)
{
    QStringList unnamed;
    for (QWidget* control : focusableControls(window)) {
        if (nameOf(control).isEmpty()) {
            unnamed.append(QStringLiteral("%1 (%2)").arg(control->objectName(),
                                                         QLatin1String(control->metaObject()->className())));
        }
    }
    return unnamed;
}

} // namespace

// Lets addColumn and QFETCH carry the enum in a QVariant. The macro specialises a Qt template, so
// it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Window)

// A screen reader can name every control a user can reach, in every window,
// and it announces each window as a window.
class TestAccessibleWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init and cleanup around each data row as well as each plain test, so no row
    // sees windows left by the row before it.
    void init();
    void cleanup();
    void everyFocusableControlHasAName_data();
    void everyFocusableControlHasAName();
    void preferencesPagesAreNamed();

private:
    // Returns null when the window could not be opened, for instance because its menu item is
    // missing or disabled. Callers check the result before they use it.
    QWidget* open(Window which);
    // Hands back the pointer with its own type, so a case can construct, record and go on using
    // the window in one statement. It is for windows made here with new; those the program owns
    // must not be passed in, as cleanup deletes what the list holds.
    template <class W> W* keep(W* window)
    {
        m_windows.append(window);
        return window;
    }

    std::unique_ptr<NoteWindowsStart> m_start;
    QList<QPointer<QWidget>> m_windows; // made by the test, gone at its end
    FakeDesktopServices m_desktop;
    AppSettings m_settings;
};

void TestAccessibleWindows::init()
{
    m_start = std::make_unique<NoteWindowsStart>();
    QVERIFY(m_start->start());
    // Alpha is also the note that open() edits for the two note window cases.
    BrowserClicks::clickRow(m_start->details(), m_start->rowOf(QStringLiteral("Alpha")));
}

void TestAccessibleWindows::cleanup()
{
    // These windows have the main window as parent, so they are deleted while it still exists. A
    // QPointer whose window is already gone gives null, and deleting null does nothing.
    for (const QPointer<QWidget>& window : std::as_const(m_windows)) {
        delete window.data();
    }
    m_windows.clear();
    // The info window was opened by a menu command and isn't in m_windows, so it is closed by
    // hand. There is none after most rows, hence the null test.
    if (InfoWindow* info = InfoWindow::openWindow()) {
        info->close();
    }
    // Note windows are dropped while the program they were opened in is still running; m_start
    // goes last.
    QVERIFY(dropNoteWindows());
    m_start.reset();
}

QWidget* TestAccessibleWindows::open(Window which)
{
    MainWindow* main = m_start->main;
    MenuBar1& bar = *m_start->app().menuBar();
    // Runs a menu item the way a user would. The enabled states are refreshed first, because the
    // check below relies on them, and a missing or disabled item gives false instead of being
    // triggered.
    const auto trigger = [&bar](const char* item) {
        bar.refreshEnabling();
        QAction* action = bar.findItem(QString::fromLatin1(item));
        if (!action || !action->isEnabled()) {
            return false;
        }
        action->trigger();
        return true;
    };
    switch (which) {
    case Window::Main:
        return main;
    case Window::Note:
    case Window::NoteToDoPane: {
        // Both note cases share this path. The null test keeps ToggleToDo from being called when
        // the note did not open; the null is then returned and fails the caller's check.
        NoteWindow* note = m_start->edit(QStringLiteral("Alpha"));
        if (note && which == Window::NoteToDoPane) {
            note->ToggleToDo();
        }
        return note;
    }
    case Window::Preferences:
        if (!trigger("EditPreferences")) {
            return nullptr;
        }
        // Triggering the item gives no pointer back, so the window is looked for among the
        // top-level ones. Asking for a visible one passes over a window object that exists but
        // isn't shown.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<PrefsWindow*>(window) && window->isVisible()) {
                return window;
            }
        }
        return nullptr;
    case Window::Help:
        if (!trigger("HelpQuillmarHelp")) {
            return nullptr;
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("HelpWindow") && window->isVisible()) {
                return window;
            }
        }
        return nullptr;
    case Window::AddressBook:
        return trigger("ViewAddressBook") ? main->CurrentABWindow.data() : nullptr;
    case Window::GetInfo:
        return trigger("FileGetInfo") ? InfoWindow::openWindow() : nullptr;
    case Window::QuickToDo:
        return trigger("FileNewToDo") ? main->quickToDo().shownWindow() : nullptr;
    case Window::CalendarSheet: {
        // From here on most windows are constructed directly. They are shown with open(), which
        // must return at once for the test to go on and inspect them; a blocking exec() would wait
        // for a user to close the dialog.
        auto* sheet = keep(new DateTimeControl(main));
        sheet->open();
        return sheet;
    }
    case Window::Picker: {
        auto* picker = keep(new DateTimeControlDialog(main, main));
        picker->open();
        return picker;
    }
    case Window::PrintOptions: {
        auto* options = keep(new PrintOptions(PrintSettings(), m_settings, { QStringLiteral("Sans") }, false, main));
        options->open();
        return options;
    }
    case Window::Export: {
        auto* window = keep(new ExportWindow(main));
        window->open();
        return window;
    }
    case Window::TextPrompt: {
        // The prompt of Bookmarks > "Add Bookmark...".
        auto* prompt = keep(new EditFieldDialog(main, main));
        prompt->setPrompt(QStringLiteral("Enter the name for your new bookmark."));
        prompt->open();
        return prompt;
    }
    case Window::Password: {
        auto* prompt = keep(new PasswordWindow(main));
        prompt->open();
        return prompt;
    }
    case Window::NewPassword: {
        auto* prompt = keep(new PasswordWindowDouble(main));
        prompt->open();
        return prompt;
    }
    case Window::CategoryTitleChange: {
        auto* dialog = keep(new GlobalCatTitleChange({}, m_start->app().dialogs(), main));
        dialog->open();
        return dialog;
    }
    case Window::Spelling: {
        // The dialog belongs to the shared SpellingSupport object, so it is not handed to keep,
        // and cleanup leaves it alone.
        SpellingSupport* spelling = SpellingSupport::instance();
        if (!spelling) {
            return nullptr;
        }
        spelling->dialog().show();
        return &spelling->dialog();
    }
    case Window::ColorPicker: {
        auto* picker = keep(new ColorPickerWindow(main));
        picker->open();
        return picker;
    }
    case Window::UpdateCheck: {
        auto* window = keep(new CheckForUpdateWindow(m_desktop, QUrl(), nullptr, main));
        window->open();
        return window;
    }
    case Window::ScrollingText: {
        auto* dialog = keep(new ScrollingTextDialog(m_start->app().dialogs(), main));
        dialog->open();
        return dialog;
    }
    }
    // Each enumerator returns inside the switch, so this is reached only by a value outside the
    // enum. Without a default case, a compiler can warn when a new enumerator has no case.
    return nullptr;
}

void TestAccessibleWindows::everyFocusableControlHasAName_data()
{
    // The column name must match the variable in QFETCH. A new window needs an enumerator, a case
    // in open() and a row here; without the row it is never checked.
    QTest::addColumn<Window>("which");
    // clang-format off
    QTest::newRow("main window")                  << Window::Main;
    QTest::newRow("note window")                  << Window::Note;
    QTest::newRow("note window with its to-dos")  << Window::NoteToDoPane;
    QTest::newRow("preferences")                  << Window::Preferences;
    QTest::newRow("help")                         << Window::Help;
    QTest::newRow("Address Book")                 << Window::AddressBook;
    QTest::newRow("Current Note Info")            << Window::GetInfo;
    QTest::newRow("quick to-do")                  << Window::QuickToDo;
    QTest::newRow("calendar sheet")               << Window::CalendarSheet;
    QTest::newRow("date picker")                  << Window::Picker;
    QTest::newRow("print options")                << Window::PrintOptions;
    QTest::newRow("export")                       << Window::Export;
    QTest::newRow("text prompt")                  << Window::TextPrompt;
    QTest::newRow("password")                     << Window::Password;
    QTest::newRow("new password")                 << Window::NewPassword;
    QTest::newRow("category or title change")     << Window::CategoryTitleChange;
    QTest::newRow("spelling")                     << Window::Spelling;
    QTest::newRow("colour picker")                << Window::ColorPicker;
    QTest::newRow("update check")                 << Window::UpdateCheck;
    QTest::newRow("long text")                    << Window::ScrollingText;
    // clang-format on
}

void TestAccessibleWindows::everyFocusableControlHasAName()
{
    QFETCH(Window, which);
    QWidget* window = open(which);
    QVERIFY(window);
    // The window must really be on screen before its controls are examined.
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(window);
    QVERIFY(face);
    // A window, not a panel ("filler"), named by its title.
    const QAccessible::Role role = face->role();
    QVERIFY2(role == QAccessible::Window || role == QAccessible::Dialog, qPrintable(QString::number(int(role))));
    QVERIFY(!face->text(QAccessible::Name).isEmpty());
    // The nameless controls are collected and reported together, so one run shows the whole list
    // for a window and not just the first.
    const QStringList unnamed = unnamedControls(window);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
}

// Each page of the preferences shows its own controls: every page is walked.
void TestAccessibleWindows::preferencesPagesAreNamed()
{
    QWidget* window = open(Window::Preferences);
    QVERIFY(window);
    // findChild returns the first stacked widget it meets, which is taken to be the one that holds
    // the pages.
    auto* pages = window->findChild<QStackedWidget*>();
    QVERIFY(pages);
    QStringList unnamed;
    for (int page = 0; page < pages->count(); ++page) {
        // Changing the page hides the others, so unnamedControls sees this page's controls and
        // those outside the stack.
        pages->setCurrentIndex(page);
        for (const QString& control : unnamedControls(window)) {
            unnamed.append(QStringLiteral("page %1: %2").arg(page).arg(control));
        }
    }
    // Each text carries its page number, so a nameless control outside the stack is still listed
    // once per page. Only equal texts from one page are merged, as when two controls share object
    // name and class.
    unnamed.removeDuplicates();
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
}

QTEST_MAIN(TestAccessibleWindows)
#include "tst_accessiblewindows.moc"
