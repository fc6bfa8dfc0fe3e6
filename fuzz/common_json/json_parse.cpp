// Parses arbitrary bytes into a JSON tree, writes the tree back, parses the written text again
// and requires the second writing to equal the first. Also reads the bytes through a path map.
#include "FuzzLog.h"
#include "Exception.h"
#include "JSON/Array.h"
#include "JSON/Object.h"
#include "JSON/Parser.h"
#include "JSON/PathMap.h"
#include "JSON/Writer.h"
#include "TestSupport/JsonRoot.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A tree rooted in an object or an array, whichever the text starts with.
struct Tree : TestSupport::JsonRoot {
    // False when the text was refused.
    bool parse(const std::string& text)
    {
        try {
            JsonRoot::parse(text);
            return true;
        } catch (const Exception&) {
            return false;
        }
    }
};

struct Record {
    int32_t i = 0;
    std::string s;
    uint32_t elements = 0;
};

void countElement(void* target, void*, JSON::Kind, Utils::StrSlice)
{
    ++static_cast<Record*>(target)->elements;
}

const JSON::PathMap& recordMap()
{
    static const JSON::PathMap map{
        {"i", &JSON::PathMap::setInt, offsetof(Record, i)},
        {"a:b:s", &JSON::PathMap::setString, offsetof(Record, s)},
        {"list[:*", &countElement},
        {"*:*", &countElement},
    };
    return map;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    std::string text(reinterpret_cast<const char*>(data), size);

    // A partly filled tree (after an error) must write valid text too.
    Tree first;
    bool ok = first.parse(text);
    std::string once = first.write();
    Tree second;
    if (!second.parse(once)) {
        std::fprintf(stderr, "written text refused (input %s): %s\n", ok ? "accepted" : "refused", once.c_str());
        std::abort();
    }
    if (second.write() != once) {
        std::fprintf(stderr, "writing is not stable: %s\n", once.c_str());
        std::abort();
    }
    if (ok) {
        std::unique_ptr<JSON::Entry> copy(first.isArray ? first.array.clone() : first.object.clone());
        (void)copy;
    }

    Record r;
    try {
        JSON::PathMap::parse(recordMap(), &r, text, true);
    } catch (const Exception&) {}
    return 0;
}
