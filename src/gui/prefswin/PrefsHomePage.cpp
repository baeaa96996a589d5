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
    // Two rows; the screen order is not the page order.
    addButton("BevelButton6", "Prefs_btn_startup", 56, 53, PrefsPages::Startup);
    addButton("BevelButton12", "Prefs_btn_search", 196, 53, PrefsPages::Searching);
    addButton("BevelButton9", "Prefs_btn_folders", 323, 53, PrefsPages::DefaultFolders);
    addButton("BevelButton4", "Prefs_btn_history", 455, 53, PrefsPages::History);
    addButton("BevelButton5", "Prefs_btn_window", 56, 158, PrefsPages::WindowDefaults);
    addButton("BevelButton7", "Prefs_btn_theme", 196, 158, PrefsPages::Themes);
    addButton("BevelButton8", "Prefs_btn_todos", 323, 158, PrefsPages::ToDos);

    struct Caption
    {
        const char* name;
        const char* text;
        int left, top, width, height;
    };
    // clang-format off
    const Caption captions[] = {
        { "StaticText36", QT_TR_NOOP("Startup"),         47, 122, 82, 20 },
        { "StaticText21", QT_TR_NOOP("Searching"),       178, 121, 100, 20 },
        { "StaticText39", QT_TR_NOOP("Default Folders"), 308, 122, 94, 20 },
        { "StaticText38", QT_TR_NOOP("History"),         439, 126, 97, 15 },
        { "StaticText37", QT_TR_NOOP("Window Defaults"), 40, 227, 97, 18 },
        { "StaticText41", QT_TR_NOOP("Themes"),          178, 226, 97, 18 },
        { "StaticText40", QT_TR_NOOP("To-Dos"),          307, 226, 94, 20 },
    };
    // clang-format on
    for (const Caption& c : captions) {
        // Centred under its button, and wide enough for the desktop's fonts.
        const int centre = c.left + c.width / 2;
        QLabel* caption = label(page, c.name, tr(c.text), centre - 65, c.top, 130, c.height, true, 10);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        caption->setWordWrap(false);
    }
    PrefsControls::marker(page, "HomeBottom", QStringLiteral("HomeBottom"), 1, 260, 596);
}

void PrefsHomePage::addButton(const char* name, const char* picture, int left, int top, PrefsPages::Page page)
{
    auto* button = new QToolButton(m_page);
    button->setObjectName(QLatin1String(name));
    button->setIcon(QIcon(InterfacePictures::picture(QLatin1String(picture))));
    button->setIconSize(QSize(56, 56));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    PrefsControls::place(button, left, top, 65, 65);
    connect(button, &QToolButton::clicked, this, [this, page] { Q_EMIT pageChosen(page); });
}
