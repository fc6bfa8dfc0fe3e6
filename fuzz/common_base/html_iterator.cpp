// Fuzzes the HTML tokenizer with page text: every token and attribute must lie inside the input,
// positions must only move forward, and the end of the text must come after finitely many steps.
#include "FuzzLog.h"
#include "Utils/HtmlIterator.h"
#include "Utils/StrSlice.h"

#include <cstdint>
#include <string>

namespace {

void check(bool ok)
{
    if (!ok) __builtin_trap();
}

void inside(Utils::StrSlice s, const char* begin, const char* end)
{
    if (!s.ptr) return;
    check(s.len >= 0 && s.ptr >= begin && s.ptr + s.len <= end);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    std::string text(reinterpret_cast<const char*>(data), size);
    const char* begin = text.data();
    const char* end = begin + text.size();
    Utils::HtmlIterator it(Utils::StrSlice(begin, static_cast<int32_t>(text.size())));
    const char* last = begin;
    for (size_t steps = 0;; ++steps) {
        check(steps <= text.size() + 1);
        const auto& tok = it.next();
        if (tok.kind == Utils::HtmlIterator::EndOfText) {
            check(tok.name.len == 0);
            check(it.next().kind == Utils::HtmlIterator::EndOfText);
            break;
        }
        check(tok.start >= last && tok.start < end);
        check(it.position() > tok.start && it.position() <= end);
        inside(tok.name, begin, end);
        for (const auto& a : tok.attributes) {
            inside(a.name, begin, end);
            inside(a.value, begin, end);
        }
        last = it.position();
    }
    return 0;
}
