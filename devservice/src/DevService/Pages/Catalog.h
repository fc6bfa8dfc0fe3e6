#pragma once
// DevService::Pages::Catalog: the fixture pages of the page origin: Open Graph tags in every
// arrangement a preview loader meets (attribute orders, property with name, repeated values,
// character references, a page longer than a preview reads, meta tags after the body, a page in
// ISO-8859-1), and the answers around them (an image, a redirect, a 404, a page never answered).
// Built once, read-only afterwards; any thread.
#include <cstddef>
#include <string>
#include <vector>

namespace DevService::Pages {

struct Page {
    std::string path; // under the origin, e.g. "/og/basic"
    int status = 200;
    std::string contentType; // empty: none sent
    std::string body;
    std::string location; // of a redirect
    bool stall = false;   // never answered
};

class Catalog {
public:
    // Where the long page's tags sit: before kLongCut a preview reads them, after it never.
    static constexpr size_t kLongSize = 100 * 1024;
    static constexpr size_t kLongCut = 64 * 1024;

    static const std::vector<Page>& pages();
    // The page at path, or null.
    static const Page* find(const std::string& path);
};

} // namespace DevService::Pages
