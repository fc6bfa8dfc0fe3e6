#pragma once
// TKD::UnhandledError: the UI's line for an error that nothing handled, at panic level:
// "[ZONE GUARD] Unhandled Ux exception: <text> StackTrace=" (C++ exceptions carry no trace, so it
// stays empty). Used for what UI work throws and for what asynchronous work fails with.
#include <exception>

namespace TKD {

class UiContext;

class UnhandledError {
public:
    // Nothing for none; a what() that cannot be read is written as an empty text.
    static void report(UiContext& ctx, std::exception_ptr error) noexcept;
};

} // namespace TKD
