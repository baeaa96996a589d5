#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>

// How wide a date cell of the details table must be to show any date whole.
namespace DateColumnWidth {

// The texts a date cell shows, each as wide as it can come: "Today",
// "Yesterday" and the short date of every month with each digit made
// `widestDigit`, since a date's digits can be any.
QStringList widestTexts(const QString& widestDigit, const QLocale& locale = QLocale());

// The width of the widest of those texts, as `textWidth` measures a text in
// the cells' font; the locale's digit that measures widest stands for every
// digit.
int widestDate(const std::function<int(const QString&)>& textWidth, const QLocale& locale = QLocale());

} // namespace DateColumnWidth
