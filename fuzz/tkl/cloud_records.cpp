// Feeds arbitrary text to the readers of the cloud-file and e-signature answers: each either reads
// a record or rejects the text with a JSON error; nothing else escapes, and a page read absorbs
// itself without losing entries.
#include "FuzzJson.h"
#include "FuzzLog.h"
#include "TKL/Dropbox/DBFolderResponse.h"
#include "TKL/DropboxSign/DBSListResponses.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    using namespace TKL;
    Fuzz::expectJsonErrorOnly([&] {
        auto page = Dropbox::DBFolderResponse::fromJson(text);
        const size_t n = page.entries.size();
        page.concat(page);
        if (page.entries.size() != 2 * n) std::abort();
    });
    if (auto found = Dropbox::DBSearchResponse::fromJson(text)) {
        for (const auto& f : found->entries)
            if (f.isFolder) std::abort();
    }
    Fuzz::expectJsonErrorOnly([&] {
        auto page = DropboxSign::DBSListRequestsResponse::fromJson(text, "https://web.test");
        if (auto next = page.nextPage(); next && (*next <= page.page || *next > page.numPages)) std::abort();
    });
    Fuzz::expectJsonErrorOnly([&] { DropboxSign::DBSListTemplatesResponse::fromJson(text); });
    return 0;
}
