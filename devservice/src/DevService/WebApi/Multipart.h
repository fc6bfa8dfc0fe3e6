#pragma once
// DevService::WebApi::Multipart: reads a multipart/form-data body into its parts.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace DevService::WebApi {

struct MultipartPart {
    std::string name;     // form field name
    std::string filename; // as sent; empty when the part carries none
    std::string contentType;
    std::string data;
};

// A part whose bytes stay where they are: body.substr(offset, size).
struct MultipartSpan {
    std::string name, filename, contentType;
    size_t offset = 0, size = 0;
};

// The boundary parameter of a Content-Type value, or empty when it has none.
std::string multipartBoundary(std::string_view contentType);
// Splits body by boundary; nullopt when the body is not well formed (missing delimiters, a part
// without its blank line, no closing delimiter).
std::optional<std::vector<MultipartPart>> parseMultipart(std::string_view body, std::string_view boundary);
// The same, without copying the parts' bytes.
std::optional<std::vector<MultipartSpan>> multipartSpans(std::string_view body, std::string_view boundary);

} // namespace DevService::WebApi
