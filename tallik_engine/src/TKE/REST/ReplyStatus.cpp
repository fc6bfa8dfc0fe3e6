/*
 * Fills the common reply fields from a JSON body; readBody calls the virtual read, so a derived
 * record gets its own fields from the same parse.
 */
#include "TKE/REST/ReplyStatus.h"

#include "JSON/Object.h"
#include "TKE/REST/RestUtil.h"

namespace TKE::REST {

void ReplyStatus::read(const JSON::Object& root)
{
    readInt(root, "retcode", retcode);
    readString(root, "error_description", errorDescription);
    readString(root, "errors", errors);
}

void ReplyStatus::readBody(Utils::StrSlice body)
{
    JSON::Object root;
    parseBody(root, body);
    read(root);
}

} // namespace TKE::REST
