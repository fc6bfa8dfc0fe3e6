#pragma once
// Tallik::Login::ImageProviderSourceStateDelegate: the delegate of an image-provider source. The
// control takes URI sources only, so it draws as the unknown-source delegate does.
#include "Tallik/Login/UnknownSourceStateDelegate.h"

namespace Tallik::Login {

class ImageProviderSourceStateDelegate : public UnknownSourceStateDelegate {
public:
    using UnknownSourceStateDelegate::UnknownSourceStateDelegate;
};

} // namespace Tallik::Login
