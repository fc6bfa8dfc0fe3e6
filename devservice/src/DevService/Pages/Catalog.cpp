#include "DevService/Pages/Catalog.h"

namespace DevService::Pages {

namespace {

const char* const kHtml = "text/html; charset=utf-8";

std::string htmlPage(const std::string& head, const std::string& body = "<p>Body text.</p>")
{
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n" + head + "</head>\n<body>\n" +
           body + "\n</body>\n</html>\n";
}

// Head text without tags, n bytes long.
std::string padding(size_t n)
{
    std::string out;
    out.reserve(n);
    const std::string line = "/* filler of the fixture page, no tags in here */\n";
    while (out.size() + line.size() <= n) out += line;
    out.append(n - out.size(), ' ');
    return out;
}

// 100 KiB: the title and og:title within the first 64 KiB, og:description and og:image beyond.
std::string longPage()
{
    std::string page = "<!DOCTYPE html>\n<html>\n<head>\n<title>Long page</title>\n<style>\n";
    page += padding(Catalog::kLongCut - 4096 - page.size());
    page += "</style>\n<meta property=\"og:title\" content=\"Long page before the cut\">\n<style>\n";
    const std::string tail = "</style>\n<meta property=\"og:description\" content=\"After the cut\">\n"
                             "<meta property=\"og:image\" content=\"https://img.test/after.png\">\n"
                             "</head>\n<body>\n<p>Long body.</p>\n</body>\n</html>\n";
    page += padding(Catalog::kLongSize - page.size() - tail.size());
    return page + tail;
}

std::vector<Page> build()
{
    std::vector<Page> p;
    auto html = [&p](std::string path, std::string body, std::string type = kHtml) {
        Page page;
        page.path = std::move(path);
        page.contentType = std::move(type);
        page.body = std::move(body);
        p.push_back(std::move(page));
    };
    html("/og/property-first",
         htmlPage("<title>Property first</title>\n"
                  "<meta property=\"og:title\" content=\"Property first\">\n"
                  "<meta property=\"og:description\" content=\"Tags with property before content\">\n"
                  "<meta property=\"og:image\" content=\"https://img.test/property-first.png\">\n"));
    html("/og/content-first",
         htmlPage("<title>Content first</title>\n"
                  "<META CONTENT='Content first' PROPERTY='og:title'>\n"
                  "<meta content=\"Tags with content before property\" property=\"og:description\"/>\n"
                  "<meta content=https://img.test/content-first.png property=og:image>\n"));
    html("/og/property-and-name",
         htmlPage("<meta name=\"og:description\" property=\"og:title\" content=\"Property wins\">\n"
                  "<meta property=\"og:description\" name=\"og:title\" content=\"Property wins again\">\n"
                  "<meta name=\"og:image\" content=\"https://img.test/by-name.png\">\n"));
    html("/og/repeated-image", htmlPage("<meta property=\"og:title\" content=\"Gallery\">\n"
                                        "<meta property=\"og:image\" content=\"https://img.test/first.png\">\n"
                                        "<meta property=\"og:image\" content=\"https://img.test/second.png\">\n"
                                        "<meta property=\"og:image\" content=\"https://img.test/third.png\">\n"
                                        "<meta property=\"og:title\" content=\"Gallery again\">\n"));
    html("/og/entities",
         htmlPage("<title>Fish &amp; Chips &#8211; &#x41;&#66;C</title>\n"
                  "<meta property=\"og:title\" content=\"Fish &amp; Chips &lt;b&gt; &#8211; &#x41;&#66;C\">\n"
                  "<meta property=\"og:description\" content=\"&quot;Q&quot; &apos;A&apos; &euro;5 &copy;&reg; "
                  "&amp;lt; &#0; &#xD800; &#x110000; &#65 &bogus;\">\n"
                  "<meta property=\"og:image\" content=\"https://img.test/e.png?a=1&amp;b=2\">\n"));
    html("/og/long", longPage());
    {
        Page png;
        png.path = "/og/image.png";
        png.contentType = "image/png";
        png.body = std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) + std::string(2048, '\0');
        p.push_back(std::move(png));
    }
    {
        Page moved;
        moved.path = "/og/redirect";
        moved.status = 302;
        moved.contentType = "text/html";
        moved.location = "/og/property-first";
        moved.body = "<a href=\"/og/property-first\">moved</a>";
        p.push_back(std::move(moved));
    }
    {
        Page missing;
        missing.path = "/og/missing";
        missing.status = 404;
        missing.contentType = kHtml;
        missing.body = htmlPage("<title>Not found</title>\n<meta property=\"og:title\" content=\"Not found\">\n");
        p.push_back(std::move(missing));
    }
    {
        Page stalled;
        stalled.path = "/og/stalled";
        stalled.stall = true;
        p.push_back(std::move(stalled));
    }
    html("/og/latin1",
         htmlPage("<title>Latin page</title>\n"
                  "<meta property=\"og:title\" content=\"Caf\xE9 cr\xE8me\">\n"
                  "<meta property=\"og:description\" content=\"Cr\xEApes \xE0 la carte\">\n"
                  "<meta property=\"og:image\" content=\"https://img.test/latin.png\">\n"),
         "text/html; charset=ISO-8859-1");
    html("/og/after-body",
         htmlPage("<title>Head only</title>\n", "<meta property=\"og:title\" content=\"In the body\">\n"
                                                "<meta property=\"og:image\" content=\"https://img.test/body.png\">"));
    html("/og/no-title", htmlPage("<meta property=\"og:type\" content=\"website\">\n"));
    return p;
}

} // namespace

const std::vector<Page>& Catalog::pages()
{
    static const std::vector<Page> all = build();
    return all;
}

const Page* Catalog::find(const std::string& path)
{
    for (const Page& page : pages())
        if (page.path == path) return &page;
    return nullptr;
}

} // namespace DevService::Pages
