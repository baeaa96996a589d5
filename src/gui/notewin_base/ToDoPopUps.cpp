#include "gui/notewin_base/ToDoPopUps.h"

#include "core/app/AppSettings.h"
#include "core/todos/ToDoPriority.h"
#include "core/todos/CalendarExchange.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QWidgetAction>

#include <algorithm>
#include <array>

namespace {

// The words a note's record holds, by level; the menu shows them translated.
constexpr std::array<const char*, 4> kPriorityWords { "None", "Low", "Medium", "High" };

// A calendar item's data is its name; the "None" item's is this number, so
// that a calendar named "None" stays a calendar.
constexpr int kNoCalendar = -1;

QPoint overLabel(const QLabel& label)
{
    return label.mapToGlobal(QPoint(0, 0));
}

// The widest a notice's lines run: a long sentence is wrapped, so the menu
// keeps the width of its calendars instead of growing across the screen.
constexpr int kNoticeWidth = 260;

// A notice in the menu, wrapped over as many lines as it needs; it is text to
// read, never a choice. The item holds the whole sentence as its text.
QWidgetAction* noticeItem(QMenu& menu, const QString& notice)
{
    auto* item = new QWidgetAction(&menu);
    item->setObjectName(QStringLiteral("CalendarNotice"));
    item->setText(notice);
    item->setEnabled(false);
    auto* text = new QLabel(notice);
    text->setObjectName(QStringLiteral("CalendarNoticeText"));
    text->setWordWrap(true);
    text->setEnabled(false);
    text->setContentsMargins(8, 2, 8, 2);
    text->setFont(menu.font());
    text->setFixedWidth(kNoticeWidth);
    text->setFixedHeight(text->heightForWidth(kNoticeWidth));
    item->setDefaultWidget(text);
    return item;
}

} // namespace

ToDoPopUps::ToDoPopUps(std::function<CalendarExchange&()> exchange, const AppSettings& settings, QObject* parent)
    : QObject(parent)
    , m_exchange(std::move(exchange))
    , m_settings(settings)
{
    setObjectName(QStringLiteral("ToDoPopUps"));
}

ToDoPopUps::ToDoPopUps(CalendarExchange& exchange, const AppSettings& settings, QObject* parent)
    : ToDoPopUps([&exchange]() -> CalendarExchange& { return exchange; }, settings, parent)
{
}

ToDoPopUps::~ToDoPopUps() = default;

int ToDoPopUps::priorityLevel(const QString& labelText)
{
    return ToDoPriority::rankOf(labelText);
}

ToDoPopUps::PriorityChoice ToDoPopUps::priorityOf(int level)
{
    const QString word = QString::fromLatin1(kPriorityWords.at(std::clamp(level, 0, 3)));
    return { word, ToDoPriority::bulletsOf(word) };
}

QMenu* ToDoPopUps::BuildCMForPriority(QMenu* base, int level)
{
    QMenu* menu = base ? base : new QMenu;
    const std::array<QString, 4> captions { tr("None"), tr("Low"), tr("Medium"), tr("High") };
    for (int i = 0; i < int(captions.size()); ++i) {
        QAction* action = menu->addAction(captions.at(i));
        action->setData(i);
        action->setCheckable(true);
        action->setChecked(i == level);
    }
    return menu;
}

QMenu* ToDoPopUps::BuildCMForCalNames(QMenu* base, const QString& checkedName)
{
    QMenu* menu = base ? base : new QMenu;
    QAction* none = menu->addAction(tr("None"));
    none->setData(kNoCalendar);
    none->setCheckable(true);
    none->setChecked(checkedName.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0);
    menu->addSeparator();
    for (const QString& name : calendarNames()) {
        QAction* action = menu->addAction(name);
        action->setData(name);
        action->setCheckable(true);
        action->setChecked(!checkedName.isEmpty() && name.compare(checkedName, Qt::CaseInsensitive) == 0);
    }
    return menu;
}

std::optional<ToDoPopUps::PriorityChoice> ToDoPopUps::ToDoPriorityBtnMouseDown(QLabel* label)
{
    if (!label) {
        return std::nullopt;
    }
    return priorityAt(overLabel(*label), priorityLevel(label->text()));
}

std::optional<ToDoPopUps::PriorityChoice> ToDoPopUps::priorityAt(const QPoint& globalAt, int level)
{
    QMenu menu;
    menu.setObjectName(QStringLiteral("PriorityMenu"));
    BuildCMForPriority(&menu, level);
    const QAction* chosen = exec(menu, globalAt);
    if (!chosen) {
        return std::nullopt;
    }
    return priorityOf(chosen->data().toInt());
}

std::optional<ToDoPopUps::CalendarChoice>
ToDoPopUps::ToDoCalNameMouseDown(QLabel* label, const QString& caution, const QString& shownName)
{
    if (!label) {
        return std::nullopt;
    }
    QMenu menu;
    menu.setObjectName(QStringLiteral("CalendarMenu"));
    BuildCMForCalNames(&menu, shownName.isEmpty() ? label->text() : shownName);
    QStringList notices;
    for (const QString& notice : { m_namesError, caution }) {
        if (!notice.isEmpty()) {
            notices.append(notice);
        }
    }
    if (!notices.isEmpty()) {
        menu.addSeparator();
    }
    for (const QString& notice : notices) {
        menu.addAction(noticeItem(menu, notice));
    }
    const QAction* chosen = exec(menu, overLabel(*label));
    if (!chosen) {
        return std::nullopt;
    }
    const QVariant data = chosen->data();
    if (data.typeId() != QMetaType::QString) {
        return CalendarChoice {};
    }
    return CalendarChoice { false, data.toString() };
}

QStringList ToDoPopUps::calendarNames()
{
    const QString key = cacheKey();
    if (m_namesKey.isNull() || m_namesKey != key) {
        QString error;
        QStringList names = m_exchange().GetSyncCalNames(m_settings.DefaultToDoAppName, &error);
        m_namesError = error;
        if (!error.isEmpty()) {
            // Nothing is known: show no calendars now and ask again next time.
            forgetCalendarNames();
            return {};
        }
        m_names = names;
        m_namesKey = key;
    }
    return m_names;
}

void ToDoPopUps::forgetCalendarNames()
{
    m_names.clear();
    m_namesKey = QString();
}

QAction* ToDoPopUps::exec(QMenu& menu, const QPoint& globalAt)
{
    return menuExec ? menuExec(menu, globalAt) : menu.exec(globalAt);
}

QString ToDoPopUps::cacheKey() const
{
    // Never null, so that a read is told from none.
    return QStringLiteral("%1|%2").arg(m_settings.DefaultCalendarsPath, m_settings.DefaultToDoAppName);
}
