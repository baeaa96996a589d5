#pragma once

#include <QColor>
#include <QRect>

class QLineEdit;
class QObject;
class QWidget;

// The one-line field inside each drawn search field: frameless, on white,
// taking the focus itself, its keys and focus watched by the control that
// draws the frame around it.
QLineEdit* makeSearchLineEdit(QWidget* parent, const QRect& geometry, const QColor& text, QObject* watcher);
void setSearchTextColour(QLineEdit* field, const QColor& text);
