#include "TKD/PlacementSection.h"

#include "JSON/Object.h"
#include "Log/Log.h"

#include <charconv>
#include <string>

namespace TKD {

namespace {

// The whole text as a decimal number of T; otherwise value is left alone (logged).
template <class T>
void readNumber(const JSON::Object& rect, const char* rectName, const char* key, T& value)
{
    if (!rect.findValue(key)) return;
    JSON::Text text = rect.getString(key, "");
    T parsed{};
    auto [end, ec] = std::from_chars(text.begin(), text.end(), parsed);
    if (ec != std::errc() || end != text.end() || text.empty()) {
        LOG_PNC("TKD:: placement %s.%s [%.*s] is not a number, kept %lld", rectName, key, static_cast<int>(text.size()),
                text.data(), static_cast<long long>(value));
        return;
    }
    value = parsed;
}

void readRect(const JSON::Object& root, const char* name, PlacementSection::Rect& r)
{
    const JSON::Object* o = root.findObject(name);
    if (!o) return;
    readNumber(*o, name, "x", r.x);
    readNumber(*o, name, "y", r.y);
    readNumber(*o, name, "width", r.width);
    readNumber(*o, name, "height", r.height);
}

void writeRect(TKE::ConfigWriter& writer, const char* name, const PlacementSection::Rect& r)
{
    TKE::ConfigWriter o = writer.openObject(name);
    o.addString("x", std::to_string(r.x));
    o.addString("y", std::to_string(r.y));
    o.addString("width", std::to_string(r.width));
    o.addString("height", std::to_string(r.height));
    o.close();
}

} // namespace

void PlacementSection::readKeys(const JSON::Object& object)
{
    readRect(object, "main", main);
    readRect(object, "conf", conf);
}

void PlacementSection::writeKeys(TKE::ConfigWriter& writer) const
{
    writeRect(writer, "main", main);
    writeRect(writer, "conf", conf);
}

void PlacementSection::copyFrom(const ConfigSection& other)
{
    const auto& o = static_cast<const PlacementSection&>(other);
    main = o.main;
    conf = o.conf;
}

} // namespace TKD
