#pragma once
// Tallik::App::MWPage: the pages of the main window, in index order.
#include <QString>

#include <array>

namespace Tallik::App {

enum class MWPage { home, phone, contacts, chat, groups, profile, settings };

inline constexpr std::array<MWPage, 7> kMWPages{MWPage::home,   MWPage::phone,   MWPage::contacts, MWPage::chat,
                                                MWPage::groups, MWPage::profile, MWPage::settings};

// The member's name ("contacts").
QString nameOf(MWPage page);
// "MWPage.contacts".
QString toString(MWPage page);

} // namespace Tallik::App
