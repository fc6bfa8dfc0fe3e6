// Reads arbitrary bytes as a storage upload reply: a reply is taken only with a file SID, and the
// same reader gives the same answer on a second pass. The bytes also name a file in the
// "file_object" description, which must stay one well-formed JSON object.
#include "FuzzLog.h"
#include "Exception.h"
#include "JSON/Object.h"
#include "KVC4D/SCUploader.h"
#include "KVC4D/StorageSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// True when the reply was taken.
bool read(KVC4D::SCUploader::JSONParser& p, const std::string& text)
{
    try {
        p.parse(Utils::StrSlice(text));
        return true;
    } catch (const Exception&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    std::string text(reinterpret_cast<const char*>(data), size);

    KVC4D::SCUploader::JSONParser p;
    bool ok = read(p, text);
    if (ok && p.fileSID.empty()) {
        std::fprintf(stderr, "reply taken without a file SID\n");
        std::abort();
    }
    std::string sid = p.fileSID, uri = p.publishURI;
    if (read(p, text) != ok || (ok && (p.fileSID != sid || p.publishURI != uri))) {
        std::fprintf(stderr, "a second reading differs\n");
        std::abort();
    }

    KVC4D::StorageSettings settings;
    settings.containerSID = text;
    settings.lifecycleTTL = size % 2 ? static_cast<uint32_t>(size) : 0;
    std::string json = KVC4D::SCUploader::fileObjectJSON(text, settings);
    JSON::Object object;
    try {
        JSON::parseInto(&object, json);
    } catch (const Exception& e) {
        std::fprintf(stderr, "file_object refused (%s): %s\n", e.what(), json.c_str());
        std::abort();
    }
    return 0;
}
