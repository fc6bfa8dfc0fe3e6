/*
 * Reads both texts before building the value, so a file with only one of them is never returned.
 */
#include "TallikRest/Storage/UploadedFile.h"

namespace TallikRest::Storage {

UploadedFile UploadedFile::fromJson(const Json& map)
{
    const std::optional<QString> id = JsonRead::text(map, "id");
    const std::optional<QString> url = JsonRead::text(map, "url");
    if (!id || !url) throw JsonTypeError("a file needs \"id\" and \"url\"");
    return {*id, *url};
}

} // namespace TallikRest::Storage
