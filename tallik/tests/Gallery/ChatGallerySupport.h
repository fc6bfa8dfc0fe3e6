#pragma once
// What the chat shots share: the persona's users (so that headers, bars, popups and notices name
// them) and picture files to attach.
#include "TKDFake/Core.h"
#include "TKDFake/Objects.h"
#include "UiSupport/PictureFile.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <utility>

namespace Gallery {

// Users of the persona's users list by id; install() scripts the list and its look-ups. A
// persona takes its users list when made, so a client made before must be made again.
class ChatUsers {
public:
    void install(std::initializer_list<std::pair<uint64_t, const char*>> named)
    {
        for (const auto& [uid, name] : named) {
            TKDFake::User& u = TKDFake::Core::instance().make<TKDFake::User>();
            u.info.uid = uid;
            u.info.flags = 3;
            u.info.name = u.view(name);
            m_users[uid] = u.handle();
        }
        TKD_FAKE_ON(tkd_zaz_per_usersList, [this](void*) -> void* { return &m_list; });
        TKD_FAKE_ON(tkd_zaz_ul_findUser, [this](void*, uint64_t uid) { return find(uid); });
        TKD_FAKE_ON(tkd_zaz_ul_needUser, [this](void*, uint64_t uid) { return find(uid); });
    }

private:
    void* find(uint64_t uid) const
    {
        auto it = m_users.find(uid);
        return it == m_users.end() ? nullptr : it->second;
    }
    std::map<uint64_t, void*> m_users;
    int m_list = 0;
};

using UiSupport::pictureFile;

} // namespace Gallery
