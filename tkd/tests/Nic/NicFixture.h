#pragma once
// A widgets application, a context on a manual clock over the fake core, and a fake image cache:
// one native object per address, whose bytes the test sets, with the link records and reference
// ids the models hand over.
#include "Frame/FakeFixture.h"
#include "TKD/ManualScheduler.h"
#include "TKD/Nic/NICImageClient.h"
#include "TKD/UiContext.h"
#include "TKDFake/MeetingsFake.h"

#include <QApplication>
#include <QBuffer>
#include <QColor>
#include <QImage>

#include <map>
#include <memory>
#include <string>

class NicFixture : public FakeFixture {
protected:
    struct Native {
        std::string url;
        std::string bytes;
        tkd_nic_Link link{};
        int unlocks = 0;
    };

    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "tkd_nic_tests";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        FakeFixture::SetUp();
        refIds.script<decltype(&::tkd_nic_setRefId), decltype(&::tkd_nic_getRefId)>("tkd_nic_setRefId",
                                                                                    "tkd_nic_getRefId");
        TKD_FAKE_ON(tkd_nic_create, [this](void* url, void*) -> void* {
            auto n = std::make_unique<Native>();
            n->url = *fake().text(url);
            n->bytes = bytes[n->url];
            Native* raw = n.get();
            natives.push_back(std::move(n));
            return raw;
        });
        TKD_FAKE_ON(tkd_nic_setLink, [this](void* h, const tkd_nic_Link* l) {
            static_cast<Native*>(h)->link = *l;
            refIds.set(h, int32_t(l->index));
        });
        TKD_FAKE_ON(tkd_nic_data, [](void* h) {
            const auto* n = static_cast<Native*>(h);
            tkd_nic_Data d{};
            if (!n->bytes.empty()) {
                d.data = reinterpret_cast<const uint8_t*>(n->bytes.data());
                d.size = uint32_t(n->bytes.size());
            }
            return d;
        });
        TKD_FAKE_ON(tkd_nic_unlockData, [](void* h) { ++static_cast<Native*>(h)->unlocks; });
        TKD_FAKE_ON(tkd_appTime, [this] { return clock ? clock->now() : 0; });
        auto scheduler = std::make_unique<TKD::ManualScheduler>();
        clock = scheduler.get();
        ctx = std::make_unique<TKD::UiContext>(1, TKD::UiContext::processResolver(), std::move(scheduler));
        ctx->start();
    }
    void TearDown() override
    {
        ctx.reset();
        FakeFixture::TearDown();
    }

    // PNG bytes of a w x h picture filled with colour.
    static std::string png(int w, int h, QColor colour = Qt::red)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(colour);
        return encode(image);
    }
    static std::string encode(const QImage& image, const char* format = "PNG")
    {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format);
        return out.toStdString();
    }
    Native* nativeOf(const std::string& url)
    {
        for (auto& n : natives)
            if (n->url == url) return n.get();
        return nullptr;
    }
    std::vector<std::string> logs(const char* level) const { return fake().logTexts(level); }

    TKDFake::Meetings::RefIds refIds;
    std::map<std::string, std::string> bytes; // by address, set before the model is made
    std::vector<std::unique_ptr<Native>> natives;
    TKD::ManualScheduler* clock = nullptr;
    std::unique_ptr<TKD::UiContext> ctx;
};

// A view stand-in: its size and how often it was told to redraw and of a failed load.
struct TestClient : TKD::Nic::NICImageClient {
    TestClient(double w, double h) : w(w), h(h) {}
    double clientWidth() const override { return w; }
    double clientHeight() const override { return h; }
    void _update() override { ++updates; }
    void _failed() override { ++failures; }
    double w, h;
    int updates = 0;
    int failures = 0;
};
