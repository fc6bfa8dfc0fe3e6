// Feeds arbitrary bytes to the XML parser with listeners that push, replace and skip children and
// read attributes, so every dispatch path of the SAX stack runs.
#include "FuzzLog.h"
#include "XML/AttributesStorage.h"
#include "XML/Escape.h"
#include "XML/Listener.h"
#include "XML/Parser.h"
#include "XML/SkipOneTag.h"
#include "XML/SkipTag.h"
#include "XML/XMLException.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Reused across children and inputs; it resets itself on release.
XML::SkipTag g_embedded{false, 1};

// Its listener choices depend on the first letter of a child's name, so the input itself steers
// which listeners get stacked.
class FuzzListener : public XML::Listener {
public:
    explicit FuzzListener(bool heap, bool replace = false) : m_heap(heap), m_replace(replace) {}

    XML::Listener* onChildTag(const std::string& name, const XML::AttributesStorage& a) override
    {
        (void)a.getOr("id", "");
        // getInt takes no fallback, so it runs only when the attribute is present.
        if (a.has("n")) (void)a.getInt("n");
        if (a.has("u")) (void)a.getUIntOr("u", 0);
        if (a.has("c")) (void)a.getChoice("c", "on", "off");
        switch (name.empty() ? 0 : name[0]) {
        case 'p': return new FuzzListener(true);
        case 'r': return new FuzzListener(true, true);
        case 's': return new XML::SkipTag();
        case 'o': return new XML::SkipOneTag(name, 0);
        case 'e': return &g_embedded;
        // Returning nullptr keeps the child here, so its end tag must be counted too: in
        // <a><x></x></a>, m_depth goes 1, 2, 1, 0.
        default: ++m_depth; return nullptr;
        }
    }

    void onStart(const std::string&, const XML::AttributesStorage&) override { m_depth = 1; }

    bool onEndTag(const std::string&) override
    {
        std::string out;
        XML::decodeEntities(out, text);
        XML::appendEscaped(out, text);
        // Cleared so that the next end tag does not process this text again.
        text.clear();
        return --m_depth <= 0;
    }

    bool replacedByChild() override { return m_replace; }

    void release() override
    {
        // Only listeners made with new delete themselves; the root lives on the stack and passes
        // false.
        if (m_heap) delete this;
    }

private:
    bool m_heap;
    bool m_replace;
    int m_depth = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    // parseBuffer takes a 32-bit length, and a larger size would be truncated by the cast.
    if (size > 0xFFFFFFFFu) return 0;
    FuzzListener root(false);
    {
        XML::Parser parser;
        // This byte is still parsed: '<' is 0x3C, so it leaves the flag alone, while a leading tab
        // (0x09) sets it.
        if (size && (data[0] & 1)) parser.stack().deliverFirstStart = true;
        try {
            parser.parseBuffer(data, static_cast<uint32_t>(size), &root);
        } catch (const Exception&) {}
    }
    return 0;
}
