#pragma once
// DevService::Chat::GalleryFiles: the bytes of the gallery chat's files, made here: a silent MP3
// (MPEG-1 Layer III, 48 kHz mono, 128 kbit/s frames whose granules hold no data), a vCard 3.0
// card, a PNG picture and a voicemail transcript. Plain functions; any thread.
#include <cstdint>
#include <string>

namespace DevService::Chat::GalleryFiles {

// Frames of 24 ms, seconds long.
std::string silentMp3(uint32_t seconds);
std::string vcard(const std::string& name, const std::string& phone, const std::string& email);

struct Picture {
    std::string png;
    uint32_t width = 0, height = 0;
};
// A picture of a link (a QR code of it).
Picture picture(const std::string& link);

std::string transcript(const std::string& caller);

} // namespace DevService::Chat::GalleryFiles
