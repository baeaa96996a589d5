#include "core/app/WindowThemeObject.h"
#include "core/help/HelpStore.h"
#include "core/prefs/PrefsPages.h"
#include "gui/app/App.h"
#include "gui/attachments/AttachmentListModel.h"
#include "gui/attachments/AttachmentListView.h"
#include "gui/contacts/ABook.h"
#include "gui/contacts/ContactListModel.h"
#include "gui/contacts/ContactListView.h"
#include "gui/mainwin/MainWindowPrefs.h"
#include "gui/mainwin/MainWindowTextCommands.h"
#include "gui/menus/MenuBar1.h"
#include "gui/notewin/NoteWindow.h"
#include "gui/notewin/NoteWindowControls.h"
#include "gui/notewin/NoteWindowTextTools.h"
#include "gui/output/ExportWindow.h"
#include "gui/prefswin/PrefsWindow.h"
#include "gui/ui/controls/DrawnParts.h"
#include "gui/ui/dialogs/ListBoxDialog.h"
#include "platform/contacts/FakeContactsStore.h"
#include "platform/keystore/MemoryKeyStore.h"
#include "support/BrowserClicks.h"
#include "support/MenuBarItems.h"
#include "support/NoteWindowsStart.h"
#include "support/ScriptedExport.h"
#include "support/TestFiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QTextDocumentFragment>
#include <QToolButton>

#include <memory>

// What the help pages and the README tell the user to choose, checked against
// the menus, the preferences window and the colours the program really shows:
// a text is read by a test, not by a proofreader.

namespace {

enum class Window
{
    Main,
    Note,
    Preferences,
    AddressBook,
};

// One text a user reads: a help page or the README, as plain text with one
// paragraph or list item per line.
struct Reading
{
    QString name;
    QString text;
    // The names the page sets in bold blue quotes, as it sets a button's or
    // an item's name.
    QStringList emphasised;
};

// A caption as a path element: no mnemonic, no trailing ellipsis.
QString normalised(QString caption)
{
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    caption.replace(QChar(0x2026), QStringLiteral("..."));
    caption = caption.trimmed();
    while (caption.endsWith(QLatin1Char('.'))) {
        caption.chop(1);
    }
    return caption.trimmed();
}

QString portable(const QKeySequence& key)
{
    return key.toString(QKeySequence::PortableText);
}

// Every item a window's menu bar reaches, by its path of normalised captions
// joined with " > ", with its keys.
using MenuPaths = QHash<QString, QSet<QString>>;

void collect(const QMenu* menu, const QString& prefix, MenuPaths& paths)
{
    for (QAction* action : menu->actions()) {
        // A hidden item is not in the window's menus.
        if (action->isSeparator() || !action->isVisible()) {
            continue;
        }
        const QString path = prefix + QStringLiteral(" > ") + normalised(action->text());
        QSet<QString>& keys = paths[path];
        for (const QKeySequence& key : action->shortcuts()) {
            keys.insert(portable(key));
        }
        if (action->menu()) {
            collect(action->menu(), path, paths);
        }
    }
}

void collect(QWidget* window, MenuPaths& paths)
{
    const QMenuBar* bar = window->findChild<QMenuBar*>();
    for (QAction* top : bar ? bar->actions() : QList<QAction*>()) {
        if (top->menu()) {
            const QString title = normalised(top->menu()->title());
            paths.insert(title, {});
            collect(top->menu(), title, paths);
        }
    }
}

// Help source: pages by carriage returns; their head holds no text a user reads.
QList<Reading> helpPages()
{
    QList<Reading> pages;
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"));
    static const QRegularExpression head(QStringLiteral("<head>.*?</head>"));
    static const QRegularExpression block(QStringLiteral("</?(p|li|ul|br)>"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^<>]*>"));
    static const QRegularExpression emphasis(
        QStringLiteral("<font color=\"#0000FF\"[^<>]*><strong>\"([^\"<>]*)\"</strong></font>"));
    for (QString page : HelpStore::builtInSource().split(QLatin1Char('\r'), Qt::SkipEmptyParts)) {
        page.remove(QChar(0x0B));
        Reading reading;
        reading.name = title.match(page).captured(1);
        for (QRegularExpressionMatchIterator it = emphasis.globalMatch(page); it.hasNext();) {
            reading.emphasised.append(QTextDocumentFragment::fromHtml(it.next().captured(1)).toPlainText());
        }
        page.remove(head);
        page.replace(block, QStringLiteral("\n"));
        page.remove(tag);
        page.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        page.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
        page.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        page.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        reading.text = page;
        if (!reading.name.isEmpty()) {
            pages.append(reading);
        }
    }
    return pages;
}

// The README's own section names, which its text quotes.
QStringList s_headings;

// The README's prose: wrapped lines joined, a blank line or a list item
// starting a new line, code blocks left out.
Reading readme()
{
    QFile file(QStringLiteral(QUILLMAR_README));
    Reading reading { QStringLiteral("README.md"), QString() };
    if (!file.open(QIODevice::ReadOnly)) {
        return reading;
    }
    bool inCode = false;
    QString text;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("```"))) {
            inCode = !inCode;
            continue;
        }
        if (inCode) {
            continue;
        }
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('#'))) {
            s_headings.append(trimmed.section(QLatin1Char(' '), 1));
        }
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QStringLiteral("- "))) {
            text += QLatin1Char('\n');
        } else {
            text += QLatin1Char(' ');
        }
        text += trimmed;
    }
    reading.text = text;
    return reading;
}

// A key as the texts write it: "Ctrl+Shift+T", "F1", "Ctrl+,".
const QString s_key = QStringLiteral("(?:(?:Ctrl|Alt|Shift|Meta)\\+)+[^\\s;)][^\\s,;)]*|F\\d{1,2}");

// The keys written right after a mention, "(Ctrl+T)", "(Ctrl+?, F1)" or
// ", Ctrl+S"; or right before it, as in Ctrl+= ("Text > Bigger").
QStringList keysAround(const QString& text, qsizetype start, qsizetype end)
{
    static const QRegularExpression after(QStringLiteral("^\"?\\s*[(,]\\s*((?:%1)(?:\\s*,\\s*(?:%1))*)").arg(s_key));
    static const QRegularExpression before(QStringLiteral("(%1)\\s*\\(\\s*\"?$").arg(s_key));
    static const QRegularExpression one(s_key);
    QRegularExpressionMatch found = after.match(text.mid(end, 60));
    if (!found.hasMatch()) {
        found = before.match(text.mid(qMax<qsizetype>(0, start - 30), qMin<qsizetype>(start, 30)));
    }
    QStringList keys;
    for (QRegularExpressionMatchIterator it = one.globalMatch(found.captured(1)); it.hasNext();) {
        const QString key = it.next().captured();
        // Qt reads "Ctrl+," as the start of a second key: such a key stays as written.
        const QString read = portable(QKeySequence(key, QKeySequence::PortableText));
        keys.append(read.isEmpty() ? key : read);
    }
    return keys;
}

// The sentence around a place: a sentence ends at a full stop (not an
// ellipsis) followed by a blank, or at a line's end.
QString sentenceAt(const QString& text, qsizetype at)
{
    static const QRegularExpression end(QStringLiteral("(?<!\\.)\\.(?!\\.)(\\s|$)|\\n"));
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = end.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart() >= at) {
            return text.mid(from, match.capturedEnd() - from);
        }
        from = match.capturedEnd();
    }
    return text.mid(from);
}

// The windows a sentence speaks of: the one it names alone, else both.
QList<Window> windowsNamed(const QString& sentence)
{
    const bool main = sentence.contains(QStringLiteral("main window"), Qt::CaseInsensitive)
        || sentence.contains(QStringLiteral("preview"), Qt::CaseInsensitive);
    const bool note = sentence.contains(QStringLiteral("note window"), Qt::CaseInsensitive);
    if (note && !main) {
        return { Window::Note };
    }
    if (main && !note) {
        return { Window::Main };
    }
    return { Window::Main, Window::Note };
}

QString windowName(Window window)
{
    switch (window) {
    case Window::Main:
        return QStringLiteral("main window");
    case Window::Note:
        return QStringLiteral("note window");
    case Window::Preferences:
        return QStringLiteral("preferences window");
    case Window::AddressBook:
        return QStringLiteral("Address Book window");
    }
    return QString();
}

// The windows a page speaks of: the main and the note window, which every
// page's commands run in, and the preferences and the Address Book window
// where it names them.
QList<Window> windowsOfPage(const QString& text)
{
    QList<Window> windows { Window::Main, Window::Note };
    if (text.contains(QStringLiteral("preferences"), Qt::CaseInsensitive)) {
        windows << Window::Preferences;
    }
    if (text.contains(QStringLiteral("Address Book window"), Qt::CaseInsensitive)) {
        windows << Window::AddressBook;
    }
    return windows;
}

// The texts a window's controls show or give a screen reader: captions,
// the items of pop-ups and menus, and the tip and name of a button that
// shows a picture only. Hidden parts count: the help may tell how to show them.
void collectControls(const QWidget* window, QSet<QString>& texts)
{
    const auto add = [&texts](const QString& text) {
        QString caption = normalised(text);
        if (caption.endsWith(QLatin1Char(':'))) {
            caption.chop(1);
        }
        if (caption.isEmpty()) {
            return;
        }
        texts.insert(caption);
        // "Make a copy when attaching a file to a note (the original will
        // remain in place)": the words before the aside name the box.
        if (const qsizetype aside = caption.indexOf(QStringLiteral(" (")); aside > 0) {
            texts.insert(caption.left(aside));
        }
    };
    const auto addActions = [&add](const QList<QAction*>& actions) {
        for (const QAction* action : actions) {
            add(action->text());
            add(action->toolTip());
        }
    };
    QList<const QWidget*> widgets { window };
    for (const QWidget* child : window->findChildren<QWidget*>()) {
        widgets.append(child);
    }
    for (const QWidget* widget : std::as_const(widgets)) {
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            add(button->text());
            add(button->toolTip());
            add(button->accessibleName());
        } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            add(QTextDocumentFragment::fromHtml(label->text()).toPlainText());
        } else if (const auto* popup = qobject_cast<const QComboBox*>(widget)) {
            for (int i = 0; i < popup->count(); ++i) {
                add(popup->itemText(i));
            }
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            add(group->title());
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                add(tabs->tabText(i));
            }
        }
        addActions(widget->actions());
        // A drawn control's parts, and the words its slider shows.
        if (const DrawnParts* parts = DrawnParts::of(widget)) {
            for (int i = 0; i < parts->partCount(); ++i) {
                const DrawnParts::Description part = parts->describePart(i);
                add(part.name);
                add(part.valueText);
            }
        }
    }
}

// A contextual menu's items, its submenus' too.
void collectMenu(const QMenu& menu, QSet<QString>& texts)
{
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            texts.insert(normalised(action->text()));
        }
        if (action->menu()) {
            collectMenu(*action->menu(), texts);
        }
    }
}

// A colour as a reader names it.
QString colourWord(const QColor& colour)
{
    const QColor hsv = colour.toHsv();
    if (hsv.hsvSaturation() < 40) {
        return hsv.value() > 200 ? QStringLiteral("white")
            : hsv.value() < 60   ? QStringLiteral("black")
                                 : QStringLiteral("grey");
    }
    const int hue = hsv.hsvHue();
    if (hue < 15 || hue >= 345) {
        return QStringLiteral("red");
    }
    if (hue < 45) {
        return QStringLiteral("orange");
    }
    if (hue < 70) {
        return QStringLiteral("yellow");
    }
    if (hue < 170) {
        return QStringLiteral("green");
    }
    if (hue < 260) {
        return QStringLiteral("blue");
    }
    return QStringLiteral("purple");
}

} // namespace

class TestHelpMenuPaths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void menuPaths_data();
    void menuPaths();
    void captionsWithKeys_data();
    void captionsWithKeys();
    void preferencesNamed_data();
    void preferencesNamed();
    void coloursNamed_data();
    void coloursNamed();
    void removalKeyNamed();
    void emphasisedNamesAreControls_data();
    void emphasisedNamesAreControls();

private:
    void addReadings();
    // Whether an item of that name sits under parent in a window.
    bool has(Window window, const QString& path) const { return m_paths.value(window).contains(path); }
    // The longest run of words from the start of text that names an item
    // under parent in one of the windows; empty when none does.
    QString longestItem(const QString& parent, const QString& text) const;
    // Problems with the keys written beside an item: each must be its key
    // in every window that shows it.
    QStringList keyProblems(const QString& path, const QStringList& keys, const QList<Window>& windows) const;

    // The items of the menu that would hold path, for the message.
    QStringList itemsBeside(Window window, const QString& path) const
    {
        const QString parent = path.section(QStringLiteral(" > "), 0, -2) + QStringLiteral(" > ");
        QStringList items;
        for (auto item = m_paths.value(window).cbegin(); item != m_paths.value(window).cend(); ++item) {
            if (item.key().startsWith(parent) && !item.key().mid(parent.size()).contains(QStringLiteral(" > "))) {
                items.append(QLatin1Char('"') + item.key().mid(parent.size()) + QLatin1Char('"'));
            }
        }
        items.sort();
        return items;
    }

    std::unique_ptr<NoteWindowsStart> m_f;
    QHash<Window, MenuPaths> m_paths;
    QSet<QString> m_prefsPages;
    QStringList m_prefsCaptions;
    QList<Reading> m_readings;
    // What the controls of each window read, its menus and the questions it asks included.
    QHash<Window, QSet<QString>> m_controls;
};

void TestHelpMenuPaths::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    m_f = std::make_unique<NoteWindowsStart>();
    m_f->app().setKeyStore(std::make_unique<MemoryKeyStore>());
    auto contacts = std::make_unique<FakeContactsStore>();
    contacts->contacts = { { QStringLiteral("jane-1"),
                             QStringLiteral("Jane Doe"),
                             { { QStringLiteral("E-Mail work"), QStringLiteral("jane@example.org") } } } };
    m_f->app().setContactsStore(std::move(contacts));
    QVERIFY(m_f->start({ QStringLiteral("Alpha"), QStringLiteral("Beta") }));
    MenuBar1& bar = *m_f->app().menuBar();

    // The shared bar shows each window's captions while that window is in front.
    m_f->main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_f->main));
    bar.refreshEnabling();
    collect(m_f->main, m_paths[Window::Main]);
    collectControls(m_f->main, m_controls[Window::Main]);
    {
        const std::unique_ptr<QMenu> textMenu(m_f->main->textCommands().BuildCMForNotes());
        collectMenu(*textMenu, m_controls[Window::Main]);
    }
    // The windows its commands open: the export window (cancelled) and the
    // list of bookmarks and keywords, which one bookmark brings.
    BrowserClicks::clickRow(m_f->details(), 0);
    m_f->scratch.exporting->window([this](ExportWindow& window) {
        collectControls(&window, m_controls[Window::Main]);
        return false;
    });
    QVERIFY(MenuBarItems::trigger(bar, QStringLiteral("FileExport")));
    QCOMPARE(m_f->scratch.exporting->shown, 1);
    m_f->dialogs->answer(ScriptedDialogs::Kind::Text, QStringLiteral("Mark"));
    QVERIFY(MenuBarItems::trigger(bar, QStringLiteral("BookmarksAddBookmark")));
    QVERIFY(MenuBarItems::trigger(bar, QStringLiteral("BookmarksEditBookmarks")));
    auto* lists = m_f->main->findChild<ListBoxDialog*>();
    QVERIFY(lists);
    collectControls(lists, m_controls[Window::Main]);
    lists->close();

    NoteWindow* note = m_f->editActive(QStringLiteral("Alpha"));
    QVERIFY(note);
    bar.refreshEnabling();
    collect(note, m_paths[Window::Note]);
    collectControls(note, m_controls[Window::Note]);
    {
        const std::unique_ptr<QMenu> textMenu(note->textTools().BuildCMForNotes());
        collectMenu(*textMenu, m_controls[Window::Note]);
    }
    // Its View items name what they do next: both captions are real.
    QVERIFY(MenuBarItems::trigger(bar, QStringLiteral("ViewToggleToolbar")));
    QVERIFY(MenuBarItems::trigger(bar, QStringLiteral("ViewToggleNoteWindowHeader")));
    bar.refreshEnabling();
    collect(note, m_paths[Window::Note]);
    QVERIFY(MenuBarItems::trigger(bar, QStringLiteral("ViewToggleToolbar")));
    QVERIFY(MenuBarItems::trigger(bar, QStringLiteral("ViewToggleNoteWindowHeader")));
    QVERIFY(m_paths[Window::Note].contains(QStringLiteral("View > Hide Toolbar")));
    QVERIFY(m_paths[Window::Note].contains(QStringLiteral("View > Show Header")));
    QVERIFY(dropNoteWindows());

    // The question a stored attachment's removal asks, with its buttons.
    NoteWindow* other = m_f->editActive(QStringLiteral("Beta"));
    QVERIFY(other);
    const QString kept = m_f->outside.filePath(QStringLiteral("Kept.txt"));
    TestFiles::write(kept, "kept with the note");
    other->AttachFile(kept, false, false);
    QVERIFY(MenuBarItems::trigger(bar, QStringLiteral("FileSave")));
    AttachmentListView* attached = other->controls().AttListBox;
    other->ShowAttachments(true);
    QTRY_COMPARE(attached->attachments()->rowCount(), 1);
    attached->setFocus();
    attached->selectionModel()->select(attached->model()->index(0, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const qsizetype asked = m_f->dialogs->choices.size();
    m_f->dialogs->answerChoice(std::nullopt);
    QTest::keyClick(attached, Qt::Key_Backspace);
    QCOMPARE(m_f->dialogs->choices.size(), asked + 1);
    m_controls[Window::Note].insert(normalised(m_f->dialogs->choices.last().message));
    for (const QString& caption : captionsOf(m_f->dialogs->choices.last())) {
        m_controls[Window::Note].insert(normalised(caption));
    }
    QVERIFY(dropNoteWindows());

    PrefsWindow* prefs = m_f->main->preferences()._EditPreferences_Action();
    QVERIFY(prefs);
    for (const QToolButton* button : prefs->findChildren<QToolButton*>()) {
        if (!button->accessibleName().isEmpty()) {
            m_prefsPages.insert(button->accessibleName());
        }
    }
    for (int page = 0; page < PrefsPages::PageCount; ++page) {
        m_prefsPages.insert(PrefsPages::header(PrefsPages::Page(page)).section(QStringLiteral(" : "), 1));
    }
    m_prefsPages.remove(QString());
    for (const QAbstractButton* button : prefs->findChildren<QAbstractButton*>()) {
        m_prefsCaptions.append(normalised(button->text()));
    }
    for (const QLabel* label : prefs->findChildren<QLabel*>()) {
        m_prefsCaptions.append(normalised(label->text()));
    }
    m_prefsCaptions.removeAll(QString());
    QVERIFY(m_prefsPages.contains(QStringLiteral("Window Defaults")));
    collectControls(prefs, m_controls[Window::Preferences]);
    m_controls[Window::Preferences].unite(m_prefsPages);
    prefs->close();

    // The Address Book window as View > Address Book opens it, with a
    // contact found and selected for its contextual menu.
    m_f->main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_f->main));
    QVERIFY(MenuBarItems::trigger(bar, QStringLiteral("ViewAddressBook")));
    auto* book = m_f->main->findChild<ABook*>();
    QVERIFY(book && book->isVisible());
    book->OpenABWindow(QStringLiteral("Jane"));
    QTRY_COMPARE(book->rows().contactCount(), 1);
    book->list()->selectionModel()->select(book->rows().contactIndex(0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    collectControls(book, m_controls[Window::AddressBook]);
    QMenu* contactMenu = book->HandleCM();
    QVERIFY(contactMenu);
    collectMenu(*contactMenu, m_controls[Window::AddressBook]);
    book->hide();

    // Each window's menu items are its controls too.
    for (const Window window : { Window::Main, Window::Note }) {
        for (auto path = m_paths.value(window).cbegin(); path != m_paths.value(window).cend(); ++path) {
            m_controls[window].insert(path.key().section(QStringLiteral(" > "), -1));
        }
    }

    m_readings = helpPages();
    QVERIFY(m_readings.size() > 30);
    const Reading notes = readme();
    QVERIFY(!notes.text.isEmpty());
    m_readings.append(notes);
}

void TestHelpMenuPaths::cleanupTestCase()
{
    m_f.reset();
}

QString TestHelpMenuPaths::longestItem(const QString& parent, const QString& text) const
{
    QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    while (!words.isEmpty()) {
        const QString path = parent + QStringLiteral(" > ") + normalised(words.join(QLatin1Char(' ')));
        if (has(Window::Main, path) || has(Window::Note, path)) {
            return normalised(words.join(QLatin1Char(' ')));
        }
        words.removeLast();
    }
    return QString();
}

QStringList
TestHelpMenuPaths::keyProblems(const QString& path, const QStringList& keys, const QList<Window>& windows) const
{
    QStringList problems;
    for (const Window window : { Window::Main, Window::Note }) {
        if (!has(window, path)) {
            if (windows.contains(window) && windows.size() == 1) {
                problems.append(QStringLiteral("\"%1\" is no item of the %2, whose menu holds: %3")
                                    .arg(path, windowName(window), itemsBeside(window, path).join(", ")));
            }
            continue;
        }
        const QSet<QString> real = m_paths.value(window).value(path);
        for (const QString& key : keys) {
            if (!real.contains(key)) {
                const QStringList sorted(real.cbegin(), real.cend());
                problems.append(QStringLiteral("\"%1\" is written with %2, the %3 gives it \"%4\"")
                                    .arg(path, key, windowName(window), sorted.join(QStringLiteral(", "))));
            }
        }
    }
    if (!has(Window::Main, path) && !has(Window::Note, path)) {
        problems.append(QStringLiteral("\"%1\" is in no menu").arg(path));
    }
    return problems;
}

void TestHelpMenuPaths::addReadings()
{
    QTest::addColumn<QString>("text");
    for (const Reading& reading : std::as_const(m_readings)) {
        QTest::newRow(qPrintable(reading.name)) << reading.text;
    }
}

void TestHelpMenuPaths::menuPaths_data()
{
    addReadings();
}

// Every "Menu > Item" written, quoted or not, is a path of the window the
// sentence speaks of, with the keys written beside it.
void TestHelpMenuPaths::menuPaths()
{
    QFETCH(QString, text);
    static const QRegularExpression start(
        QStringLiteral("(?<![\\w>-])(File|Edit|Text|History|Bookmarks|View|Window|Help)\\s*(?:>|->)\\s*"));
    static const QRegularExpression separator(QStringLiteral("^\\s*(?:>|->)\\s*"));
    // An unquoted caption ends at punctuation, a quote, an arrow or a full stop.
    static const QRegularExpression unquoted(
        QStringLiteral("^(.*?)(?=\\s*(?:>|->|[\",;:()`\\n\\x{2192}]|(?<!\\.)\\.(?!\\.)(?:\\s|$)|$))"));
    QStringList problems;
    for (QRegularExpressionMatchIterator it = start.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch found = it.next();
        const qsizetype begin = found.capturedStart();
        const bool quotedPath = begin > 0 && text.at(begin - 1) == QLatin1Char('"');
        QString path = found.captured(1);
        qsizetype at = found.capturedEnd();
        bool complete = true;
        while (true) {
            QString element;
            bool exact = quotedPath;
            const bool quotedElement = !quotedPath && at < text.size() && text.at(at) == QLatin1Char('"');
            if (quotedElement) {
                const qsizetype close = text.indexOf(QLatin1Char('"'), at + 1);
                element = text.mid(at + 1, close - at - 1);
                at = close + 1;
                exact = true;
            } else {
                element = unquoted.match(text.mid(at)).captured(1);
            }
            const qsizetype elementStart = at;
            if (!quotedElement) {
                at += element.size();
            }
            QRegularExpressionMatch more = separator.match(text.mid(at));
            const bool knownMenu = has(Window::Main, path + QStringLiteral(" > ") + normalised(element))
                || has(Window::Note, path + QStringLiteral(" > ") + normalised(element));
            if (!exact && !(more.hasMatch() && knownMenu)) {
                // Unquoted: the longest run of its words that is an item ends the path.
                const QString item = longestItem(path, element);
                if (item.isEmpty()) {
                    problems.append(QStringLiteral("\"%1 > %2\" is in no menu").arg(path, element));
                    complete = false;
                    break;
                }
                const qsizetype words = item.count(QLatin1Char(' ')) + 1;
                static const QRegularExpression word(QStringLiteral("\\S+"));
                QRegularExpressionMatchIterator w = word.globalMatch(element);
                for (qsizetype i = 0; i < words && w.hasNext(); ++i) {
                    at = elementStart + w.next().capturedEnd();
                }
                element = item;
                more = QRegularExpressionMatch();
            }
            path += QStringLiteral(" > ") + normalised(element);
            if (!more.hasMatch()) {
                break;
            }
            at += more.capturedLength();
        }
        if (!complete) {
            continue;
        }
        const QStringList keys = keysAround(text, begin - (quotedPath ? 1 : 0), at);
        problems.append(keyProblems(path, keys, windowsNamed(sentenceAt(text, begin))));
    }
    problems.removeDuplicates();
    if (!problems.isEmpty()) {
        QFAIL(qPrintable(problems.join(QStringLiteral("\n"))));
    }
}

void TestHelpMenuPaths::captionsWithKeys_data()
{
    addReadings();
}

// An item named alone with its keys, "Attach a File as an Alias" (Ctrl+Shift+T),
// is an item of the windows the sentence speaks of, with those keys.
void TestHelpMenuPaths::captionsWithKeys()
{
    QFETCH(QString, text);
    static const QRegularExpression named(QStringLiteral("\"([^\"<>\\n]+)\"\\s*\\((?:%1)").arg(s_key));
    QStringList problems;
    for (QRegularExpressionMatchIterator it = named.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch found = it.next();
        const QString caption = normalised(found.captured(1));
        if (caption.contains(QLatin1Char('>'))) {
            continue;
        }
        const QStringList keys = keysAround(text, found.capturedStart(), found.capturedEnd(1) + 1);
        const QList<Window> windows = windowsNamed(sentenceAt(text, found.capturedStart()));
        QStringList paths;
        for (const Window window : windows) {
            for (auto item = m_paths.value(window).cbegin(); item != m_paths.value(window).cend(); ++item) {
                if (item.key().endsWith(QStringLiteral(" > ") + caption)) {
                    paths.append(item.key());
                }
            }
        }
        paths.removeDuplicates();
        if (paths.isEmpty()) {
            problems.append(QStringLiteral("\"%1\" is no item of the %2")
                                .arg(caption, windows.size() == 1 ? windowName(windows.first()) : "menus"));
        }
        for (const QString& path : std::as_const(paths)) {
            problems.append(keyProblems(path, keys, windows));
        }
    }
    problems.removeDuplicates();
    if (!problems.isEmpty()) {
        QFAIL(qPrintable(problems.join(QStringLiteral("\n"))));
    }
}

void TestHelpMenuPaths::preferencesNamed_data()
{
    addReadings();
}

// A page of the preferences named ("Startup" page, the Themes page, the
// General preferences) is a page of the preferences window; a caption quoted
// in a sentence about the preferences is one of its controls or a menu item.
void TestHelpMenuPaths::preferencesNamed()
{
    QFETCH(QString, text);
    static const QRegularExpression quotedPage(QStringLiteral("\"([^\"\\n]+)\"\\s+page\\b"));
    static const QRegularExpression plainPage(
        QStringLiteral("\\b((?:[A-Z][\\w-]*\\s)+)(?:page of the preferences|preferences\\b|page\\b)"));
    static const QRegularExpression quoted(QStringLiteral("\"([^\"\\n]+)\""));
    QStringList problems;
    for (QRegularExpressionMatchIterator it = quotedPage.globalMatch(text); it.hasNext();) {
        const QString page = it.next().captured(1);
        if (!m_prefsPages.contains(page)) {
            problems.append(QStringLiteral("no preferences page is called \"%1\"").arg(page));
        }
    }
    for (QRegularExpressionMatchIterator it = plainPage.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch found = it.next();
        if (!sentenceAt(text, found.capturedStart()).contains(QStringLiteral("preferences"))) {
            continue;
        }
        // "Its Themes page": the words that end the run name the page.
        QStringList words = found.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        static const QStringList articles { "The", "Its", "Their", "Your", "A", "This", "Each", "Every" };
        if (std::all_of(words.cbegin(), words.cend(), [](const QString& w) { return articles.contains(w); })) {
            continue;
        }
        bool known = false;
        while (!words.isEmpty() && !known) {
            known = m_prefsPages.contains(words.join(QLatin1Char(' ')));
            words.removeFirst();
        }
        if (!known) {
            problems.append(QStringLiteral("no preferences page is called \"%1\"").arg(found.captured(1).trimmed()));
        }
    }
    for (QRegularExpressionMatchIterator it = quoted.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch found = it.next();
        const QString sentence = sentenceAt(text, found.capturedStart());
        if (!sentence.contains(QStringLiteral("preferences"))) {
            continue;
        }
        const QString caption = normalised(found.captured(1));
        if (caption.contains(QLatin1Char('>')) || m_prefsPages.contains(caption) || caption.contains(QLatin1Char('<'))
            || !caption.at(0).isUpper() || s_headings.contains(caption)) {
            continue;
        }
        const bool control = std::any_of(m_prefsCaptions.cbegin(), m_prefsCaptions.cend(), [&](const QString& real) {
            return real.startsWith(caption);
        });
        bool item = false;
        for (const Window window : { Window::Main, Window::Note }) {
            for (auto path = m_paths.value(window).cbegin(); path != m_paths.value(window).cend() && !item; ++path) {
                item = path.key().endsWith(QStringLiteral(" > ") + caption);
            }
        }
        if (!control && !item) {
            problems.append(QStringLiteral("\"%1\" is no control of the preferences window and no menu item")
                                .arg(found.captured(1)));
        }
    }
    problems.removeDuplicates();
    if (!problems.isEmpty()) {
        QFAIL(qPrintable(problems.join(QStringLiteral("\n"))));
    }
}

void TestHelpMenuPaths::coloursNamed_data()
{
    addReadings();
}

// A colour named beside a flag or a search's hits is the colour every
// built-in theme paints them in.
void TestHelpMenuPaths::coloursNamed()
{
    QFETCH(QString, text);
    static const QRegularExpression colour(QStringLiteral("\\b(red|orange|yellow|green|blue|purple|grey|gray)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QList<WindowThemeObject>& themes = m_f->app().WindowThemes;
    QVERIFY(!themes.isEmpty());
    QStringList problems;
    for (QRegularExpressionMatchIterator it = colour.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch found = it.next();
        const QString near = text.mid(qMax<qsizetype>(0, found.capturedStart() - 25), found.capturedLength() + 50);
        const QString word = found.captured(1).toLower();
        for (const WindowThemeObject& theme : themes) {
            QColor shown;
            if (near.contains(QStringLiteral("flag"), Qt::CaseInsensitive)) {
                shown = theme.FlagColor;
            } else if (near.contains(QStringLiteral("hit"), Qt::CaseInsensitive)
                       || near.contains(QStringLiteral("search"), Qt::CaseInsensitive)) {
                shown = theme.SearchHiliteColor;
            } else {
                continue;
            }
            if (colourWord(shown) != word) {
                problems.append(QStringLiteral("\"%1\" says %2, theme \"%3\" shows %4")
                                    .arg(near.simplified(), word, theme.Name, colourWord(shown)));
            }
        }
    }
    problems.removeDuplicates();
    if (!problems.isEmpty()) {
        QFAIL(qPrintable(problems.join(QStringLiteral("\n"))));
    }
}

// The key the help says removes an attachment removes one from a note
// window's list.
void TestHelpMenuPaths::removalKeyNamed()
{
    const auto page = std::find_if(m_readings.cbegin(), m_readings.cend(), [](const Reading& reading) {
        return reading.name == QLatin1String("Deleting or Removing an Attachment");
    });
    QVERIFY(page != m_readings.cend());
    static const QRegularExpression press(QStringLiteral("\\bpress (\\w+)"));
    const QString written = press.match(page->text).captured(1);
    const QKeySequence key(written, QKeySequence::PortableText);
    QVERIFY2(key.count() == 1, qPrintable(written));

    NoteWindow* window = m_f->editActive(QStringLiteral("Alpha"));
    QVERIFY(window);
    const QString file = m_f->outside.filePath(QStringLiteral("Linked.txt"));
    TestFiles::write(file, "the user's bytes");
    // A link leaves without a question.
    window->AttachFile(file, true, false);
    window->ShowAttachments(true);
    AttachmentListView* list = window->controls().AttListBox;
    QCOMPARE(list->attachments()->rowCount(), 1);
    list->setFocus();
    list->selectionModel()->select(list->model()->index(0, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(list, key[0].key(), key[0].keyboardModifiers());
    QVERIFY2(list->attachments()->rowCount() == 0, qPrintable(QStringLiteral("%1 removed nothing").arg(written)));
    QVERIFY(QFileInfo::exists(file));
    QVERIFY(dropNoteWindows());
}

void TestHelpMenuPaths::emphasisedNamesAreControls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    for (const Reading& reading : std::as_const(m_readings)) {
        if (!reading.emphasised.isEmpty()) {
            QTest::newRow(qPrintable(reading.name)) << reading.text << reading.emphasised;
        }
    }
}

// A name a page sets in bold blue quotes, "Copy contact info", is what a
// control of a window it speaks of reads: a button (or the tip of one that
// shows a picture), a box, an item of a pop-up or a menu, a question's
// button, in one of the windows the page speaks of. Menu paths are the menu
// tests' own.
void TestHelpMenuPaths::emphasisedNamesAreControls()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    const QList<Window> windows = windowsOfPage(text);
    QStringList where;
    for (const Window window : windows) {
        where.append(windowName(window));
    }
    QStringList problems;
    for (const QString& name : std::as_const(names)) {
        const QString caption = normalised(name);
        if (caption.contains(QStringLiteral(" > "))) {
            continue;
        }
        const bool shown = std::any_of(windows.cbegin(), windows.cend(), [this, &caption](Window window) {
            return m_controls.value(window).contains(caption);
        });
        if (!shown) {
            problems.append(QStringLiteral("\"%1\" is no control of the %2").arg(name, where.join(" or ")));
        }
    }
    if (!problems.isEmpty()) {
        QFAIL(qPrintable(problems.join(QStringLiteral("\n"))));
    }
}

QTEST_MAIN(TestHelpMenuPaths)
#include "tst_helpmenupaths.moc"
