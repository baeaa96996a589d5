/*
 * Offers the to-do display choice and the hover text option, and stores each change in AppSettings
 * at once. The constructor connects the handlers before it loads the values. The pop-up's opening
 * selection is therefore written back through its handler, while the check box is loaded with its
 * signals blocked.
 */
#include "gui/prefswin/PrefsToDosPage.h"

#include "core/app/AppSettings.h"
#include "gui/prefswin/PrefsControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

using namespace PrefsControls;

PrefsToDosPage::PrefsToDosPage(QWidget* page, AppSettings& settings)
    : QObject(page)
    , m_settings(settings)
{
    m_show = popUp(page, "DefaultToDoShow", 84, 64, 256);
    label(page, "StaticText33", tr("Show"), 37, 65, 45, 20);
    label(page, "StaticText34", tr("To-Do Display Settings"), 20, 40, 169, 20, true);
    marker(page, "ToDoSettingsBottom", QStringLiteral("ToDoSettingsBottom"), 4, 170, 596);
    m_helpTag = checkBox(
        page, "CheckBox1", tr("Show to-do text when hovering over the row in the Main Window"), 37, 104, 526);
    label(page,
          "StaticText23",
          tr("This change will appear the next time the to-do list is refreshed in the Main Window.  Remember, the "
             "to-do text will always appear when you right-click on a to-do."),
          39,
          129,
          523,
          37,
          false,
          11);
    QWidget::setTabOrder(m_show, m_helpTag);

    connect(m_show, &QComboBox::currentIndexChanged, this, &PrefsToDosPage::DefaultToDoShow_Change);
    connect(m_helpTag, &QCheckBox::toggled, this, &PrefsToDosPage::CheckBox1_Action);

    // The rows are stored as they read; the to-do lists compare the first two.
    addRowsSilently(m_show,
                    { QStringLiteral("Show All To-Dos"),
                      QStringLiteral("Hide All Completed To-Dos"),
                      QStringLiteral("Hide Completed To-Dos with Due Dates after Today"),
                      QStringLiteral("Hide Completed To-Dos with Due Dates after 5 Days"),
                      QStringLiteral("Hide Completed To-Dos with Due Dates after 7 Days"),
                      QStringLiteral("Hide Completed To-Dos with Due Dates after 10 Days") });
    // Selecting raises the change: a text no row has is stored as the first row's.
    const int row = m_show->findText(m_settings.DefaultToDoShow, Qt::MatchFixedString);
    // MatchFixedString ignores letter case, so a stored "show all to-dos" finds row 0 and is then
    // stored in that row's spelling.
    m_show->setCurrentIndex(row < 0 ? 0 : row);
    // Keeps setChecked from running CheckBox1_Action, so showing the option does not store it.
    const QSignalBlocker helpTag(m_helpTag);
    m_helpTag->setChecked(m_settings.DefaultShowCellHelpTag);
}

void PrefsToDosPage::DefaultToDoShow_Change(int row)
{
    // -1 means no row is selected; the stored choice is kept.
    if (row >= 0) {
        // The setting holds the row's text, not its index. That is why the rows are not passed
        // through tr(): a reworded or translated row would no longer match what was stored.
        m_settings.DefaultToDoShow = m_show->itemText(row);
    }
}

void PrefsToDosPage::CheckBox1_Action(bool checked)
{
    m_settings.DefaultShowCellHelpTag = checked;
}
