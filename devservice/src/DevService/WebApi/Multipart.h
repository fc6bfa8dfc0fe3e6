#pragma once
// DevService::WebApi::Multipart: reads a multipart/form-data body into its parts.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace DevService::WebApi {

struct MultipartPart {
    std::string name;        // form field name
    std::string filename;    // as sent; empty when the part carries none
    std::string contentType;
    std::string data;
};

// The boundary parameter of a Content-Type value, or empty when it has none.
std::string multipartBoundary(std::string_view contentType);
// Splits body by boundary; nullopt when the body is not well formed (missing delimiters, a part
// without its blank line, no closing delimiter).
std::optional<std::vector<MultipartPart>> parseMultipart(std::string_view body, std::string_view boundary);

} // namespace DevService::WebApi
