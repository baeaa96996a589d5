#pragma once

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// The preferences pages' controls, each named and placed at its window
// coordinates: a page lies at (-1, 35) in the window, so its controls are
// moved by that much.
namespace PrefsControls {

constexpr int PanelLeft = -1;
constexpr int PanelTop = 35;

void place(QWidget* control, int left, int top, int width, int height);

// pointSize 0 keeps the application's size; others are the layout's points (pixels).
QLabel* label(QWidget* page,
              const char* name,
              const QString& text,
              int left,
              int top,
              int width,
              int height,
              bool bold = false,
              int pointSize = 0);
// A bottom marker: its top is the window height for its page, so it lies just out of sight.
QLabel* marker(QWidget* page, const char* name, const QString& text, int left, int top, int width);
QCheckBox* checkBox(QWidget* page, const char* name, const QString& caption, int left, int top, int width);
QRadioButton* radio(QWidget* page, const char* name, const QString& caption, int left, int top, int width);
QPushButton* button(QWidget* page, const char* name, const QString& caption, int left, int top, int width);
QComboBox* popUp(QWidget* page, const char* name, int left, int top, int width);
// A centred field of at most `digits` digits.
QLineEdit* digitField(QWidget* page, const char* name, int digits, int left, int top, int width);

// Rows added to a pop-up select nothing by themselves, and raise no change.
void addRowsSilently(QComboBox* popUp, const QStringList& rows);
// The number the field's digits spell; empty stores 0.
int digitsValue(const QLineEdit* field);
// Text for a field of `digits` places; a value that does not fit shows clamped.
QString fittedDigits(int value, int digits);

} // namespace PrefsControls
