/*
 * Lays out a fixed-size to-do form by hand, keeps the values behind its controls, and gathers them
 * into an entry on Save. The constructor builds the controls first and then lets Event_Open()
 * place the buttons and set the height for the calendar row. Labels serve as pop-up buttons: an
 * event filter turns left presses on them into calls to the handlers. What a label shows and what
 * is stored can differ, so the handlers keep the priority, calendar and completion moment in
 * members, which BevelButton1_Action() reads.
 */
#include "gui/mainwin/ExpressToDoWindow.h"

#include "core/todos/ToDoObject.h"
#include "gui/notewin_base/ToDoPopUps.h"
#include "gui/ui/controls/CalendarSheet.h"
#include "gui/ui/controls/DateEditField.h"
#include "gui/ui/resources/InterfacePictures.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// One row of the caption table. The text is stored untranslated and goes through tr() when the
// label is made, so the context marked in the table must remain the class name.
struct Caption
{
    const char* name;
    QRect place;
    const char* text;
    int size;
    bool bold;
    QColor colour;
};

// The captions, each white twin one pixel below its dark one so that the
// caption looks engraved; the twins come first so the dark text is on top.
// clang-format off
const Caption s_captions[] = {
    { "ToDoCompletedLabel1", { 8, 113, 67, 20 }, QT_TRANSLATE_NOOP("ExpressToDoWindow", "Completed"), 11, true, Qt::white },
    { "ToDoCompletedLabel",  { 8, 112, 67, 20 }, QT_TRANSLATE_NOOP("ExpressToDoWindow", "Completed"), 11, true, QColor(0x19, 0x19, 0x19) },
    { "ToDoPriorityLabel1",  { 8, 133, 67, 20 }, QT_TRANSLATE_NOOP("ExpressToDoWindow", "Priority"),  11, true, Qt::white },
    { "ToDoPriorityLabel",   { 8, 132, 67, 20 }, QT_TRANSLATE_NOOP("ExpressToDoWindow", "Priority"),  11, true, QColor(0x19, 0x19, 0x19) },
    { "ToDoDueDateLabel1",   { 8, 155, 67, 20 }, QT_TRANSLATE_NOOP("ExpressToDoWindow", "Due Date"),  11, true, Qt::white },
    { "ToDoDueDateLabel",    { 8, 154, 67, 20 }, QT_TRANSLATE_NOOP("ExpressToDoWindow", "Due Date"),  11, true, QColor(0x19, 0x19, 0x19) },
    { "ToDoCalNameLabel1",   { 8, 178, 67, 20 }, QT_TRANSLATE_NOOP("ExpressToDoWindow", "Calendar"),  11, true, Qt::white },
    { "ToDoCalNameLabel",    { 8, 177, 67, 20 }, QT_TRANSLATE_NOOP("ExpressToDoWindow", "Calendar"),  11, true, Qt::black },
};
// clang-format on

constexpr int kButtonHeight = 18;

// Sizes are in pixels because the controls sit at fixed pixel positions; a point size would grow
// with the screen's resolution and could overrun them.
QFont sized(QFont font, int size, bool bold)
{
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

// Makes a caption at a fixed place. The parent owns it, and labels made later lie above earlier
// ones, which the engraved pairs depend on.
QLabel* label(
    QWidget* parent, const char* name, const QRect& place, const QString& text, const QFont& font, const QColor& colour)
{
    auto* made = new QLabel(text, parent);
    made->setObjectName(QString::fromLatin1(name));
    made->setGeometry(place);
    made->setFont(font);
    made->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = made->palette();
    palette.setColor(QPalette::WindowText, colour);
    made->setPalette(palette);
    return made;
}

// A clickable picture of the two small arrows; it takes no focus.
QLabel* arrows(QWidget* parent, const char* name, const QRect& place)
{
    auto* made = new QLabel(parent);
    made->setObjectName(QString::fromLatin1(name));
    made->setGeometry(place);
    made->setPixmap(InterfacePictures::picture(QStringLiteral("dropdownarrows")));
    made->setScaledContents(true);
    made->setFocusPolicy(Qt::NoFocus);
    return made;
}

QPushButton* button(QWidget* parent, const char* name, const QRect& place, const QString& text, const QFont& font)
{
    auto* made = new QPushButton(text, parent);
    made->setObjectName(QString::fromLatin1(name));
    made->setGeometry(place);
    made->setFont(font);
    // Neither is the default button: Return presses none.
    made->setAutoDefault(false);
    made->setDefault(false);
    return made;
}

} // namespace

// The pop-ups are kept by reference and must outlive the window. Without a clock, now() falls back
// to the system time.
ExpressToDoWindow::ExpressToDoWindow(ToDoPopUps& popUps, bool calendars, QWidget* parent, DateTimeControl::Clock clock)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_popUps(popUps)
    , m_clock(std::move(clock))
{
    setObjectName(QStringLiteral("ExpressToDoWindow"));
    setWindowTitle(tr("To-Do"));
    setModal(true);
    setMinimumSize(64, 64);
    resize(kWidth, 188);
    buildControls();
    // Needs the controls to exist, since it moves and hides them. It also replaces the provisional
    // size and title set above.
    Event_Open(calendars);
    m_text->setFocus();
}

ExpressToDoWindow::~ExpressToDoWindow() = default;

QString ExpressToDoWindow::completedCaption(const QDate& day)
{
    // The month name follows the user's locale, while the order of day and year is fixed by the
    // format, whose leading space separates the two parts.
    const QLocale locale;
    return locale.monthName(day.month(), QLocale::ShortFormat) + day.toString(QStringLiteral(" d, yyyy"));
}

void ExpressToDoWindow::buildControls()
{
    const QFont base = font();
    const QFont headingFont = sized(base, 12, true);
    m_headingShadow = label(this, "StaticText3", { 8, 7, 273, 30 }, QStringLiteral("NoteName"), headingFont, Qt::white);
    m_heading = label(this, "StaticText2", { 8, 6, 273, 30 }, QStringLiteral("NoteName"), headingFont, Qt::black);
    for (QLabel* heading : { m_headingShadow, m_heading }) {
        heading->setWordWrap(true);
    }

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("ToDoString"));
    m_text->setGeometry(8, 42, 273, 65);
    m_text->setFont(sized(base, 12, false));
    // Tab moves on to the next control instead of putting a tab character into the to-do.
    m_text->setTabChangesFocus(true);
    m_text->setAccessibleName(tr("To-Do"));
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    for (const Caption& caption : s_captions) {
        QLabel* made = label(this,
                             caption.name,
                             caption.place,
                             tr(caption.text),
                             sized(base, caption.size, caption.bold),
                             caption.colour);
        // Picks out the calendar row by its position: its captions start at 177 and 178, while the
        // due date's, the nearest above, start at 154 and 155. Moving rows in the table means
        // adjusting this limit too.
        if (caption.place.top() >= 177) {
            m_calendarControls.append(made);
        }
    }

    const QFont small = sized(base, 11, false);
    m_status = new QCheckBox(this);
    m_status->setObjectName(QStringLiteral("ToDoStatus"));
    m_status->setGeometry(75, 111, 100, 20);
    m_status->setFont(small);
    // Its caption is the day it was done: the box is named for what it sets.
    m_status->setAccessibleName(tr("Completed"));
    // Connected before fill() can run, so ticking the box from there also sets the caption and the
    // completion moment.
    connect(m_status, &QCheckBox::toggled, this, &ExpressToDoWindow::ToDoStatus_Action);

    m_priority = label(this, "ToDoPriority", { 78, 133, 67, 20 }, tr("Priority"), small, QColor(0x19, 0x19, 0x19));
    m_priorityArrow = arrows(this, "ToDoPriorityBtn", { 187, 138, 5, 11 });

    m_due = new DateEditField(this);
    m_due->setObjectName(QStringLiteral("ToDoDueDate"));
    m_due->setGeometry(74, 152, 90, 40);
    // No due date until one is filled or picked: the placeholder shows.
    m_due->SetFieldFromString(QString());
    m_due->DateField()->setAccessibleName(tr("Due Date"));
    m_dueArrow = arrows(this, "ToDoDueDateCalendarBtn", { 187, 157, 5, 11 });

    m_calName = label(this, "ToDoCalName", { 78, 177, 80, 20 }, tr("None"), small, Qt::black);
    m_calArrow = arrows(this, "ToDoCalNameBtn", { 187, 182, 5, 11 });
    m_calendarControls.append({ m_calName, m_calArrow });

    // Plain labels have no clicked signal, so their mouse presses are caught in eventFilter(). A
    // new clickable label has to be added both here and there.
    for (QWidget* clickable : { static_cast<QWidget*>(m_priority),
                                static_cast<QWidget*>(m_priorityArrow),
                                static_cast<QWidget*>(m_dueArrow),
                                static_cast<QWidget*>(m_calName),
                                static_cast<QWidget*>(m_calArrow) }) {
        clickable->setCursor(Qt::PointingHandCursor);
        clickable->installEventFilter(this);
    }

    m_cancel = button(this, "BevelButton2", { 221, 132, 60, kButtonHeight }, tr("Cancel"), small);
    m_save = button(this, "BevelButton1", { 221, 162, 60, kButtonHeight }, tr("Save"), small);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &ExpressToDoWindow::BevelButton1_Action);

    setTabOrder(m_due, m_status);
    setTabOrder(m_status, m_text);
    setTabOrder(m_text, m_save);
    setTabOrder(m_save, m_cancel);
}

void ExpressToDoWindow::Event_Open(bool calendars)
{
    for (QWidget* control : std::as_const(m_calendarControls)) {
        control->setVisible(calendars);
    }
    // With the calendar row Save is at 177, Cancel at 177 - 18 - 10 = 149, and the height is 177 +
    // 18 + 10 = 205. Without it they are 154, 126 and 182. The heights must agree with heightFor()
    // in the header.
    const int saveTop = calendars ? 177 : 154;
    m_save->move(m_save->x(), saveTop);
    m_cancel->move(m_cancel->x(), saveTop - kButtonHeight - 10);
    const int height = saveTop + kButtonHeight + 10;
    setFixedSize(kWidth, height);
    setWindowTitle(tr("New To-Do"));
}

void ExpressToDoWindow::setHeading(const QString& heading)
{
    m_heading->setText(heading);
    // Both labels must carry the same text, or the engraved look breaks up.
    m_headingShadow->setText(m_heading->text());
}

void ExpressToDoWindow::fill(const ToDoObject& toDo, const QDate& due)
{
    m_text->setPlainText(toDo.todoText);
    m_priorityWord = toDo.priority;
    m_priority->setText(toDo.priority);
    m_filledDone = toDo.status;
    m_filledCompleted = toDo.completedDate;
    if (toDo.status) {
        m_status->setChecked(true);
    }
    if (due.isValid()) {
        m_due->SetFieldFromDate(due);
    } else {
        m_due->SetFieldFromString(QString());
    }
}

QDateTime ExpressToDoWindow::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

void ExpressToDoWindow::ToDoStatus_Action(bool checked)
{
    // Unticking drops both the caption and the moment, so Save then hands over an empty caption
    // and no completion time.
    if (!checked) {
        m_status->setText(QString());
        m_completedAt.reset();
        return;
    }
    // The clock is read once, so the stored moment and the caption cannot fall on different days
    // around midnight.
    const QDateTime moment = now();
    m_completedAt = moment;
    // A done to-do ticked as it was filled shows the day it was done.
    m_status->setText(m_filledDone ? m_filledCompleted : completedCaption(moment.date()));
}

bool ExpressToDoWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast, as only a mouse event may be read as one. Other events
    // and other buttons take the usual path.
    if (event->type() != QEvent::MouseButtonPress || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
        return QDialog::eventFilter(watched, event);
    }
    if (watched == m_priority || watched == m_priorityArrow) {
        ToDoPriority_MouseDown();
    } else if (watched == m_calName || watched == m_calArrow) {
        ToDoCalName_MouseDown();
    } else if (watched == m_dueArrow) {
        ToDoDueDateCalendarBtn_MouseDown();
    } else {
        return QDialog::eventFilter(watched, event);
    }
    // The press is used up here and does not go on to the label.
    return true;
}

void ExpressToDoWindow::keyPressEvent(QKeyEvent* event)
{
    // QDialog would close on Escape and could press a default button on Return, so these keys are
    // accepted and nothing is done with them.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void ExpressToDoWindow::ToDoDueDateCalendarBtn_MouseDown()
{
    // One sheet at a time: the guarded pointer turns null by itself when the sheet is destroyed,
    // and a new one can then open.
    if (m_sheet) {
        return;
    }
    // The field's day at the current time of day; an empty field opens on now.
    const QDate shown = m_due->GetFieldDate();
    const QDateTime start = shown.isValid() ? QDateTime(shown, now().time()) : QDateTime();
    m_sheet = CalendarSheet::openOver(this, start, m_clock);
    connect(m_sheet, &DateTimeControl::chosen, this, [this](const QDateTime& picked) {
        if (picked.date().isValid()) {
            m_due->SetFieldFromDate(picked.date());
        }
    });
}

void ExpressToDoWindow::ToDoPriority_MouseDown()
{
    // Dismissing the pop-up gives no choice and leaves both the label and the stored word as they
    // were.
    if (const auto choice = m_popUps.ToDoPriorityBtnMouseDown(m_priority)) {
        m_priority->setText(choice->word);
        // "None" is stored as the to-do lists write no priority.
        m_priorityWord = choice->bullets == QLatin1String("-") ? QStringLiteral("-") : choice->word;
    }
}

void ExpressToDoWindow::ToDoCalName_MouseDown()
{
    const auto choice = m_popUps.ToDoCalNameMouseDown(m_calName);
    if (!choice) {
        return;
    }
    // No calendar is stored as an empty optional, not as the translated word on the label, so the
    // entry does not depend on the language.
    m_calendar = choice->none ? std::nullopt : std::optional<QString>(choice->name);
    m_calName->setText(choice->none ? tr("None") : choice->name);
}

void ExpressToDoWindow::BevelButton1_Action()
{
    // A day that does not exist, or a date half typed, is neither saved as
    // something else nor dropped: the window stays, with the field marked
    // and saying why.
    if (m_due->showRefusal()) {
        return;
    }
    Entry result;
    result.text = m_text->toPlainText();
    result.statusCaption = m_status->text();
    result.priority = m_priorityWord;
    const QDate due = m_due->GetFieldDate();
    // With an empty field the entry's due date is left unset.
    if (due.isValid()) {
        result.dueDate = due;
    }
    // isHidden() tells whether the row was switched off in Event_Open(). isVisible() would also be
    // false whenever the window itself is not showing.
    if (!m_calName->isHidden()) {
        result.calendar = m_calendar;
    }
    result.completedAt = m_completedAt;
    // Compares with the state at filling, not with the clicks in between: a done to-do that is
    // unticked and ticked again counts as unchanged, although completedAt then holds the moment of
    // the last tick.
    result.statusChanged = m_status->isChecked() != m_filledDone;
    // Stored before accept(), which announces the result, so whoever reacts to that already finds
    // the entry in place.
    m_entry = result;
    accept();
}
