#pragma once
// Pages of a folder listing and of a file search; a page absorbs the next one with concat.
#include "TKL/Dropbox/DBFile.h"

#include <vector>

namespace TKL::Dropbox {

struct DBFolderResponse {
    QString cursor;
    bool hasMore = false;
    std::vector<DBFile> entries; // folders included

    // Throws TallikRest::JsonTypeError (or a parse error) for any mismatch.
    static DBFolderResponse fromJson(const QString& text);
    void concat(const DBFolderResponse& next);
};

struct DBSearchResponse {
    std::optional<QString> cursor;
    bool hasMore = false;
    std::vector<DBFile> entries; // files only

    // Nothing for any mismatch.
    static std::optional<DBSearchResponse> fromJson(const QString& text);
    void concat(const std::optional<DBSearchResponse>& next);
};

} // namespace TKL::Dropbox
