// The data manager's statistics (a console plug-in) are made by the singleton registry at rank 75:
// after the singletons ranked up to 74, before those ranked from 76 on (the capture plug-ins at 99).
#include "DP/QVDMStat.h"
#include "Utils/SOM.h"

#include <gtest/gtest.h>

namespace {

TEST(QVDMStatRegistration, MadeWithTheSingletonsAtRank75)
{
    ASSERT_EQ(DP::QVDMStat::instance, nullptr) << "nothing before the singletons are made";
    bool madeBy74 = false, madeBy76 = false;
    Utils::SOM::addFunctionHandler([&] { madeBy74 = DP::QVDMStat::instance != nullptr; }, 74);
    Utils::SOM::addFunctionHandler([&] { madeBy76 = DP::QVDMStat::instance != nullptr; }, 76);
    Utils::SOM::instance().createAll();
    EXPECT_FALSE(madeBy74);
    EXPECT_TRUE(madeBy76);
    EXPECT_NE(DP::QVDMStat::instance, nullptr);
    Utils::SOM::instance().destroyAll();
    EXPECT_EQ(DP::QVDMStat::instance, nullptr);
}

} // namespace
