/*
 * Ties two check boxes to two search settings and stores each toggle at once. The constructor
 * connects the handlers first and then loads the stored values with signals blocked, so opening
 * the page writes nothing. The reset button touches only the boxes and relies on their toggled
 * signals to reach the settings.
 */
#include "gui/prefswin/PrefsSearchingPage.h"

#include "core/app/AppSettings.h"
#include "gui/prefswin/PrefsControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

using namespace PrefsControls;

PrefsSearchingPage::PrefsSearchingPage(QWidget* page, AppSettings& settings)
    : QObject(page)
    , m_settings(settings)
{
    m_searchAll = checkBox(page, "AlwaysSearchAll", tr("When searching always search all statuses"), 20, 41, 310);
    m_selectedFirst = checkBox(page, "SearchSelected", tr("Search selected category and title first"), 20, 96, 303);
    // A height of 37 is over the limit of 22 in label, so the text wraps within its 523 pixels.
    label(page,
          "StaticText22",
          tr("With this turned on Quillmar will first search in the category and title you have selected for the "
             "search text. If it doesn't find anything, Quillmar will search all the other notes."),
          22,
          122,
          523,
          37,
          false,
          11);
    marker(page, "SearchingBottom", QStringLiteral("SearchingBottom"), 4, 206, 596);
    label(page,
          "StaticText35",
          tr("If this is unchecked Quillmar will only search the status you're in."),
          22,
          67,
          523,
          37,
          false,
          11);
    QPushButton* defaults = button(page, "PushButton3", tr("Set Defaults"), 236, 171, 119);

    connect(m_searchAll, &QCheckBox::toggled, this, &PrefsSearchingPage::AlwaysSearchAll_Action);
    connect(m_selectedFirst, &QCheckBox::toggled, this, &PrefsSearchingPage::SearchSelected_Action);
    connect(defaults, &QPushButton::clicked, this, &PrefsSearchingPage::PushButton3_Action);

    // The blockers last until the constructor ends; without them, loading a value would run its
    // handler and write the value back.
    const QSignalBlocker searchAll(m_searchAll);
    const QSignalBlocker selectedFirst(m_selectedFirst);
    m_searchAll->setChecked(m_settings.DefaultAlwaysSearchAllStatuses);
    m_selectedFirst->setChecked(m_settings.DefaultSearchCatAndTitle);
}

void PrefsSearchingPage::AlwaysSearchAll_Action(bool checked)
{
    // toggled comes from clicks and from setChecked alike, so this also stores what
    // PushButton3_Action sets.
    m_settings.DefaultAlwaysSearchAllStatuses = checked;
}

void PrefsSearchingPage::SearchSelected_Action(bool checked)
{
    m_settings.DefaultSearchCatAndTitle = checked;
}

void PrefsSearchingPage::PushButton3_Action()
{
    // setChecked raises toggled only on a real change, so a box already in its default state
    // leaves its setting untouched.
    m_searchAll->setChecked(true);
    m_selectedFirst->setChecked(false);
}
