#pragma once
// Tallik::Login::UnknownSourceStateDelegate: draws the default picture for a profile picture
// without a usable source.
#include "Tallik/Login/BaseStateDelegate.h"

namespace Tallik::Login {

class UnknownSourceStateDelegate : public BaseStateDelegate {
public:
    using BaseStateDelegate::BaseStateDelegate;
    void build(QPainter& p) override { buildDefaultPicture(p); }
};

} // namespace Tallik::Login
