#pragma once
// The kit's window fixture (manual clock, fake native core, scripted web transport, fonts, grabs,
// stepped animations) with the native players scripted and the web API's address set.
#include "FormControls/FormControlsFixture.h"
#include "TKDFake/PlayersFake.h"

#include <QImage>
#include <QPainter>

#include <memory>
#include <string>

class MediaFixture : public FormControlsFixture {
protected:
    void SetUp() override
    {
        FormControlsFixture::SetUp();
        natives = std::make_unique<TKDFake::Players::NativePlayers>();
        static const std::string api = "https://api.test/v4";
        TKD_FAKE_ON(tkd_apiURL, [] { return tkd_EString{api.data(), static_cast<int32_t>(api.size()), 0}; });
    }
    void TearDown() override
    {
        FormControlsFixture::TearDown();
        natives.reset();
    }

    static size_t calls(const std::string& name) { return TKDFake::Core::instance().count(name); }
    static const TKDFake::Call* last(const std::string& name) { return TKDFake::Core::instance().last(name); }
    // w rendered on white at its size.
    static QImage render(QWidget& w)
    {
        QImage image(w.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        w.render(&image);
        return image;
    }

    std::unique_ptr<TKDFake::Players::NativePlayers> natives;
};
