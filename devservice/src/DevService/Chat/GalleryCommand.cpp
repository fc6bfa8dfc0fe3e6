/*
 * Adapts the storage module to the chat's file store callback, and registers a control command
 * that resolves two arguments to user ids and fills their private chat.
 */
#include "DevService/Chat/GalleryCommand.h"

#include "DevService/Chat/Module.h"
#include "DevService/Decimal.h"
#include "DevService/Storage/ChatLogin.h"
#include "DevService/Storage/Module.h"

#include <stdexcept>
#include <string>

namespace DevService::Chat {

FileStore storageFiles(std::shared_ptr<Storage::Module> storage)
{
    return [storage](uint64_t owner, const std::string& name, const std::string& bytes) {
        const Storage::Module::Stored s = storage->put(Storage::chatStorageUser(owner), name, bytes);
        return StoredFile{s.sid, s.publishUri};
    };
}

void addGalleryCommand(DevService::Control& control, Module& chat)
{
    // Captures chat by reference, so the module must outlive the registered command.
    control.add("gallery-chat", [&chat](const std::vector<std::string>& args) {
        if (args.size() != 2) throw std::runtime_error("usage: gallery-chat <user> <user>");
        uint64_t ids[2] = {};
        for (size_t i = 0; i < 2; ++i) {
            // An argument that decimal accepts is used as the id without a lookup. Anything else
            // is tried as a login, and an unknown one throws before galleryChat writes a message.
            if (auto id = decimal(args[i]))
                ids[i] = *id;
            else if (auto u = chat.user(args[i]))
                ids[i] = u->id;
            else
                throw std::runtime_error("no user " + args[i]);
        }
        const size_t count = chat.control().galleryChat(ids[0], ids[1]).size();
        return std::to_string(count) + " gallery messages in the chat of " + args[0] + " and " + args[1];
    });
}

} // namespace DevService::Chat
