#include "ZAZ/UI/FavoritesMgr.h"

#include "ZAZ/ProgressStatus.h"

namespace ZAZ::UI {

FavoritesMgr::FavoritesMgr(NetClient* client) : m_client(client) {}

FavoritesMgr::~FavoritesMgr() = default;

void FavoritesMgr::setFavorite(NetClient*, const ZAZ::ChatID&, bool) {}
void FavoritesMgr::doAddChat(const ZAZ::ChatID&) {}
void FavoritesMgr::doDelChat(const ZAZ::ChatID&) {}
void FavoritesMgr::flush() {}
void FavoritesMgr::onUserData(uint64_t, const std::vector<ZAZ::ChatID>&, uint32_t) {}
void FavoritesMgr::onUserDataProgress(uint32_t, ZAZ::ProgressStatus&) {}
void FavoritesMgr::resync() {}
void FavoritesMgr::reset() {}

} // namespace ZAZ::UI
