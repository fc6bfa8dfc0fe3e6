#pragma once
// Tallik::ProfileCards::UserGeneratedContentLayoutKey: what a page that hosts profile cards keeps
// of its cards' layout across its own rebuilds: the view state (expanded, page) of each shown card,
// by card identity, so that the layout built anew for the page goes on where the last one stood.
#include "Tallik/ProfileCards/UserGeneratedContentViews.h"

#include <map>
#include <memory>

namespace Tallik::ProfileCards {

struct UserGeneratedContentLayoutKey {
    std::map<const UserGeneratedContent*, std::shared_ptr<UserGeneratedContentViews::CardState>> states;
};

} // namespace Tallik::ProfileCards
