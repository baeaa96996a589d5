/*
 * Builds the controls of the preferences pages. Each builder makes its widget a child of the page,
 * which then owns it, gives it an object name and positions it through place, the one spot where
 * window coordinates become page coordinates. The remaining functions fill pop-ups without signals
 * and convert between numbers and the text of digit fields.
 */
#include "gui/prefswin/PrefsControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

#include <algorithm>

namespace PrefsControls {

void place(QWidget* control, int left, int top, int width, int height)
{
    // Left 19 and top 67 in the window become 20 and 32 on the page.
    control->setGeometry(left - PanelLeft, top - PanelTop, width, height);
}

QLabel* label(QWidget* page,
              const char* name,
              const QString& text,
              int left,
              int top,
              int width,
              int height,
              bool bold,
              int pointSize)
{
    auto* label = new QLabel(text, page);
    label->setObjectName(QLatin1String(name));
    // The height decides on wrapping: a label 20 high stays on one line, one 34 high wraps.
    label->setWordWrap(height > 22);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = label->font();
    font.setBold(bold);
    if (pointSize > 0) {
        // The layout's sizes are points of 72 to the inch, so a point is a pixel.
        font.setPixelSize(pointSize);
    }
    label->setFont(font);
    place(label, left, top, width, height);
    return label;
}

QLabel* marker(QWidget* page, const char* name, const QString& text, int left, int top, int width)
{
    return label(page, name, text, left, top, width, 20);
}

QCheckBox* checkBox(QWidget* page, const char* name, const QString& caption, int left, int top, int width)
{
    auto* box = new QCheckBox(caption, page);
    box->setObjectName(QLatin1String(name));
    place(box, left, top, width, 20);
    return box;
}

QRadioButton* radio(QWidget* page, const char* name, const QString& caption, int left, int top, int width)
{
    auto* button = new QRadioButton(caption, page);
    button->setObjectName(QLatin1String(name));
    place(button, left, top, width, 20);
    return button;
}

QPushButton* button(QWidget* page, const char* name, const QString& caption, int left, int top, int width)
{
    auto* button = new QPushButton(caption, page);
    button->setObjectName(QLatin1String(name));
    // In a dialog, push buttons are auto-default, and Enter typed in a field could press one.
    button->setAutoDefault(false);
    // Two pixels up and 24 high puts the middle at top + 10, level with a 20-high label given the
    // same top.
    place(button, left, top - 2, width, 24);
    return button;
}

QComboBox* popUp(QWidget* page, const char* name, int left, int top, int width)
{
    auto* popUp = new QComboBox(page);
    popUp->setObjectName(QLatin1String(name));
    place(popUp, left, top - 2, width, 24);
    return popUp;
}

QLineEdit* digitField(QWidget* page, const char* name, int digits, int left, int top, int width)
{
    auto* field = new QLineEdit(page);
    field->setObjectName(QLatin1String(name));
    field->setAlignment(Qt::AlignCenter);
    field->setMaxLength(digits);
    const QRegularExpression pattern(QStringLiteral("\\d{0,%1}").arg(digits));
    // The pattern accepts empty text, so the field can be cleared before a new number is typed.
    // The field is the validator's parent and deletes it.
    field->setValidator(new QRegularExpressionValidator(pattern, field));
    place(field, left, top, width, 22);
    return field;
}

void addRowsSilently(QComboBox* popUp, const QStringList& rows)
{
    const QSignalBlocker blocker(popUp);
    popUp->addItems(rows);
    // With no row current, a later selection of any row counts as a change, even row 0.
    popUp->setCurrentIndex(-1);
}

int digitsValue(const QLineEdit* field)
{
    // The validator lets only digits in, so an empty field is the one non-number.
    return field->text().toInt();
}

QString fittedDigits(int value, int digits)
{
    // Builds a number of that many nines: for 2 digits 9 becomes 99, so 150 gives 99 and -5 gives
    // 0. Unclamped, the field's maximum length would cut 150 to 15. Ten nines overflow an int, so
    // digits must be 9 at most.
    int largest = 9;
    for (int place = 1; place < digits; ++place) {
        largest = largest * 10 + 9;
    }
    return QString::number(std::clamp(value, 0, largest));
}

} // namespace PrefsControls
