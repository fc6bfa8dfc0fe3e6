// The contract table against the fake native core: the fake answers as the real exports do.
#include "ContractTable/ContractTable.h"
#include "TKDFake/Core.h"

#include <gtest/gtest.h>

namespace {

TEST(ContractFake, TheFakeAnswersEveryRowOfTheTable)
{
    for (const Contract::Row& row : Contract::rows()) {
        TKDFake::Core::instance().reset();
        EXPECT_EQ(row.run(), row.expected) << row.name;
    }
}

} // namespace
