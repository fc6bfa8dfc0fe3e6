#pragma once
// TKL::Dropbox::DropBoxUtilObserver: told when the link state of either service changes or a load
// of it fails.
#include "TKL/TSRError.h"

namespace TKL::Dropbox {

class DropBoxUtilObserver {
public:
    virtual ~DropBoxUtilObserver() = default;
    virtual void onDropBoxState() {}
    virtual void onDropBoxSignState() {}
    virtual void onDropBoxAccountError(const TSRError&) {}
    virtual void onDropBoxSignAccountError(const TSRError&) {}
};

} // namespace TKL::Dropbox
