#pragma once
// TallikRest::Storage::UploadedFile: a file in the service's storage and the link to fetch it.
#include "TallikRest/Json.h"

#include <QString>

namespace TallikRest::Storage {

struct UploadedFile {
    QString id;
    QString url;

    // "id" and "url" must be texts; throws JsonTypeError otherwise.
    static UploadedFile fromJson(const Json& map);
};

} // namespace TallikRest::Storage
