/*
 * Registers a single GoogleTest case whose one check is a constant.
 */
#include <gtest/gtest.h>

#include "archivers/core/CommandLine.h"

TEST(ArchiverCommandLine, Placeholder) { EXPECT_TRUE(true); }
