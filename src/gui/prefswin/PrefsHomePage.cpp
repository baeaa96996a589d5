/*
 * Lays out icon buttons with captions from a local table and turns a click into pageChosen with
 * the target of that table row. It does not switch pages itself; that is left to whoever is
 * connected to the signal. The widgets are children of the page, and no pointers to them are kept,
 * so a further button needs only a further table row.
 */
#include "gui/prefswin/PrefsHomePage.h"

#include "gui/prefswin/PrefsControls.h"
#include "gui/ui/resources/InterfacePictures.h"

#include <QLabel>
#include <QToolButton>

using PrefsControls::label;

PrefsHomePage::PrefsHomePage(QWidget* page)
    : QObject(page)
    , m_page(page)
{
    struct Entry
    {
        const char* button;
        const char* picture;
        int buttonLeft, buttonTop;
        PrefsPages::Page target;
        // The caption label's object name; the words shown are in text.
        const char* caption;
        // The table marks these words with QT_TR_NOOP, which leaves them plain literals for the
        // translation tools to collect; tr in the loop looks up the translation.
        const char* text;
        // The caption's rectangle in window coordinates; left and width serve only to find its
        // centre.
        int left, top, width, height;
    };
    // Two rows; the screen order is not the page order.
    // clang-format off
    const Entry entries[] = {
        { "BevelButton6",  "Prefs_btn_startup", 56,  53,  PrefsPages::Startup,        "StaticText36", QT_TR_NOOP("Startup"),         47, 122, 82, 20 },
        { "BevelButton12", "Prefs_btn_search",  196, 53,  PrefsPages::Searching,      "StaticText21", QT_TR_NOOP("Searching"),       178, 121, 100, 20 },
        { "BevelButton9",  "Prefs_btn_folders", 323, 53,  PrefsPages::DefaultFolders, "StaticText39", QT_TR_NOOP("Default Folders"), 308, 122, 94, 20 },
        { "BevelButton4",  "Prefs_btn_history", 455, 53,  PrefsPages::History,        "StaticText38", QT_TR_NOOP("History"),         439, 126, 97, 15 },
        { "BevelButton5",  "Prefs_btn_window",  56,  158, PrefsPages::WindowDefaults, "StaticText37", QT_TR_NOOP("Window Defaults"), 40, 227, 97, 18 },
        { "BevelButton7",  "Prefs_btn_theme",   196, 158, PrefsPages::Themes,         "StaticText41", QT_TR_NOOP("Themes"),          178, 226, 97, 18 },
        { "BevelButton8",  "Prefs_btn_todos",   323, 158, PrefsPages::ToDos,          "StaticText40", QT_TR_NOOP("To-Dos"),          307, 226, 94, 20 },
    };
    // clang-format on
    for (const Entry& e : entries) {
        // The icon alone says nothing to a screen reader: the button takes its caption's words.
        addButton(e.button, e.picture, e.buttonLeft, e.buttonTop, e.target, tr(e.text));
        // Centred under its button, and wide enough for the desktop's fonts.
        const int centre = e.left + e.width / 2;
        // For "Startup" the centre is 47 + 82 / 2 = 88, so the caption runs from 23 to 153. Its
        // button, 65 wide from 56, has its middle at 88 too.
        QLabel* caption = label(page, e.caption, tr(e.text), centre - 65, e.top, 130, e.height, true, 10);
        // Must follow the call to label, which aligns text to the left.
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        caption->setWordWrap(false);
    }
    PrefsControls::marker(page, "HomeBottom", QStringLiteral("HomeBottom"), 1, 260, 596);
}

void PrefsHomePage::addButton(
    const char* name, const char* picture, int left, int top, PrefsPages::Page page, const QString& caption)
{
    auto* button = new QToolButton(m_page);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(InterfacePictures::picture(QLatin1String(picture))));
    button->setIconSize(QSize(56, 56));
    button->setAccessibleName(caption);
    button->setToolTip(caption);
    button->setAutoRaise(true);
    // Keeps the buttons out of the tab order, and a click does not take the focus from another
    // control.
    button->setFocusPolicy(Qt::NoFocus);
    PrefsControls::place(button, left, top, 65, 65);
    // The target is captured by value because the lambda runs long after this call has returned.
    // With this as context, the connection ends when the page object is destroyed.
    connect(button, &QToolButton::clicked, this, [this, page] { Q_EMIT pageChosen(page); });
}
