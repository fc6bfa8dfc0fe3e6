// Arbitrary page bytes through OGMetaLoader's Open Graph scanner and its character-reference
// decoder. What it keeps must be UTF-8 whatever the page holds.
#include "FuzzLog.h"
#include "ASIO/EventLoop.h"
#include "RefObj.h"
#include "Utils/unicode.h"
#include "ZAZ/UI/Chats/OGMetaLoader.h"

#include <cstdint>
#include <cstdlib>

namespace {

void checkUtf8(const std::string& text)
{
    if (!Utils::isValidUtf8(Utils::StrSlice(text))) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    static ASIO::EventLoop loop(false);
    auto loader = makeRef<ZAZ::UI::OGMetaLoader>(loop);
    loader->pageURL = "https://fuzz.test/";
    loader->parsePage(Utils::StrSlice(data, static_cast<int32_t>(size)));
    checkUtf8(loader->title);
    checkUtf8(loader->ogTitle);
    checkUtf8(loader->ogDescription);
    checkUtf8(loader->ogImage);
    return 0;
}
