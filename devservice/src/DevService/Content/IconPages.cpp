/*
 * Builds a fixed set of HTML pages once and serves them by exact path from a single wildcard
 * route, with a redirect and a 404 as the other outcomes.
 */
#include "DevService/Content/IconPages.h"

#include <map>
#include <string>

namespace DevService::Content::IconPages {

namespace {

// Relative references resolve against the page's own path: ../pre.png gives /content/page/pre.png.
// After the redirect the base must be kIcons, as kMoved would give /content/pre.png.
const char* const kIconsPage = R"(<!DOCTYPE html>
<html><head><title>Icons</title>
<link rel="icon" href="/favicon.ico">
<link rel="shortcut icon" href="img/short.png">
<link rel="apple-touch-icon" href="https://cdn.example.com/touch.png">
<link href="../pre.png" rel="apple-touch-icon-precomposed">
<link rel="Icon" href="/upper.png">
<link rel="icon" href="/closed.png"/>
<link rel="stylesheet" href="/style.css">
<link rel="icon" href="//cdn.example.com/proto.png">
<meta property="og:image" content="https://img.example.com/og.png">
<meta name="twitter:image" property="og:image" content="/twitter.png">
<meta name="msapplication-tileimage" content="tile.png?v=2">
<meta content="/nameless.png">
<link rel="icon" href="/favicon.ico">
</head><body><p>icons</p></body></html>
)";

std::string longPage()
{
    std::string page = "<html><head><link rel=\"icon\" href=\"/early.png\"></head><body>\n";
    const std::string filler = "<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit.</p>\n";
    while (page.size() + filler.size() <= kLongLateTag) page += filler;
    // Spaces fill the gap so the late tag starts exactly at kLongLateTag: 61 bytes of opening and
    // 2399 fillers of 64 make 153597, leaving 3 spaces up to 153600.
    page.append(kLongLateTag - page.size(), ' ');
    page += "<link rel=\"icon\" href=\"/late.png\">\n";
    while (page.size() + filler.size() + 15 <= kLongSize) page += filler;
    page += "</body></html>\n";
    // The loop kept 15 bytes free for the closing tags and their newline, so this difference
    // cannot go below zero and the page is exactly kLongSize.
    page.append(kLongSize - page.size(), '\n');
    return page;
}

std::string zeroBytePage()
{
    std::string page = "<html><head><link rel=\"icon\" href=\"/before.png\">";
    // Appended separately because a string built from a literal would end at the zero byte.
    page.push_back('\0');
    page += "<link rel=\"icon\" href=\"/after.png\"></head></html>";
    return page;
}

const std::map<std::string, std::string>& pages()
{
    static const std::map<std::string, std::string> all{
        {kIcons, kIconsPage},
        {kLong, longPage()},
        {kLongUnframed, longPage()},
        {kZeroByte, zeroBytePage()},
        {kNoIcons, "<html><head><title>plain</title></head><body><img src=\"/a.png\"></body></html>"},
    };
    return all;
}

} // namespace

void install(Host& host)
{
    // Builds the pages now, so the first request does not have to do it on the I/O thread.
    pages();
    host.serve("GET", "/content/page/**", [](const HttpRequest& req, HttpResponse& res) {
        res.contentType = "text/html; charset=utf-8";
        if (req.path == kMoved) {
            res.status = 302;
            res.headers.emplace_back("Location", kIcons);
            res.body = "moved";
            return;
        }
        auto it = pages().find(req.path);
        if (it == pages().end()) {
            res.status = 404;
            res.contentType = "text/plain";
            res.body = "no such page";
            return;
        }
        res.body = it->second;
        // Both long paths have the same body; this flag alone makes them differ.
        res.unframed = req.path == kLongUnframed;
    });
}

} // namespace DevService::Content::IconPages
