/*
 * Lends the pictures of counted textures by id. m_textures holds what is registered and m_inUse
 * what is lent out, each entry with its own reference, so a texture unregistered while its picture
 * is out lives on until release. The lock guards the two maps and the id counter; pictures are
 * taken and returned, references dropped and callbacks run without it.
 */
#include "TextureRegistrar.h"

TextureRegistrar::TextureRegistrar(FrameSink frames, Poster post) : m_frames(std::move(frames)), m_post(std::move(post))
{}

TextureRegistrar::~TextureRegistrar()
{
    // Both maps are emptied under the lock and worked off afterwards. A texture found in both is
    // dropped twice, once for each reference.
    std::map<int64_t, TextureSource*> textures, inUse;
    {
        std::lock_guard<std::mutex> g(m_lock);
        textures.swap(m_textures);
        inUse.swap(m_inUse);
    }
    for (auto& [id, t] : inUse) {
        t->releasePicture();
        t->dropSource();
    }
    for (auto& [id, t] : textures) t->dropSource();
}

int64_t TextureRegistrar::registerTexture(TextureSource* texture)
{
    // The reference is taken before the id can be found, so no entry in the map is ever without
    // one.
    texture->holdSource();
    std::lock_guard<std::mutex> g(m_lock);
    const int64_t id = ++m_lastId;
    m_textures.emplace(id, texture);
    return id;
}

bool TextureRegistrar::markFrameAvailable(int64_t id)
{
    {
        std::lock_guard<std::mutex> g(m_lock);
        if (!m_textures.count(id)) return false;
    }
    // Called without the lock, so the sink may call back into the registrar.
    if (m_frames) m_frames(id);
    return true;
}

void TextureRegistrar::unregisterTexture(int64_t id, std::function<void()> done)
{
    TextureSource* texture = nullptr;
    {
        std::lock_guard<std::mutex> g(m_lock);
        auto it = m_textures.find(id);
        if (it != m_textures.end()) {
            texture = it->second;
            m_textures.erase(it);
        }
    }
    // A picture still lent out has its own reference in m_inUse, so this drop does not end the
    // texture under it.
    if (texture) texture->dropSource();
    // Posted for an unknown id too, so a caller waiting for done is not left hanging.
    if (done) m_post(std::move(done));
}

int32_t TextureRegistrar::copy(int64_t id, tkapp_Pixels* pixels)
{
    if (!pixels) return 0;
    *pixels = tkapp_Pixels{};
    TextureSource* texture = nullptr;
    {
        std::lock_guard<std::mutex> g(m_lock);
        auto it = m_textures.find(id);
        // One picture per texture at a time.
        if (it == m_textures.end() || m_inUse.count(id)) return 0;
        texture = it->second;
        // Held while still locked: once the lock is gone, unregisterTexture on another thread may
        // drop the map's reference.
        texture->holdSource();
    }
    const TextureSource::PixelBuffer* picture = texture->copyPicture();
    if (!picture) {
        texture->dropSource();
        return 0;
    }
    pixels->data = picture->data;
    pixels->width = static_cast<int32_t>(picture->width);
    pixels->height = static_cast<int32_t>(picture->height);
    // Bytes per row: a picture 640 wide gives 2560.
    pixels->stride = static_cast<int32_t>(picture->width * 4);
    std::lock_guard<std::mutex> g(m_lock);
    // The reference taken above now belongs to this entry; release drops it.
    m_inUse.emplace(id, texture);
    return 1;
}

void TextureRegistrar::release(int64_t id)
{
    TextureSource* texture = nullptr;
    {
        std::lock_guard<std::mutex> g(m_lock);
        auto it = m_inUse.find(id);
        if (it == m_inUse.end()) return;
        texture = it->second;
        m_inUse.erase(it);
    }
    // The picture goes back first, since the drop after it may be the texture's last reference.
    texture->releasePicture();
    texture->dropSource();
}

size_t TextureRegistrar::size() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_textures.size();
}
