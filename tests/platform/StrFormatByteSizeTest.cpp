/*
 * Checks byte counts against their short text: plain bytes below 1024, then three digits cut
 * without rounding, in units that grow by 1024.
 */
#include "platform/StrFormatByteSize.h"

#include <gtest/gtest.h>

#include "support/QtPrinters.h"

// 1024000 is exactly 1000 KB, one digit too many, so it becomes 1024000 / 1048576 = 0.976 MB, cut
// to 0.97.
TEST(StrFormatByteSize, ShellTable) {
    struct Row {
        int64_t bytes;
        const char* text;
    } rows[] = {
        {0, "0 bytes"},
        {1023, "1023 bytes"},
        {1024, "1.00 KB"},
        {1536, "1.50 KB"},
        {10239, "9.99 KB"},  // cut, not rounded up to 10.0
        {10240, "10.0 KB"},
        {102400, "100 KB"},
        {1023999, "999 KB"},
        {1024000, "0.97 MB"},  // from 1000 of a unit on, the next unit
        {123456789, "117 MB"},
        {1300000000, "1.21 GB"},
        {5368709120LL, "5.00 GB"},
        {1099511627776LL, "1.00 TB"},
        {1125899906842624LL, "1.00 PB"},
        {INT64_MAX, "7.99 EB"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(StrFormatByteSize(row.bytes), QString::fromLatin1(row.text)) << row.bytes;
}
