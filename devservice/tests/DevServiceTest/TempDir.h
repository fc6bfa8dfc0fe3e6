#pragma once
// A data folder of its own for each devservice test, removed with everything in it.
#include "TestSupport/TempDir.h"

namespace DevServiceTest {

struct TempDir : TestSupport::TempDir {
    TempDir() : TestSupport::TempDir("devservice-test") {}
};

} // namespace DevServiceTest
