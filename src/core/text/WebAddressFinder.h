#pragma once

#include <QList>
#include <QString>

// Web addresses in a note's text: every run that starts with "http" (any
// letter case, even inside a word) and goes on through the characters an
// address may hold. The result is in pairs, start and length in UTF-16
// units, in text order, and always ends with the pair -1, -1.
QList<int> FindWebAddresses(const QString& text);

// Whether ch may continue an address: ASCII letters and digits and
// $ & + , / : ; = ? @ - _ . ! * ' ( ).
bool continuesWebAddress(QChar ch);
