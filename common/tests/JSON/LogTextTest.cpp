// The log lines the JSON tree and the path maps write for refused or missing content.
#include "TestSupport/LogCapture.h"

#include "JSON/Array.h"
#include "JSON/Object.h"
#include "JSON/Parser.h"
#include "JSON/PathMap.h"
#include "JSON/Value.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

void noop(void*, void*, JSON::Kind, Utils::StrSlice) {}
void noopOpen(void*, void*, const Utils::StrSlice*) {}
void noopClose(void*, void*) {}

TEST(LogTextTest, TreeAndPathMapLogWhatTheyRefuse)
{
    JSON::Object o;
    JSON::parseInto(&o, R"({"a":[1,{}],"k":1})");
    struct Case {
        const char* what;
        std::function<void()> run;
        Lines lines;
    };
    const Case cases[] = {
        {"repeated key", [&] { o.putString("k", "2"); }, {"JSON::Object key [k] already defined"}},
        {"repeated key in text",
         [] {
             JSON::Object x;
             JSON::parseInto(&x, R"({"d":1,"d":2})");
         },
         {"JSON::Object key [d] already defined"}},
        {"add to dummy",
         [&] { o.safeObject("k").putString("new", "v"); },
         {"JSON object with key [k] not found, return dummy", "Try add entry [new] to dummy object"}},
        {"missing array", [&] { o.safeArray("none"); }, {"JSON array with key [none] not found, return dummy"}},
        {"missing array, quiet", [&] { o.safeArray("none", false); }, {}},
        {"found or plain lookups",
         [&] {
             o.safeArray("a").safeObjectTry(1);
             o.getString("zz", "");
             o.findObject("zz");
         },
         {}},
        {"index out of range",
         [&] { o.safeArray("a").safeObjectTry(5); },
         {"JSON::Array::safeObjectTry(5) return dummy object, array size is 2"}},
        {"element not an object",
         [&] { o.safeArray("a").safeObjectTry(0); },
         {"JSON::Array::safeObjectTry(0) return dummy object, element type 2"}},
        {"path map",
         [] {
             JSON::PathMap m{
                 {"", &noop},        {"x:y", &noop},      {"x:y", &noop},      {"x:[", &noopOpen},
                 {"x:{", &noopOpen}, {"x:]", &noopClose}, {"x:}", &noopClose}, {"x:*", &noop},
             };
         },
         {"Invalid JSON path []", "JSON path [x:y] value call already exists",
          "JSON path [x:{] open call already defined", "JSON path [x:}] close call already defined"}},
        {"path map, any name twice",
         [] {
             JSON::PathMap m{{"x:*", &noop}, {"x:*", &noop}, {"*", &noop}, {"*", &noop}};
             EXPECT_EQ(m.root().firstChild->values->next, nullptr);
             EXPECT_EQ(m.root().values->next, nullptr);
         },
         {"JSON path [x:*] value call already exists", "JSON path [*] value call already exists"}},
    };
    TestSupport::LogCapture captured(Log::PNC);
    for (const Case& c : cases) {
        c.run();
        EXPECT_EQ(captured.take(), c.lines) << c.what;
    }
    std::string out;
    o.write(out);
    EXPECT_EQ(out, R"({"a":[1,{}],"k":"2"})");
}

} // namespace
