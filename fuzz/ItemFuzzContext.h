#pragma once
// What fuzz targets of the history's items share: the native functions an item's row reaches
// beyond the metadata readers (scratch strings, the network image cache, the voicemail player and
// the downloader, none of which hands out an object; the web address the link matchers read),
// the one offscreen UI context of the process over a resolver (FuzzStubs::itemResolve by default)
// and a manual clock, and a depth-first walk of an element tree.
#include "MessageMetaStubs.h"
#include "Tallik/Chat/Elements/Element.h"
#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"

#include <QApplication>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace FuzzStubs {

inline tkd_stdString createStdString(int32_t) noexcept
{
    auto* s = new std::string();
    return {s->data(), reinterpret_cast<tkd_string*>(s)};
}
// The context's scratch strings are made when a window starts; without one they are null.
inline std::string& stringOf(void* str)
{
    static std::string scratch;
    return str ? *static_cast<std::string*>(str) : scratch;
}
inline char* stdStringSetSize(void* str, int32_t size) noexcept
{
    std::string* s = &stringOf(str);
    s->resize(size > 0 ? size_t(size) : 0);
    return s->data();
}
inline tkd_EString stdStringVal(void* str) noexcept
{
    std::string* s = &stringOf(str);
    return {s->data(), int32_t(s->size()), 0};
}
inline void* nicCreate(void*, void*) noexcept
{
    return nullptr;
}
inline void* nicCreateOfKind(void*, int32_t, void*) noexcept
{
    return nullptr;
}
inline void nicSetLink(void*, const tkd_nic_Link*) noexcept {}
inline void nicSetRefId(void*, int32_t) noexcept {}
inline int32_t nicGetRefId(void*) noexcept
{
    return -1;
}
inline tkd_nic_Data nicData(void*) noexcept
{
    return {};
}
inline void nicVoid(void*) noexcept {}
inline void* vmpRequest(uint64_t) noexcept
{
    return nullptr;
}
inline void* dnlCreate(void*) noexcept
{
    return nullptr;
}
inline tkd_EString webURL() noexcept
{
    return {"https://tallik.test", 19, 0};
}

inline void* itemResolve(const char* name)
{
    const std::string_view n(name);
    if (n == "tkd_createStdString") return reinterpret_cast<void*>(&createStdString);
    if (n == "tkd_stdStringSetSize") return reinterpret_cast<void*>(&stdStringSetSize);
    if (n == "tkd_stdStringVal") return reinterpret_cast<void*>(&stdStringVal);
    if (n == "tkd_nic_create") return reinterpret_cast<void*>(&nicCreate);
    if (n == "tkd_nic_createOfKind") return reinterpret_cast<void*>(&nicCreateOfKind);
    if (n == "tkd_nic_setLink") return reinterpret_cast<void*>(&nicSetLink);
    if (n == "tkd_nic_setRefId") return reinterpret_cast<void*>(&nicSetRefId);
    if (n == "tkd_nic_getRefId") return reinterpret_cast<void*>(&nicGetRefId);
    if (n == "tkd_nic_data") return reinterpret_cast<void*>(&nicData);
    if (n == "tkd_nic_unlockData" || n == "tkd_nic_destroy") return reinterpret_cast<void*>(&nicVoid);
    if (n == "tkd_vmp_request") return reinterpret_cast<void*>(&vmpRequest);
    if (n == "tkd_dnl_create") return reinterpret_cast<void*>(&dnlCreate);
    if (n == "tkd_webURL") return reinterpret_cast<void*>(&webURL);
    return messageMetaResolve(name);
}

} // namespace FuzzStubs

namespace Fuzz {

// The process's offscreen application and UI context, made on first use.
inline TKD::UiContext& itemContext(const char* program, void* (*resolve)(const char*) = &FuzzStubs::itemResolve)
{
    static TKD::UiContext* ctx = [&] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static std::string name = program;
        static char* argv[] = {name.data(), nullptr};
        new QApplication(argc, argv);
        return new TKD::UiContext(1, resolve, std::make_unique<TKD::ManualScheduler>());
    }();
    return *ctx;
}

inline void walkElements(Tallik::Chat::Elements::Element& e,
                         const std::function<void(Tallik::Chat::Elements::Element&)>& fn)
{
    fn(e);
    for (auto& c : e.children()) walkElements(*c, fn);
}

} // namespace Fuzz
