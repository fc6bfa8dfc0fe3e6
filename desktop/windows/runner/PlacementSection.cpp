#include "PlacementSection.h"

#include "JSON/Object.h"

#include <string>

namespace {

QRect readRect(const JSON::Object& o)
{
    return QRect(o.getInt("x", 0), o.getInt("y", 0), static_cast<int>(o.getUInt("width", 0)),
                 static_cast<int>(o.getUInt("height", 0)));
}

void writeRect(TKE::ConfigWriter& parent, const char* name, const QRect& r)
{
    TKE::ConfigWriter w = parent.openObject(name);
    w.addString("x", std::to_string(r.x()));
    w.addString("y", std::to_string(r.y()));
    w.addString("width", std::to_string(r.width()));
    w.addString("height", std::to_string(r.height()));
    w.close();
}

} // namespace

void PlacementSection::readKeys(const JSON::Object& object)
{
    const JSON::Object* m = object.findObject("main");
    const JSON::Object* c = object.findObject("conf");
    main = m ? readRect(*m) : QRect();
    conf = c ? readRect(*c) : QRect();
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
