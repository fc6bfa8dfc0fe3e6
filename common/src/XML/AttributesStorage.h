#pragma once
// XML::AttributesStorage: the attributes of one start tag, with typed getters. The getters throw
// XML::XMLException (document name, the tag's line, -1 for the other two numbers) on a missing
// or malformed attribute. Lives until its tag has been dispatched; one thread.
#include <cstdint>
#include <map>
#include <string>

namespace XML {

class AttributesStorage {
public:
    AttributesStorage() = default;
    AttributesStorage(int32_t line, std::string docName) : line(line), docName(std::move(docName)) {}
    virtual ~AttributesStorage() = default;

    // Inserts or replaces: a repeated attribute keeps its last value.
    void set(const std::string& name, std::string value);
    bool has(const std::string& name) const;

    std::string getOr(const std::string& name, const std::string& def) const;
    const std::string& getRequired(const std::string& name) const;
    // The value read as strtol / strtoul of a 32-bit long read it: leading blanks, a sign, decimal
    // digits, and nothing left after them (an empty value is 0). Out of range saturates; getUInt
    // negates a minus sign in unsigned arithmetic ("-1" is 0xFFFFFFFF).
    int32_t getInt(const std::string& name) const;
    uint32_t getUInt(const std::string& name) const;
    uint32_t getUIntOr(const std::string& name, uint32_t def) const;
    // true for a value equal to a, false for one equal to b; anything else throws.
    bool getChoice(const std::string& name, const std::string& a, const std::string& b) const;
    bool getChoiceOr(const std::string& name, const std::string& a, const std::string& b, bool def) const;

    std::map<std::string, std::string> values;
    int32_t line = -1;
    std::string docName;

private:
    [[noreturn]] void fail(std::string text) const;
};

} // namespace XML
