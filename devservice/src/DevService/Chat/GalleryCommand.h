#pragma once
// The gallery chat in a running devservice: storageFiles puts its files into the storage module
// (the sender's container, as its chat logins use), and the control socket's command
//   gallery-chat <user> <user>: fills the private chat of the two users (ids or logins) with
//   every message kind (Control::galleryChat); answers the number of messages.
#include "DevService/Chat/Control.h"
#include "DevService/Control.h"

#include <memory>

namespace DevService::Storage {
class Module;
}

namespace DevService::Chat {

class Module;

// Keeps the storage until the returned store is dropped.
FileStore storageFiles(std::shared_ptr<Storage::Module> storage);
void addGalleryCommand(DevService::Control& control, Module& chat);

} // namespace DevService::Chat
