#pragma once

#include "core/output/DelimitedWriter.h"

// Comma-separated values as RFC 4180 has them: every cell in double quotes, a
// double quote inside a cell doubled, line breaks kept inside the quotes,
// every record ended by CRLF. Cells keep their text otherwise, so a
// spreadsheet reads back what the note holds.
inline constexpr DelimitedFormat kCsvFormat { ',', "\r\n", DelimitedFormat::Cells::Quoted };

using CsvWriter = DelimitedWriter<kCsvFormat>;
