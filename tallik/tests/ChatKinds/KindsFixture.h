#pragma once
// Message items of the other kinds over the items' fake chats, with the GIF service's routes
// behind the scripted transport (its key from the native side) and a recording service address.
#include "ChatItems/ItemsFixture.h"
#include "GifHost.h"

#include "Tallik/Chat/Messages/MessageActions.h"

#include <memory>

namespace ChatKinds {

class KindsFixture : public ChatItems::ItemsFixture {
protected:
    void SetUp() override
    {
        ItemsFixture::SetUp();
        gifs = std::make_unique<GifHost>(ctx(), http());
        TKD_FAKE_ON(tkd_recordingURL, [] {
            static const char url[] = "https://rec.example/r";
            return tkd_EString{url, int32_t(sizeof url - 1), 0};
        });
        ctx().single<Tallik::Chat::Messages::MessageActions>().openUrl = [this](const QString& u) {
            opened.push_back(u);
        };
    }
    void turns(int ms = 0) { gifs->turns(clock(), ms); }
    void serveAll() { gifs->serveAll(clock()); }

    std::unique_ptr<GifHost> gifs;
    std::vector<QString> opened;
};

} // namespace ChatKinds
