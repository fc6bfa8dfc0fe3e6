#include <gtest/gtest.h>
#include "TestSupport/TestPaths.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

// The distinct rows of a list; a row listed twice counts once (the generator binds it once), an
// export or a method in two different rows is a conflict.
struct Listed {
    std::map<std::string, int> perClass;
    std::map<std::string, std::set<std::string>> exportsOf;
    std::set<std::string> exports;
    int conflicts = 0;
};

Listed read(const std::string& path)
{
    Listed out;
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    std::set<std::string> rows, methods;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#' || !rows.insert(line).second) continue;
        std::stringstream row(line);
        std::string cls, method, name;
        std::getline(row, cls, ',');
        std::getline(row, method, ',');
        std::getline(row, name, ',');
        ++out.perClass[cls];
        out.exportsOf[cls].insert(name);
        out.conflicts += !out.exports.insert(name).second;
        out.conflicts += !methods.insert(cls + "::" + method).second;
    }
    return out;
}

} // namespace

// The exports declared on lines of the header that begin with prefix.
std::set<std::string> declared(const std::string& prefix)
{
    std::set<std::string> out;
    std::ifstream in(std::string(TK_SOURCE_DIR) + "/tallik_ux/include/tkd_api.h");
    EXPECT_TRUE(in.good());
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) != 0) continue;
        const size_t open = line.find('(');
        const size_t start = line.rfind("tkd_", open);
        if (open != std::string::npos && start != std::string::npos) out.insert(line.substr(start, open - start));
    }
    return out;
}

TEST(BindingList, CountsPerClass)
{
    const Listed bound = read(std::string(TK_SOURCE_DIR) + "/tkd/ffi_bindings.list");
    EXPECT_EQ(bound.perClass, (std::map<std::string, int>{{"TkdFfiMain", 168},
                                                          {"TkdFfiZaz", 315},
                                                          {"TkdFfiCsb", 140},
                                                          {"TkdFfiREST", 57},
                                                          {"TkdFfiUs", 23}}));
    EXPECT_EQ(bound.exports.size(), 703u);
    EXPECT_EQ(bound.conflicts, 0);
}

// The call-bridge bindings are either exported (TKD_API lines: the call sessions, the call list,
// call-peer and participant records) or declared on the header's TKD_CSB_API lines, which the
// export checks skip; the TKD_CSB_API lines declare nothing else.
TEST(BindingList, CallBridgeBindingsAreExportedOrOnTheUnexportedLines)
{
    Listed bound = read(std::string(TK_SOURCE_DIR) + "/tkd/ffi_bindings.list");
    const std::set<std::string> unexported = declared("TKD_CSB_API ");
    const std::set<std::string> exported = declared("TKD_API ");
    const std::set<std::string>& csb = bound.exportsOf["TkdFfiCsb"];
    size_t exportedCsb = 0;
    for (const std::string& name : csb) {
        EXPECT_NE(exported.count(name) + unexported.count(name), 0u) << name;
        EXPECT_EQ(exported.count(name) + unexported.count(name), 1u) << name;
        exportedCsb += exported.count(name);
    }
    for (const std::string& name : unexported) EXPECT_EQ(csb.count(name), 1u) << name;
    EXPECT_EQ(exportedCsb, 140u);
    EXPECT_EQ(unexported.size(), 0u);
}

// The generated skip list is the same set.
TEST(BindingList, GeneratedSkipListNamesTheCallBridges)
{
    std::ifstream in(TKD_GENERATED_DIR "/ffi_unexported_names.txt");
    ASSERT_TRUE(in.good());
    std::set<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) names.insert(line);
    EXPECT_EQ(names, declared("TKD_CSB_API "));
    std::ifstream boundIn(TKD_GENERATED_DIR "/ffi_bound_names.txt");
    for (std::string line; std::getline(boundIn, line);) EXPECT_EQ(names.count(line), 0u) << line;
}
