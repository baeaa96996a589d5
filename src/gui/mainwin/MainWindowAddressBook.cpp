#include "gui/mainwin/MainWindowAddressBook.h"

#include "gui/app/App.h"
#include "gui/contacts/ABook.h"
#include "gui/mainwin/MainWindow.h"
#include "gui/mainwin/MainWindowTextCommands.h"
#include "gui/mainwin/NoteWindowOpener.h"
#include "gui/text/SpellCheckEditField.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// A text field with a selection copies it itself: the fields took Copy
// before their window did.
bool focusCopiesItself()
{
    QWidget* focus = QApplication::focusWidget();
    if (const auto* line = qobject_cast<QLineEdit*>(focus)) {
        return line->hasSelectedText();
    }
    if (const auto* text = qobject_cast<QTextEdit*>(focus)) {
        return text->textCursor().hasSelection();
    }
    if (const auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        return plain->textCursor().hasSelection();
    }
    return false;
}

} // namespace

MainWindowAddressBook::MainWindowAddressBook(MainWindow& window, App& app)
    : m_window(window)
    , m_app(app)
{
}

void MainWindowAddressBook::build()
{
    if (m_window.CurrentABWindow) {
        return;
    }
    App* app = &m_app;
    MainWindow* main = &m_window;
    ABook::Services services { m_app,
                               [app]() -> DialogSeam& { return app->dialogs(); },
                               [app]() -> DesktopServices& { return app->desktopServices(); },
                               m_app.contactsStore(),
                               [main] { return main->geometry(); },
                               [main] { main->noteWindows().NewNote_Preface(); },
                               [main]() -> MenuCommandTarget* { return main; },
                               {} };
    // A floating window over the main one, going with it at the end of the run.
    auto* book = new ABook(std::move(services), &m_window);
    book->hide();
    m_window.CurrentABWindow = book;
    m_app.setAddressBookWindow(book);
    // The preview's "Look in Address Book..." is enabled from here on.
    m_window.textCommands().hooks().lookInAddressBook = [book = QPointer<ABook>(book)](const QString& text) {
        if (book) {
            book->OpenABWindow(text);
        }
    };
}

ABook* MainWindowAddressBook::window() const
{
    return m_window.CurrentABWindow;
}

bool MainWindowAddressBook::handles(MenuCommand command) const
{
    return command == MenuCommand::ViewAddressBook || command == MenuCommand::EditCopy;
}

bool MainWindowAddressBook::answers(MenuCommand command) const
{
    switch (command) {
    case MenuCommand::ViewAddressBook:
        return window() != nullptr;
    case MenuCommand::EditCopy:
        // The main window's Copy is always offered; it copies from the Address
        // Book while that floats over the window (see run).
        return window() != nullptr;
    default:
        return false;
    }
}

bool MainWindowAddressBook::run(MenuCommand command)
{
    if (!answers(command)) {
        return false;
    }
    if (command == MenuCommand::EditCopy) {
        // Otherwise a field with a selection copies by itself.
        if (!window()->isVisible() || focusCopiesItself()) {
            return false;
        }
        window()->CopyInfo();
    } else {
        _ViewAddressBook_Action();
    }
    return true;
}

void MainWindowAddressBook::_ViewAddressBook_Action()
{
    if (ABook* book = window()) {
        book->ViewAddressBook(m_window.controls().theNotes->textCursor().selectedText());
    }
}
