#pragma once
// Pages of signature requests and of templates; a page absorbs the next one with concat.
#include "TKL/DropboxSign/DBSSignRequest.h"

#include <algorithm>
#include <optional>

namespace TKL::DropboxSign {

struct DBSPagedList {
    int64_t page = 1;
    int64_t numPages = 1;

    // The page to ask for after this one, none on the last.
    std::optional<int64_t> nextPage() const
    {
        if (page >= numPages) return std::nullopt;
        return std::min(page + 1, numPages);
    }
};

struct DBSListRequestsResponse : DBSPagedList {
    std::vector<DBSSignRequest> requests;
    // Throws for any mismatch.
    static DBSListRequestsResponse fromJson(const QString& text, const QString& signaturesPage);
    void concat(const std::optional<DBSListRequestsResponse>& next);
};

struct DBSListTemplatesResponse : DBSPagedList {
    std::vector<DBSSignTemplate> templates;
    static DBSListTemplatesResponse fromJson(const QString& text);
    void concat(const std::optional<DBSListTemplatesResponse>& next);
};

} // namespace TKL::DropboxSign
