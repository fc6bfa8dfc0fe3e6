#pragma once
// DevService::WebApi JSON helpers for request bodies and replies (nlohmann-json).
#include "DevService/Decimal.h"
#include "DevService/Http.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace DevService::WebApi {

using Json = nlohmann::json;

// The body as a JSON object (the one parsed off the I/O thread when there is one), or null (and a
// 400 reply) when it is not one.
std::shared_ptr<const Json> bodyObject(const HttpRequest& req, HttpResponse& res);
// A member as text: strings as they are, numbers in decimal, anything else empty.
std::string textOf(const Json& obj, const char* key);
// A phone number as "+" and 6-15 digits (a missing "+" is added); nullopt for anything else.
std::optional<std::string> normalPhone(const std::string& s);
void reply(HttpResponse& res, int status, const Json& body);
// {"retcode": retcode, "error_description": description[, "error": error]}.
void fail(HttpResponse& res, int status, int retcode, const std::string& description, const std::string& error = {});

} // namespace DevService::WebApi
