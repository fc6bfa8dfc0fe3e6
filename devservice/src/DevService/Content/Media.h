#pragma once
// DevService::Content::Media: voicemail audio and transcripts. "/content/vm/<name>.mp3" answers
// seeded bytes (query "size", default 64000) as audio/mpeg with byte ranges; "/content/vm/<name>.txt"
// answers the transcript text of name. The host's knobs add failures, delays, holds and drops.
#include "DevService/Content/Host.h"

#include <cstddef>
#include <string>

namespace DevService::Content::Media {

inline constexpr const char* kPrefix = "/content/vm/";

// The audio at path (decoded, without the query) of this size.
std::string audio(const std::string& path, size_t size);
// The transcript of the voicemail called name.
std::string transcript(const std::string& name);

void install(Host& host);

} // namespace DevService::Content::Media
