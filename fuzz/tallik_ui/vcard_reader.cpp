// The vCard reader over arbitrary text: every lookup the import makes.
#include "FuzzLog.h"
#include "Tallik/Utils/VCard.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const Tallik::Utils::VCard card(text);
        (void)card.name();
        (void)card.note();
        (void)card.typedTelephone();
        (void)card.getWordsOfPrefix("X-SOCIALPROFILE;TYPE=");
        (void)Tallik::Utils::VCard::strip(card.getWordOfPrefix("PHOTO;"));
        const QString escaped = Tallik::Utils::VCard::escape(text);
        // Escaping writes every line break as "\n".
        QString breaks = text;
        breaks.replace("\r\n", "\n").replace('\r', '\n');
        if (Tallik::Utils::VCard::unescape(escaped) != breaks) __builtin_trap();
    } catch (const std::runtime_error&) {}
    return 0;
}
