// Feeds arbitrary pages to the favicon finder's parser: the first line is the page's final URL (a
// fixed one when it is not a URL), the rest the HTML. Icon references resolve against that URL and
// every URL kept must be a web URL; nothing may crash, hang or read out of bounds.
#include "FuzzLog.h"
#include "Protocols/HTTP/URL.h"
#include "TKD/FavIconFinder.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t lf = input.find('\n');
    std::string base = lf == std::string_view::npos ? std::string() : std::string(input.substr(0, lf));
    std::string_view page = lf == std::string_view::npos ? input : input.substr(lf + 1);
    try {
        Protocols::HTTP::URL check(base);
    } catch (const std::exception&) {
        base = "https://site.example/a/b/page.html?q=1";
    }
    std::vector<std::string> urls;
    TKD::FavIconFinder::parse(Utils::StrSlice(page.data(), static_cast<int32_t>(page.size())), base, urls);
    for (const std::string& url : urls)
        if (!url.starts_with("http://") && !url.starts_with("https://")) std::abort();
    return 0;
}
