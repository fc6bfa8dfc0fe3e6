#include "Utils/LbLParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Lines : public Utils::LbLParser {
public:
    void onLine(Utils::StrSlice line) override { lines.push_back(line.str()); }
    std::vector<std::string> lines;
};

TEST(LbLParserTest, LineEnds)
{
    struct Case {
        std::string in;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a\r\nb\n\nc", {"a", "b", "", "c"}},
        {"\r\n", {""}},
        {"\r\r", {"", ""}},
        {"\n\r", {""}},
        {"\n\n", {"", ""}},
        {"a\n\rb\r\n\r\nc\r\n", {"a", "b", "", "c"}},
        {"\r\n\n", {"", ""}},
        {"no end", {"no end"}},
        {std::string("x\0y\nz", 5), {std::string("x\0y", 3), "z"}},
    };
    for (const Case& c : cases) {
        Lines p;
        p.parse(c.in.data(), c.in.size());
        EXPECT_EQ(p.lines, c.lines) << c.in;
    }
}

TEST(LbLParserTest, NoStateBetweenCalls)
{
    Lines p;
    p.parse(Utils::StrSlice("HTTP/1.1 200 OK\r\nHost: a"));
    p.parse(Utils::StrSlice("bc\r\n"));
    EXPECT_EQ(p.lines, (std::vector<std::string>{"HTTP/1.1 200 OK", "Host: a", "bc"}));
}

} // namespace
