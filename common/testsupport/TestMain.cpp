// GoogleTest main of a test program that holds the tests of several test folders.
// --tk_group=<folder> (a path from the checkout root) runs only the tests written in that folder,
// so each folder keeps its own run, as when it was a program of its own; a --gtest_filter given
// beside it narrows that run further. Without --tk_group every test runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace {

constexpr const char* kGroupFlag = "--tk_group=";

// The compiler may see a test's file by an absolute or a relative path.
bool writtenIn(const char* file, const std::string& folder)
{
    return ("/" + std::string(file)).find("/" + folder + "/") != std::string::npos;
}

// Takes --tk_group=<folder> out of the arguments; empty when there is none.
std::string takeGroup(int& argc, char** argv)
{
    std::string group;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kGroupFlag, std::strlen(kGroupFlag)) == 0)
            group = argv[i] + std::strlen(kGroupFlag);
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    while (!group.empty() && group.back() == '/') group.pop_back();
    return group;
}

// Narrows the filter to the tests written in folder: the other tests join its negative patterns.
bool selectGroup(const std::string& folder)
{
    std::set<std::string> mine, others;
    const auto* unit = ::testing::UnitTest::GetInstance();
    for (int s = 0; s < unit->total_test_suite_count(); ++s) {
        const auto* suite = unit->GetTestSuite(s);
        for (int t = 0; t < suite->total_test_count(); ++t) {
            const auto* info = suite->GetTestInfo(t);
            const std::string name = std::string(suite->name()) + "." + info->name();
            (writtenIn(info->file(), folder) ? mine : others).insert(name);
        }
    }
    if (mine.empty()) {
        std::fprintf(stderr, "no test is written in %s\n", folder.c_str());
        return false;
    }
    for (const auto& name : mine) {
        if (others.count(name)) {
            std::fprintf(stderr, "test %s is written in %s and in another folder of this program\n", name.c_str(),
                         folder.c_str());
            return false;
        }
    }
    std::string filter = GTEST_FLAG_GET(filter);
    const auto dash = filter.find('-');
    std::string positive = filter.substr(0, dash);
    std::string negative = dash == std::string::npos ? std::string() : filter.substr(dash + 1);
    if (positive.empty()) positive = "*";
    for (const auto& name : others) {
        if (!negative.empty()) negative += ':';
        negative += name;
    }
    GTEST_FLAG_SET(filter, positive + "-" + negative);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string group = takeGroup(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (!group.empty() && !selectGroup(group)) return 1;
    return RUN_ALL_TESTS();
}
