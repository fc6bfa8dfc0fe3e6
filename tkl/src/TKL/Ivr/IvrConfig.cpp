/*
 * Reads and writes a menu by handing each part to its own type; a missing or null "prompts" or
 * "extensions" leaves that part at its default, yet writing puts out all three members.
 */
#include "TKL/Ivr/IvrConfig.h"

#include "TKL/Ivr/IvrJson.h"

namespace TKL::Ivr {

using TallikRest::Json;

IvrConfig IvrConfig::fromJson(const Json& json)
{
    IvrConfig c;
    c.displayName = IvrJson::text(json, "display_name");
    if (const Json* p = IvrJson::object(json, "prompts")) c.prompts = IvrPrompts::fromJson(*p);
    if (const Json* e = IvrJson::object(json, "extensions")) c.extensions = IvrExtensions::fromJson(*e);
    return c;
}

Json IvrConfig::toJson() const
{
    return Json{{"display_name", displayName.toStdString()},
                {"prompts", prompts.toJson()},
                {"extensions", extensions.toJson()}};
}

} // namespace TKL::Ivr
