/*
 * Checks that the codec thread exists only between createAll and destroyAll of the object manager,
 * and that its worker answers in between.
 */
#include "Qorvane/StdTaskThread.h"
#include "SSE/QVCodecThread.h"
#include "Utils/SOM.h"

#include <gtest/gtest.h>

using qv::SSE::QVCodecThread;

TEST(QVCodecThread, TheProgramsStartMakesAndStartsItBeforeAnyStreamAsks)
{
    ASSERT_FALSE(QVCodecThread::current()) << "nothing made it yet";
    Utils::SOM::instance().createAll();
    RefObj::Ptr<Qorvane::ATaskThread> codec = QVCodecThread::current();
    ASSERT_TRUE(codec);
    EXPECT_EQ(static_cast<Qorvane::StdTaskThread*>(codec.get())->name(), "QVC");
    EXPECT_TRUE(codec->sync()) << "its worker runs";
    // The test gives up its own reference before everything is destroyed.
    codec = nullptr;
    Utils::SOM::instance().destroyAll();
    EXPECT_FALSE(QVCodecThread::current()) << "stopped at the program's end";
}
