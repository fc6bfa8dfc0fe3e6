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
inline std::string& stringOf(tkd_string* str)
{
    static std::string scratch;
    return str ? *reinterpret_cast<std::string*>(str) : scratch;
}
inline char* stdStringSetSize(tkd_string* str, int32_t size) noexcept
{
    std::string* s = &stringOf(str);
    s->resize(size > 0 ? size_t(size) : 0);
    return s->data();
}
inline tkd_EString stdStringVal(tkd_string* str) noexcept
{
    std::string* s = &stringOf(str);
    return {s->data(), int32_t(s->size()), 0};
}
inline tkd_nic* nicCreate(tkd_string*, tkd_queue*) noexcept
{
    return nullptr;
}
inline tkd_nic* nicCreateOfKind(tkd_string*, int32_t, tkd_queue*) noexcept
{
    return nullptr;
}
inline void nicSetLink(tkd_nic*, const tkd_nic_Link*) noexcept {}
inline void nicSetRefId(tkd_nic*, int32_t) noexcept {}
inline int32_t nicGetRefId(tkd_nic*) noexcept
{
    return -1;
}
inline tkd_nic_Data nicData(tkd_nic*) noexcept
{
    return {};
}
inline void nicVoid(tkd_nic*) noexcept {}
inline tkd_vmp* vmpRequest(uint64_t) noexcept
{
    return nullptr;
}
inline tkd_dnl* dnlCreate(tkd_queue*) noexcept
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
    if (n == "tkd_createStdString") return stub<decltype(&tkd_createStdString)>(&createStdString);
    if (n == "tkd_stdStringSetSize") return stub<decltype(&tkd_stdStringSetSize)>(&stdStringSetSize);
    if (n == "tkd_stdStringVal") return stub<decltype(&tkd_stdStringVal)>(&stdStringVal);
    if (n == "tkd_nic_create") return stub<decltype(&tkd_nic_create)>(&nicCreate);
    if (n == "tkd_nic_createOfKind") return stub<decltype(&tkd_nic_createOfKind)>(&nicCreateOfKind);
    if (n == "tkd_nic_setLink") return stub<decltype(&tkd_nic_setLink)>(&nicSetLink);
    if (n == "tkd_nic_setRefId") return stub<decltype(&tkd_nic_setRefId)>(&nicSetRefId);
    if (n == "tkd_nic_getRefId") return stub<decltype(&tkd_nic_getRefId)>(&nicGetRefId);
    if (n == "tkd_nic_data") return stub<decltype(&tkd_nic_data)>(&nicData);
    if (n == "tkd_nic_unlockData") return stub<decltype(&tkd_nic_unlockData)>(&nicVoid);
    if (n == "tkd_nic_destroy") return stub<decltype(&tkd_nic_destroy)>(&nicVoid);
    if (n == "tkd_vmp_request") return stub<decltype(&tkd_vmp_request)>(&vmpRequest);
    if (n == "tkd_dnl_create") return stub<decltype(&tkd_dnl_create)>(&dnlCreate);
    if (n == "tkd_webURL") return stub<decltype(&tkd_webURL)>(&webURL);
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
