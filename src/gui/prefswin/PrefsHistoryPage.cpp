/*
 * Edits the sort order and the length of the history, writing each change into the settings as
 * soon as a control reports it. The constructor connects the handlers before it loads the stored
 * values, so the maximum is loaded with signals blocked, while the sort row is selected with them
 * on. The reset button sets the controls and then the settings too.
 */
#include "gui/prefswin/PrefsHistoryPage.h"

#include "core/app/AppSettings.h"
#include "gui/prefswin/PrefsControls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

using namespace PrefsControls;

namespace {

// Rows of the sort pop-up, in order.
enum SortRow
{
    // The values are row indexes, so they must follow the order of the rows given to
    // addRowsSilently.
    Chronologically = 0,
    Alphabetically = 1,
};

// Must fit the two places of the field.
const int s_defaultMax = 25;

} // namespace

PrefsHistoryPage::PrefsHistoryPage(QWidget* page, AppSettings& settings)
    : QObject(page)
    , m_settings(settings)
{
    m_max = digitField(page, "DefaultHistoryMax", 2, 346, 96, 43);
    m_max->setText(QString::number(s_defaultMax));
    m_max->setAccessibleName(tr("Maximum number of items in the history menu"));
    label(page, "StaticText2", tr("Maximum number of items in the history menu:"), 32, 97, 318, 20);
    m_sort = popUp(page, "DefaultHistoryMenuSort", 176, 64, 240);
    label(page, "StaticText1", tr("Sort history menu by:"), 32, 65, 143, 20);
    label(page, "StaticText3", tr("History Menu Settings"), 20, 39, 193, 20, true);
    marker(page, "HistoryBottom", QStringLiteral("HistoryBottom"), 4, 166, 596);
    QPushButton* defaults = button(page, "PushButton5", tr("Set Defaults"), 237, 133, 119);
    QWidget::setTabOrder(m_max, m_sort);
    QWidget::setTabOrder(m_sort, defaults);

    connect(m_max, &QLineEdit::textChanged, this, &PrefsHistoryPage::DefaultHistoryMax_TextChange);
    connect(m_sort, &QComboBox::currentIndexChanged, this, &PrefsHistoryPage::DefaultHistoryMenuSort_Change);
    connect(defaults, &QPushButton::clicked, this, &PrefsHistoryPage::PushButton5_Action);

    {
        // 0 is an unset maximum, shown as the default.
        const QSignalBlocker max(m_max);
        const int stored = m_settings.DefaultHistoryMax;
        // A stored 150 shows as 99, but the settings keep 150 until the field is edited, because
        // the signal is blocked here.
        m_max->setText(stored == 0 ? QString::number(s_defaultMax) : fittedDigits(stored, 2));
    }
    addRowsSilently(m_sort, { tr("Reverse Chronologically"), tr("Alphabetically") });
    // Selecting raises the change: any code but "a" is stored as "c".
    const bool alphabetically = m_settings.DefaultHistoryMenuSort.compare(QLatin1String("a"), Qt::CaseInsensitive) == 0;
    // addRowsSilently left no row current, so selecting even row 0 is a change and runs the
    // handler.
    m_sort->setCurrentIndex(alphabetically ? Alphabetically : Chronologically);
}

void PrefsHistoryPage::DefaultHistoryMax_TextChange()
{
    // Runs at each keystroke: typing 4 and then 0 stores 4 and then 40. A field left empty stores
    // 0, which shows as 25 when the page is next built.
    m_settings.DefaultHistoryMax = digitsValue(m_max);
}

void PrefsHistoryPage::DefaultHistoryMenuSort_Change(int row)
{
    m_settings.DefaultHistoryMenuSort = row == Alphabetically ? QStringLiteral("a") : QStringLiteral("c");
}

void PrefsHistoryPage::PushButton5_Action()
{
    m_sort->setCurrentIndex(Chronologically);
    m_max->setText(QString::number(s_defaultMax));
    // Stored outright too: a control that showed its default already (a
    // stored 0 shown as 25, an "a" the History menu chose meanwhile) raises no change.
    m_settings.DefaultHistoryMenuSort = QStringLiteral("c");
    m_settings.DefaultHistoryMax = s_defaultMax;
}
