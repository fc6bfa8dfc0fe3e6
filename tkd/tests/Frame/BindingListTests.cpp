#include <gtest/gtest.h>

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
        out.conflicts += !out.exports.insert(name).second;
        out.conflicts += !methods.insert(cls + "::" + method).second;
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
    EXPECT_EQ(bound.conflicts, 0);
    EXPECT_EQ(pending.conflicts, 0);
    EXPECT_EQ(pending.perClass, (std::map<std::string, int>{{"TkdFfiCsb", 139}}));
    for (const std::string& name : pending.exports) EXPECT_EQ(bound.exports.count(name), 0u) << name;
}
