#include "DevService/Chat/GalleryFiles.h"

#include "DevService/WebApi/QrImage.h"

namespace DevService::Chat::GalleryFiles {

namespace {

constexpr uint32_t kFrameBytes = 384; // 144 · 128000 / 48000, never padded

uint32_t bigEndian32(const std::string& b, size_t at)
{
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(b.at(at + i));
    return v;
}

} // namespace

std::string silentMp3(uint32_t seconds)
{
    // Sync, MPEG-1, Layer III, no CRC; 128 kbit/s, 48 kHz, no padding; mono. The zero side
    // information gives both granules no main data: silence.
    static constexpr unsigned char kHeader[] = {0xFF, 0xFB, 0x94, 0xC0};
    std::string frame(kFrameBytes, '\0');
    for (size_t i = 0; i < sizeof kHeader; ++i) frame[i] = static_cast<char>(kHeader[i]);
    std::string out;
    const uint32_t frames = seconds * 1000 / 24;
    out.reserve(static_cast<size_t>(frames) * kFrameBytes);
    for (uint32_t i = 0; i < frames; ++i) out += frame;
    return out;
}

std::string vcard(const std::string& name, const std::string& phone, const std::string& email)
{
    const size_t space = name.rfind(' ');
    const std::string first = space == std::string::npos ? name : name.substr(0, space);
    const std::string last = space == std::string::npos ? std::string() : name.substr(space + 1);
    return "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + name + "\r\nN:" + last + ";" + first +
           ";;;\r\nTEL;TYPE=CELL:" + phone + "\r\nEMAIL:" + email + "\r\nEND:VCARD\r\n";
}

Picture picture(const std::string& link)
{
    Picture p;
    p.png = WebApi::qrPng(link, 6);
    // The IHDR chunk follows the 8-byte signature and its own length and type.
    p.width = bigEndian32(p.png, 16);
    p.height = bigEndian32(p.png, 20);
    return p;
}

std::string transcript(const std::string& caller)
{
    return "Hi, this is " + caller + ". I tried to reach you about the gallery; call me back when you can.";
}

} // namespace DevService::Chat::GalleryFiles
