#pragma once
// TKD::Zaz::ZazGiphyMeta: a GIF from the GIF service (app metadata "giphy").
// A plain value made by the message-metadata reader; any thread.
#include "TKD/Zaz/ZazMetaJson.h"

#include <QString>

namespace TKD::Zaz {

struct ZazGiphyMeta {
    QString id; // the GIF's id at the GIF service

    // From the app-metadata object (reads its "giphy" object); throws ZazMetaError.
    static ZazGiphyMeta fromJSON(const Json& appMeta);
    // A size key: a JSON integer, a JSON real or a text holding a number.
    static double sizeValue(const Json& o, const char* key);
};

} // namespace TKD::Zaz
