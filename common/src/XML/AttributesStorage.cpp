#include "XML/AttributesStorage.h"

#include "XML/XMLException.h"

#include <cctype>

namespace XML {

namespace {

// The number at the start of text as strtol and strtoul of a 32-bit long read it: leading blanks,
// an optional sign, the decimal digits. Without a digit nothing is read (end 0). A magnitude
// above UINT32_MAX is marked, not kept.
struct Decimal {
    bool negative = false;
    bool huge = false;
    uint64_t magnitude = 0;
    size_t end = 0; // where reading stopped
};

Decimal readDecimal(const std::string& text)
{
    Decimal d;
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const size_t digits = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (d.huge) continue;
        d.magnitude = d.magnitude * 10 + static_cast<uint64_t>(text[i] - '0');
        d.huge = d.magnitude > UINT32_MAX;
    }
    if (i == digits) return Decimal{};
    d.negative = negative;
    d.end = i;
    return d;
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
    const Decimal d = readDecimal(v);
    if (d.end != v.size()) fail("Bad number format:" + v + ", for attribute:" + name);
    // Out of range saturates, as strtol does.
    if (d.negative)
        return d.huge || d.magnitude > uint64_t(INT32_MAX) + 1
                   ? INT32_MIN
                   : static_cast<int32_t>(-static_cast<int64_t>(d.magnitude));
    return d.huge || d.magnitude > INT32_MAX ? INT32_MAX : static_cast<int32_t>(d.magnitude);
}

uint32_t AttributesStorage::getUInt(const std::string& name) const
{
    const std::string& v = getRequired(name);
    const Decimal d = readDecimal(v);
    if (d.end != v.size()) fail("Bad unsigned number format:" + v + ", for attribute:" + name);
    // As strtoul: out of range saturates, a minus sign negates in unsigned arithmetic.
    if (d.huge) return UINT32_MAX;
    const uint32_t m = static_cast<uint32_t>(d.magnitude);
    return d.negative ? 0u - m : m;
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
