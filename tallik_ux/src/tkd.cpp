// Exports of the common frame: native strings and buffers, error records, application facts and
// the UI queue's drain.
#include "tkd_api.h"

#include "Log/Log.h"
#include "TKD/ExportGuard.h"
#include "TKD/Handle.h"
#include "TKD/Text.h"
#include "TKD/UxApplication.h"
#include "TKD/UxWindow.h"
#include "TKE/AppError.h"
#include "TKE/UIQueue.h"
#include "Utils/Buffer.h"
#include "Utils/Clock.h"

#include <string>

using TKD::guarded;
using TKD::view;

namespace {

// A view of one of the application's fixed texts; empty without the application.
template <class Field>
tkd_EString infoText(Field field)
{
    // The field is a pointer to a member of Info, so one helper serves all the fixed texts. The
    // view points into the application's own string and is good only while that string is
    // unchanged.
    TKD::UxApplication* app = TKD::UxApplication::instance();
    return app ? view(app->info().*field) : tkd_EString{};
}

} // namespace

// Gives the caller a writable block and the handle that owns it. The handle must go back to
// tkd_destroyStdString, since nothing else here frees the string.
tkd_stdString tkd_createStdString(int32_t size) noexcept
{
    return guarded<tkd_stdString>(__func__, [&] {
        // Checked before the cast to size_t, where -1 would become the largest possible size.
        if (size < 0) {
            LOG_PNC("tkd_createStdString: size %i", size);
            return tkd_stdString{};
        }
        // The characters start as zeros: size 5 gives five zero bytes to write over, followed by
        // the string's own terminator.
        auto* s = new std::string(static_cast<size_t>(size), '\0');
        return tkd_stdString{s->data(), TKD::handleOf<tkd_string>(s)};
    });
}

// Shrinking cuts the text and growing adds zero bytes at the end. The block may move, so the
// caller must go on with the returned pointer and drop earlier pointers and views of this string.
char* tkd_stdStringSetSize(tkd_string* str, int32_t size) noexcept
{
    return guarded<char*>(__func__, [&]() -> char* {
        std::string* s = TKD::nativeString(str);
        if (!s || size < 0) {
            LOG_PNC("tkd_stdStringSetSize(%p, %i): refused", str, size);
            return nullptr;
        }
        s->resize(static_cast<size_t>(size), '\0');
        return s->data();
    });
}

// The view borrows the string's characters; a later resize or destroy of the string ends it.
tkd_EString tkd_stdStringVal(tkd_string* str) noexcept
{
    return guarded<tkd_EString>(__func__, [&] {
        std::string* s = TKD::nativeString(str);
        return s ? view(*s) : tkd_EString{};
    });
}

// Deleting null does nothing, so a null handle is harmless, but a handle may be passed only once.
void tkd_destroyStdString(tkd_string* str) noexcept
{
    guarded<void>(__func__, [&] { delete TKD::nativeString(str); });
}

tkd_stdBuffer tkd_createBuffer(int32_t size) noexcept
{
    return guarded<tkd_stdBuffer>(__func__, [&] {
        if (size < 0) {
            LOG_PNC("tkd_createBuffer: size %i", size);
            return tkd_stdBuffer{};
        }
        auto* b = new Utils::Buffer(static_cast<uint32_t>(size));
        b->resize(static_cast<uint32_t>(size));
        // For size 0 the data pointer is null while the handle is real and still has to be
        // destroyed. Callers should therefore tell a refusal by the null handle, not by the null
        // data.
        return tkd_stdBuffer{size == 0 ? nullptr : reinterpret_cast<char*>(b->data()), TKD::handleOf<tkd_buffer>(b)};
    });
}

// Takes only handles from tkd_createBuffer: the handle is turned back into a Utils::Buffer, a
// different type from the strings above.
void tkd_destroyBuffer(tkd_buffer* buffer) noexcept
{
    guarded<void>(__func__, [&] { delete TKD::objectOrNull<Utils::Buffer>(buffer); });
}

// The title is the error's description field. The view lives no longer than the error, and a null
// error gives an empty text.
tkd_EString tkd_err_title(tkd_error* error) noexcept
{
    return guarded<tkd_EString>(__func__, [&] {
        auto* e = TKD::objectOrNull<TKE::AppError>(error);
        return e ? view(e->description) : tkd_EString{};
    });
}

tkd_EString tkd_err_message(tkd_error* error) noexcept
{
    return guarded<tkd_EString>(__func__, [&] {
        auto* e = TKD::objectOrNull<TKE::AppError>(error);
        return e ? view(e->message) : tkd_EString{};
    });
}

tkd_EString tkd_apiURL(void) noexcept
{
    return guarded<tkd_EString>(__func__, [] { return infoText(&TKD::UxApplication::Info::apiURL); });
}

tkd_EString tkd_webURL(void) noexcept
{
    return guarded<tkd_EString>(__func__, [] { return infoText(&TKD::UxApplication::Info::webURL); });
}

tkd_EString tkd_recordingURL(void) noexcept
{
    return guarded<tkd_EString>(__func__, [] { return infoText(&TKD::UxApplication::Info::recordingURL); });
}

tkd_EString tkd_talkURL(void) noexcept
{
    return guarded<tkd_EString>(__func__, [] { return infoText(&TKD::UxApplication::Info::talkURL); });
}

tkd_EString tkd_clientId(void) noexcept
{
    return guarded<tkd_EString>(__func__, [] { return infoText(&TKD::UxApplication::Info::clientId); });
}

tkd_EString tkd_clientSecret(void) noexcept
{
    return guarded<tkd_EString>(__func__, [] { return infoText(&TKD::UxApplication::Info::clientSecret); });
}

tkd_EString tkd_giphyKey(void) noexcept
{
    return guarded<tkd_EString>(__func__, [] { return infoText(&TKD::UxApplication::Info::giphyKey); });
}

tkd_EString tkd_platform(void) noexcept
{
    // Static, so the returned view stays valid after the call. The array holds the terminator too,
    // so the length is 4 - 1 = 3.
    static const char kPlatform[] = "win";
    return view(kPlatform, sizeof(kPlatform) - 1);
}

int32_t tkd_isProdBuild(void) noexcept
{
    return 1;
}

int32_t tkd_isQaBuild(void) noexcept
{
    return 0;
}

// Reads the TKE application, while the URL and key texts come from TKD::UxApplication, so each has
// its own null test. The view borrows the application's string.
tkd_EString tkd_appDir(void) noexcept
{
    return guarded<tkd_EString>(__func__, [] {
        TKE::Application* app = TKE::Application::instance();
        return app ? view(app->appDir) : tkd_EString{};
    });
}

tkd_EString tkd_exeDir(void) noexcept
{
    return guarded<tkd_EString>(__func__, [] {
        TKE::Application* app = TKE::Application::instance();
        return app ? view(app->exeDir) : tkd_EString{};
    });
}

uint64_t tkd_appTime(void) noexcept
{
    return Utils::monotonicMs();
}

tkd_EString tkd_appVersion(tkd_string* str) noexcept
{
    return guarded<tkd_EString>(__func__, [&] {
        TKE::Application* app = TKE::Application::instance();
        // The version text is built for this call, so it is written into the caller's string
        // instead of being returned as a view of the temporary. Without an application an empty
        // text is written.
        return TKD::writeInto(str, app ? app->version.toString() : std::string());
    });
}

// Does the same write as tkd_appVersion, but the caller reads the text from its own string.
void tkd_getVersion(tkd_string* str) noexcept
{
    guarded<void>(__func__, [&] {
        TKE::Application* app = TKE::Application::instance();
        TKD::writeInto(str, app ? app->version.toString() : std::string());
    });
}

tkd_queue* tkd_getQueue(tkd_window* window) noexcept
{
    return TKD::handleOf<tkd_queue>(guarded<void*>(__func__, [&]() -> void* {
        auto* w = TKD::objectOrNull<TKD::UxWindow>(window);
        // The bare pointer carries no reference, so the caller must not use the queue after its
        // owners let it go. A null window gives a null queue, which tkd_runAll logs and skips.
        return w ? w->queue().get() : nullptr;
    }));
}

// Runs the queue on the calling thread, so it belongs on the UI thread whose work the queue
// carries.
void tkd_runAll(tkd_queue* queue) noexcept
{
    guarded<void>(__func__, [&] {
        if (!queue) {
            LOG_PNC("Fail tkd_runAll for NULL (%p)", queue);
            return;
        }
        // The result is used without another test, which is why a null handle has to be turned
        // away above.
        TKD::objectOrNull<TKE::UIQueue>(queue)->runAll();
    });
}
