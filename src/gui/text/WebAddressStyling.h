#pragma once

#include <QList>
#include <QPair>

class QTextEdit;

// The two modes of FormatURLs.
enum class WebAddressMode
{
    Format = 1, // underline the addresses and colour them blue
    Collect = 2 // only say where they are
};

// Finds the web addresses in field's text. Format mode underlines each one
// and colours it RGB(0, 0, 205) in one edit block, leaves the rest of the
// text and the field's selection as they were, and returns an empty list.
// Collect mode changes nothing and returns start, length pairs ending with
// -1, -1. Styles are only ever added.
QList<int> FormatURLs(WebAddressMode mode, QTextEdit& field);

// The address that holds position (or ends right at it), as start, length;
// -1, -1 when there is none. For selecting a whole address.
QPair<int, int> webAddressAt(QTextEdit& field, int position);
