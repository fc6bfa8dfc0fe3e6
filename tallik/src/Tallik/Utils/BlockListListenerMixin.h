#pragma once
// Tallik::Utils::BlockListListenerMixin: told after every change of the block list; it reads the
// list again.
namespace Tallik::Utils {

class BlockListListenerMixin {
public:
    virtual ~BlockListListenerMixin() = default;
    virtual void onBlockedContactsChanged() = 0;
};

} // namespace Tallik::Utils
