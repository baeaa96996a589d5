#pragma once

#include "core/output/PrintReport.h"

#include <QByteArray>
#include <QString>

// The report of PrintReport as one Rich Text Format document, for word
// processors: a font table and a colour table, then the text with each
// style change written as font, size (\fs, half points), colour, bold,
// italic and underline, and each line end as \par. The bytes are ASCII:
// "\", "{" and "}" are escaped and every other character outside printable
// ASCII is a \uN? escape per UTF-16 unit, so a character beyond the basic
// plane gives two. Control characters other than tab and line ends have no
// form in a document and are left out.
class RtfWriter
{
public:
    // Text that no run covers takes the default font and size, black, plain;
    // a run with no font or no size keeps what the text had there, as the
    // note's own styled text does.
    static QByteArray write(const PrintReport::Report& report, const QString& defaultFont, int defaultSize);

    // The largest size written, in points; sizes above it are cut to it.
    static constexpr int kMaxPointSize = 1638;
    // The default size when the one given is no size (0 or less).
    static constexpr int kFallbackPointSize = 12;
};
