#pragma once
// The folders of the checkout and of the build that tests read and write. Their values live in one
// generated source of common_testsupport, so no other test file's compile line holds a path and the
// compiler cache serves every checkout of the tree alike.

namespace TestSupport {

const char* sourceDir();   // the checkout
const char* testdataDir(); // the checkout's testdata/
const char* binaryDir();   // the build folder
const char* appLayoutDir(); // the build's program layout with the UI module (binaryDir()/app)

} // namespace TestSupport

#define TK_SOURCE_DIR (::TestSupport::sourceDir())
#define TK_TESTDATA_DIR (::TestSupport::testdataDir())
#define TK_BINARY_DIR (::TestSupport::binaryDir())
#define TK_APP_LAYOUT (::TestSupport::appLayoutDir())
