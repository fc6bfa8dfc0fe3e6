#pragma once
// DevService::WebApi::qrPng: a QR code of a text as a PNG picture (8-bit grey, black modules on
// white with a four-module quiet zone, each module scale × scale pixels).
#include <string>

namespace DevService::WebApi {

// Throws std::runtime_error when the text cannot be encoded.
std::string qrPng(const std::string& text, int scale = 5);

} // namespace DevService::WebApi
