#pragma once
// TKL::Ivr::IvrJson: the strict reads of the call-flow document: a member present with another
// JSON type than asked for throws TallikRest::JsonTypeError; absent (or null) takes the default.
#include "TallikRest/Json.h"

#include <QString>

namespace TKL::Ivr::IvrJson {

using TallikRest::Json;

QString text(const Json& object, const char* key, const QString& fallback = {});
// The member as an object, null when absent; throws when it is there and not an object.
const Json* object(const Json& object, const char* key);
const Json* array(const Json& object, const char* key);
// A required member of that type; throws when absent.
const Json& requiredObject(const Json& object, const char* key);
QString requiredText(const Json& object, const char* key);
// A decimal integer text (optional sign), or fallback when it does not parse.
int64_t decimal(const QString& text, int64_t fallback);

} // namespace TKL::Ivr::IvrJson
