#pragma once
// ZAZ::UI::FavoritesMgr: the favourite chats of the account, kept by the network-side client. The
// favourites requests are filled in by the chats stage. Not counted: the client deletes it.
namespace ZAZ::UI {

class NetClient;

class FavoritesMgr {
public:
    explicit FavoritesMgr(NetClient* client) : m_client(client) {}
    FavoritesMgr(const FavoritesMgr&) = delete;
    FavoritesMgr& operator=(const FavoritesMgr&) = delete;
    virtual ~FavoritesMgr() = default;

    // The session is established: the favourites list is loaded again.
    virtual void resync() {}
    // The session is lost: the held version is forgotten.
    virtual void reset() {}

protected:
    NetClient* m_client;
};

} // namespace ZAZ::UI
