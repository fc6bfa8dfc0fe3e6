#include "XML/AttributesStorage.h"

#include "XML/XMLException.h"

#include <cctype>

namespace XML {

namespace {

// strtol-style parse of the whole text into a magnitude and a sign; false when the text is not
// one number or its magnitude exceeds limit.
bool parseDecimal(const std::string& text, bool& negative, uint64_t& magnitude, uint64_t limit)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    size_t digits = 0;
    magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        magnitude = magnitude * 10 + static_cast<uint64_t>(text[i] - '0');
        if (magnitude > limit) return false;
    }
    return digits > 0 && i == text.size();
}

} // namespace

void AttributesStorage::fail(std::string text) const
{
    throw XMLException(std::move(text), docName, line, -1, -1);
}

void AttributesStorage::set(const std::string& name, std::string value)
{
    values[name] = std::move(value);
}

bool AttributesStorage::has(const std::string& name) const
{
    return values.find(name) != values.end();
}

std::string AttributesStorage::getOr(const std::string& name, const std::string& def) const
{
    auto it = values.find(name);
    return it == values.end() ? def : it->second;
}

const std::string& AttributesStorage::getRequired(const std::string& name) const
{
    auto it = values.find(name);
    if (it == values.end()) fail("Not find attribute:" + name);
    return it->second;
}

int32_t AttributesStorage::getInt(const std::string& name) const
{
    const std::string& v = getRequired(name);
    bool negative;
    uint64_t m;
    if (!parseDecimal(v, negative, m, uint64_t(INT32_MAX) + 1) || (!negative && m > INT32_MAX))
        fail("Bad number format:" + v + ", for attribute:" + name);
    return negative ? static_cast<int32_t>(-static_cast<int64_t>(m)) : static_cast<int32_t>(m);
}

uint32_t AttributesStorage::getUInt(const std::string& name) const
{
    const std::string& v = getRequired(name);
    bool negative;
    uint64_t m;
    if (!parseDecimal(v, negative, m, UINT32_MAX) || (negative && m != 0))
        fail("Bad unsigned number format:" + v + ", for attribute:" + name);
    return static_cast<uint32_t>(m);
}

uint32_t AttributesStorage::getUIntOr(const std::string& name, uint32_t def) const
{
    return has(name) ? getUInt(name) : def;
}

bool AttributesStorage::getChoice(const std::string& name, const std::string& a, const std::string& b) const
{
    const std::string& v = getRequired(name);
    if (v == a) return true;
    if (v == b) return false;
    fail("Bad value: `" + v + "', for attribute:`" + name + "'. Must be `" + a + "' or `" + b + "'.");
}

bool AttributesStorage::getChoiceOr(const std::string& name, const std::string& a, const std::string& b, bool def) const
{
    return has(name) ? getChoice(name, a, b) : def;
}

} // namespace XML
