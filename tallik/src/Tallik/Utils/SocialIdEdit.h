#pragma once
// Tallik::Utils::SocialIdEdit: one social-media row of the profile editor: the social id it was
// made from and its text.
#include "TKD/Zaz/ZazContactInfo.h"
#include "Tallik/Widgets/Text/TextController.h"

#include <memory>

namespace Tallik::Utils {

struct SocialIdEdit {
    TKD::Zaz::ZazSocialIdInfo info;
    std::shared_ptr<Widgets::TextController> controller;

    explicit SocialIdEdit(TKD::Zaz::ZazSocialIdInfo social)
        : info(std::move(social)), controller(std::make_shared<Widgets::TextController>(info.value))
    {}
};

} // namespace Tallik::Utils
