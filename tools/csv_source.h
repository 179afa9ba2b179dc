// csv_source.h: the CSV reader the data tools use (Debian's libfccp), set up for their files.
//
// Fields are comma-separated, may be quoted with double quotes, and are read as text; the tools
// convert numbers themselves with number_text.h so that empty fields and bad values are caught.
#pragma once

#include <string>

// The reader copies file names for its error messages with strncpy, which GCC warns about once
// inlined; the copy is bounded and terminated by the library.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-truncation"
#include <libfccp/csv.h>
#pragma GCC diagnostic pop

namespace data_tools {

/// A reader of column_count named columns, in any order and among other columns, of a CSV file.
template <unsigned column_count>
using csv_reader = io::CSVReader<column_count, io::trim_chars<' ', '\t', '\r'>, io::double_quote_escape<',', '"'>>;

} // namespace data_tools
