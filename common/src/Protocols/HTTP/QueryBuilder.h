#pragma once
// Protocols::HTTP::QueryBuilder: builds "name=value&name2" with percent-encoded names and values,
// optionally led by one separator character ('?' for a query appended to a path).
#include <string>

namespace Protocols::HTTP {

class QueryBuilder {
public:
    explicit QueryBuilder(char leadingSeparator = 0) : separator(leadingSeparator) {}

    // value may be null: then only the name is appended.
    void add(const char* name, const char* value);

    std::string text;
    bool started = false;
    char separator = 0;
};

} // namespace Protocols::HTTP
