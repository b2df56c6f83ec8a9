#pragma once
// Size fields of the list and the information panel.
#include <QString>
#include <cstdint>

// The size in decimal, with thousands separators (pattern "#,##0") when `comma` is on.
QString SizeDigits(uint64_t size, bool comma);
// The size right-justified in `width` cells: the decimal text, or the short byte-size form
// ("1.21 GB") once the decimal text has `byteFormFrom` or more characters. A text that still
// does not fit keeps its rightmost characters.
QString SizeField(uint64_t size, int width, int byteFormFrom, bool comma);
