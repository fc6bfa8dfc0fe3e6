#pragma once
// A JSON tree rooted in an object or an array, whichever the text starts with, for tests,
// benchmarks and fuzz targets that read whole sample documents.
#include "JSON/Array.h"
#include "JSON/Object.h"
#include "JSON/Parser.h"
#include "JSON/Writer.h"

#include <string>

namespace TestSupport {

struct JsonRoot {
    JSON::Object object;
    JSON::Array array;
    bool isArray = false;

    // Throws Exception as JSON::parseInto does; what was read before an error stays.
    void parse(const std::string& text)
    {
        size_t first = text.find_first_not_of(" \t\r\n");
        isArray = first != std::string::npos && text[first] == '[';
        if (isArray)
            JSON::parseInto(&array, text);
        else
            JSON::parseInto(&object, text);
    }
    const JSON::Entry& entry() const { return isArray ? static_cast<const JSON::Entry&>(array) : object; }
    uint32_t size() const { return isArray ? array.size() : object.size(); }
    std::string write() const
    {
        std::string out;
        if (!isArray) {
            object.write(out);
            return out;
        }
        out.push_back('[');
        JSON::ArrayBuilder b(out);
        for (const JSON::Entry* e : array) e->write(b);
        b.close();
        return out;
    }
};

} // namespace TestSupport
