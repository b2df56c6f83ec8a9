#pragma once
// The Windows shell's short size form: "123 bytes", "1.50 KB", "117 MB", "1.21 GB". Three
// significant digits, cut rather than rounded, units of 1024, and the next unit from 1000 of
// the current one on (so 1000 KB shows as "0.97 MB").
#include <QString>
#include <cstdint>

QString StrFormatByteSize(int64_t bytes);
