#pragma once

#include <QString>

// The plain, lower-case form in which a note's text is stored and matched for
// searching: line ends and tabs become blanks (one each), ".", "," and double
// quotes go, everything else stays in order.
QString Abstract(const QString& text);
