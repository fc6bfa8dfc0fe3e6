#pragma once
// Tallik::Mw::RecentItemInfoEx: a recent item received from the main window kept with what its
// list shows: the lower-case title for filtering, the title and the item's contact. It starts with
// an empty key and title; its owner fills them. A value.
#include "Tallik/Mw/RecentItemInfo.h"

#include <QString>

#include <memory>

namespace TKD::Zaz {
class ZazContact;
}

namespace Tallik::Mw {

struct RecentItemInfoEx {
    RecentItemInfo info;
    QString key;
    QString title;
    std::shared_ptr<TKD::Zaz::ZazContact> contact;
};

} // namespace Tallik::Mw
