// GoogleTest main with the process's own application object, as the program makes it.
#include "WinApp.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    WinApp app(argc, argv);
    return RUN_ALL_TESTS();
}
