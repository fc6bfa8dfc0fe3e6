// The Open Graph scan of the fixture pages: OGMetaLoader's scanner against libxml2's HTML parser
// reading the same tags (title text; og:title, og:description, og:image by property, else name;
// first occurrence) through SAX callbacks and stopping at the body element, as ours does. Each
// iteration makes a fresh loader (ours) or parser context (libxml2). Bytes processed are the pages'
// sizes. Case 0: every HTML fixture page once; case 1: the 100 KiB page.
#include "ASIO/EventLoop.h"
#include "DevService/Pages/Catalog.h"
#include "RefObj.h"
#include "ZAZ/UI/Chats/OGMetaLoader.h"

#include <benchmark/benchmark.h>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// What both scanners must agree on; the defaulted comparison serves the check at startup.
struct Preview {
    std::string title, ogTitle, ogDescription, ogImage;
    bool operator==(const Preview&) const = default;
};

const std::vector<std::string>& pages(int which)
{
    // Both sets are copied from the catalog once, on the first call. The benchmarks fetch their
    // set before the timed loop, so the copying is not measured.
    static const std::vector<std::string> sets[2] = {
        [] {
            std::vector<std::string> out;
            for (const DevService::Pages::Page& p : DevService::Pages::Catalog::pages())
                if (p.status == 200 && p.contentType.find("html") != std::string::npos) out.push_back(p.body);
            return out;
        }(),
        {DevService::Pages::Catalog::find("/og/long")->body},
    };
    return sets[which];
}

int64_t bytesOf(int which)
{
    int64_t n = 0;
    for (const std::string& p : pages(which)) n += static_cast<int64_t>(p.size());
    return n;
}

ASIO::EventLoop& loop()
{
    // Shared by all loaders, so an iteration pays for a loader but not for a loop.
    static ASIO::EventLoop l(false);
    return l;
}

Preview scanOurs(const std::string& page)
{
    auto loader = makeRef<ZAZ::UI::OGMetaLoader>(loop());
    loader->parsePage(page);
    return {loader->title, loader->ogTitle, loader->ogDescription, loader->ogImage};
}

// ---- libxml2 ----

struct SaxState {
    // onStart needs the context to stop the parser, and the callbacks receive only this struct.
    htmlParserCtxtPtr ctxt = nullptr;
    Preview preview;
    bool inTitle = false;
    bool titleDone = false;
    // The parser may deliver one title in several pieces, so they are gathered here until the end
    // tag.
    std::string titleText;
};

bool equalsNoCase(const xmlChar* a, const char* b)
{
    return a && xmlStrcasecmp(a, reinterpret_cast<const xmlChar*>(b)) == 0;
}

void onStart(void* user, const xmlChar* name, const xmlChar** attrs)
{
    auto* s = static_cast<SaxState*>(user);
    if (equalsNoCase(name, "body")) {
        xmlStopParser(s->ctxt);
        return;
    }
    if (equalsNoCase(name, "title")) {
        // Once a title has ended, a later one leaves inTitle false and its text is ignored.
        s->inTitle = !s->titleDone;
        return;
    }
    if (!equalsNoCase(name, "meta") || !attrs) return;
    const xmlChar *property = nullptr, *nameAttr = nullptr, *content = nullptr;
    // attrs is a null-terminated list of name and value pairs, hence the step of 2.
    for (const xmlChar** a = attrs; a[0]; a += 2) {
        if (equalsNoCase(a[0], "property"))
            property = a[1];
        else if (equalsNoCase(a[0], "name") && !nameAttr)
            nameAttr = a[1];
        else if (equalsNoCase(a[0], "content") && !content)
            content = a[1];
    }
    // A property attribute wins even when it is not an Open Graph one: property="x" with
    // name="og:title" sets nothing.
    const xmlChar* key = property ? property : nameAttr;
    if (!key || !content) return;
    std::string* target = equalsNoCase(key, "og:title")         ? &s->preview.ogTitle
                          : equalsNoCase(key, "og:description") ? &s->preview.ogDescription
                          : equalsNoCase(key, "og:image")       ? &s->preview.ogImage
                                                                : nullptr;
    // Only an empty target is filled, so the first non-empty value stays; a tag with empty content
    // leaves room for a later one.
    if (target && target->empty()) target->assign(reinterpret_cast<const char*>(content));
}

void onEnd(void* user, const xmlChar* name)
{
    auto* s = static_cast<SaxState*>(user);
    if (s->inTitle && equalsNoCase(name, "title")) {
        s->inTitle = false;
        s->titleDone = true;
        std::string& t = s->titleText;
        const size_t b = t.find_first_not_of(" \t\r\n");
        const size_t e = t.find_last_not_of(" \t\r\n");
        // Trims the ends: for "  Hi \n", b is 2 and e is 3, giving the 2 characters "Hi". An
        // all-blank title has b at npos, where substr would throw, so it becomes empty.
        s->preview.title = b == std::string::npos ? std::string() : t.substr(b, e - b + 1);
    }
}

void onCharacters(void* user, const xmlChar* text, int len)
{
    auto* s = static_cast<SaxState*>(user);
    // The text is not null-terminated; len alone bounds it.
    if (s->inTitle) s->titleText.append(reinterpret_cast<const char*>(text), static_cast<size_t>(len));
}

void quiet(void*, const char*, ...) {}

Preview scanLibxml2(const std::string& page)
{
    htmlSAXHandler sax;
    // Callbacks left null are skipped by the parser, so the struct must be cleared before the few
    // that matter are set.
    std::memset(&sax, 0, sizeof sax);
    sax.startElement = onStart;
    sax.endElement = onEnd;
    sax.characters = onCharacters;
    sax.warning = quiet;
    sax.error = quiet;
    SaxState state;
    // No input is passed yet, so no callback can run before state.ctxt is set on the next line;
    // onStart would otherwise stop a null context.
    htmlParserCtxtPtr ctxt = htmlCreatePushParserCtxt(&sax, &state, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8);
    state.ctxt = ctxt;
    htmlCtxtUseOptions(ctxt, HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | HTML_PARSE_RECOVER);
    // The whole page goes in as one chunk, and the final 1 marks the end of input. Parsing ends
    // early if onStart meets the body.
    htmlParseChunk(ctxt, page.data(), static_cast<int>(page.size()), 1);
    htmlFreeParserCtxt(ctxt);
    return state.preview;
}

// Called after the timing loop, when the iteration count is final. The byte total is that count
// times the size of the set, as each iteration scans every page in it.
void label(benchmark::State& state)
{
    state.SetLabel(state.range(0) == 0 ? "fixture pages" : "100 KiB page");
    state.SetBytesProcessed(int64_t(state.iterations()) * bytesOf(int(state.range(0))));
}

void OGScan_Tallik(benchmark::State& state)
{
    const auto& set = pages(int(state.range(0)));
    for (auto _ : state)
        for (const std::string& p : set) benchmark::DoNotOptimize(scanOurs(p));
    label(state);
}

void OGScan_Libxml2(benchmark::State& state)
{
    const auto& set = pages(int(state.range(0)));
    for (auto _ : state)
        for (const std::string& p : set) benchmark::DoNotOptimize(scanLibxml2(p));
    label(state);
}

// Both read the same values from the plain pages (entities and non-UTF-8 text differ by design).
[[maybe_unused]] const bool g_checked = [] {
    // Runs during static initialisation, before any benchmark. A difference is reported on stderr
    // but does not stop the run.
    for (const char* path : {"/og/property-first", "/og/content-first", "/og/repeated-image", "/og/after-body"}) {
        // The result of find is dereferenced unchecked, so each path listed must exist in the
        // catalog.
        const std::string& page = DevService::Pages::Catalog::find(path)->body;
        if (!(scanOurs(page) == scanLibxml2(page)))
            std::fprintf(stderr, "bench_preview: results differ for %s\n", path);
    }
    return true;
}();

} // namespace

// The arguments index the two sets in pages(); a further case needs a set there and a label too.
BENCHMARK(OGScan_Tallik)->Arg(0)->Arg(1);
BENCHMARK(OGScan_Libxml2)->Arg(0)->Arg(1);
BENCHMARK_MAIN();
