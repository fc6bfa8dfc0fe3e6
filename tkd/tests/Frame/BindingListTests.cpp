#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

struct Listed {
    std::map<std::string, int> perClass;
    std::set<std::string> exports;
    int duplicates = 0;
};

Listed read(const std::string& path)
{
    Listed out;
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    std::set<std::string> methods;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::stringstream row(line);
        std::string cls, method, name;
        std::getline(row, cls, ',');
        std::getline(row, method, ',');
        std::getline(row, name, ',');
        ++out.perClass[cls];
        out.duplicates += !out.exports.insert(name).second;
        out.duplicates += !methods.insert(cls + "::" + method).second;
    }
    return out;
}

} // namespace

TEST(BindingList, CountsPerClass)
{
    const Listed bound = read(TK_SOURCE_DIR "/tkd/ffi_bindings.list");
    const Listed pending = read(TK_SOURCE_DIR "/tkd/ffi_bindings_pending.list");
    EXPECT_EQ(bound.perClass, (std::map<std::string, int>{
                                  {"TkdFfiMain", 164}, {"TkdFfiZaz", 314}, {"TkdFfiREST", 57}, {"TkdFfiUs", 22}}));
    EXPECT_EQ(bound.duplicates, 0);
    EXPECT_EQ(pending.duplicates, 0);
    EXPECT_EQ(pending.perClass, (std::map<std::string, int>{{"TkdFfiCsb", 139}}));
    for (const std::string& name : pending.exports) EXPECT_EQ(bound.exports.count(name), 0u) << name;
}
