#pragma once

#include "core/output/DelimitedWriter.h"

// Tab-delimited text: cells joined by a tab, every record ended by LF, the
// line end of text files here. A cell cannot hold a separator, so each tab,
// CR and LF in it becomes a blank.
inline constexpr DelimitedFormat kTabFormat { '\t', "\n", DelimitedFormat::Cells::SeparatorsBlanked };

using TabWriter = DelimitedWriter<kTabFormat>;
