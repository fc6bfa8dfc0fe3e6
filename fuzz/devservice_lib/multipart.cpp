// Fuzzes the multipart/form-data reader and the request-text helpers of the web API module.
#include "FuzzLog.h"
#include "DevService/Decimal.h"
#include "DevService/WebApi/JsonReply.h"
#include "DevService/WebApi/Multipart.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void check(bool ok)
{
    // Traps in every build, unlike assert, which NDEBUG removes.
    if (!ok) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    std::string_view in(reinterpret_cast<const char*>(data), size);
    // First line: a Content-Type value; the rest: the body.
    size_t eol = in.find('\n');
    // Without a newline the whole input is the type and the body stays empty.
    std::string_view type = eol == std::string_view::npos ? in : in.substr(0, eol);
    std::string_view body = eol == std::string_view::npos ? std::string_view() : in.substr(eol + 1);
    std::string boundary = DevService::WebApi::multipartBoundary(type);
    check(boundary.size() <= 70);
    if (auto parts = DevService::WebApi::parseMultipart(body, boundary.empty() ? "b" : boundary)) {
        size_t total = 0;
        for (const auto& p : *parts) {
            // This compares contents, not positions; empty data matches too.
            check(body.find(p.data) != std::string_view::npos);
            total += p.data.size();
        }
        // Catches parts that overlap: two 6-byte parts from a 10-byte body would trap.
        check(total <= body.size());
    }
    std::string text(in.substr(0, 32));
    if (auto v = DevService::decimal(text)) check(std::to_string(*v).size() <= text.size());
    // The limits count the leading '+', leaving 6 to 15 characters after it; the size test also
    // guards the index.
    if (auto p = DevService::WebApi::normalPhone(text)) check(p->size() >= 7 && p->size() <= 16 && (*p)[0] == '+');
    return 0;
}
