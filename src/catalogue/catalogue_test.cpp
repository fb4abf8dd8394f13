#include "catalogue/catalogue.h"

#include <gtest/gtest.h>

TEST(Catalogue, Placeholder) { TIncludesListList c(false); EXPECT_EQ(c.groupCount(), 0u); }
