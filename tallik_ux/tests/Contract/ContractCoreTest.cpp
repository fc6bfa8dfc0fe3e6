// The contract table against the real exports.
#include "ContractTable/ContractTable.h"

#include <gtest/gtest.h>

namespace {

TEST(Contract, TheCoreAnswersEveryRowOfTheTable)
{
    for (const Contract::Row& row : Contract::rows()) EXPECT_EQ(row.run(), row.expected) << row.name;
}

} // namespace
