#pragma once
// Tallik::Login::LoginPage: the pages of the sign-in screen, and how a page asks for another.
#include <functional>

namespace Tallik::Login {

enum class LoginPage { wizard, qr, phone, signup };

// The sign-in screen's page switch, handed to its pages.
using ToPage = std::function<void(LoginPage)>;

} // namespace Tallik::Login
