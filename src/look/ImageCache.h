#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <cstring>
#include <list>
#include <unordered_map>

namespace orvane
{
// Builds a cache key from the values a picture depends on. Floats are keyed by their bits, so
// two values that draw differently never share a picture.
class CacheKey
{
public:
    CacheKey& add (std::uint64_t v) noexcept
    {
        for (int i = 0; i < 8; ++i)
        {
            hash ^= (v >> (8 * i)) & 0xffu;
            hash *= 1099511628211ull;
        }
        return *this;
    }

    CacheKey& add (int v) noexcept { return add (static_cast<std::uint64_t> (static_cast<std::uint32_t> (v))); }
    CacheKey& add (bool v) noexcept { return add (static_cast<std::uint64_t> (v ? 1 : 0)); }
    CacheKey& add (juce::Colour c) noexcept { return add (static_cast<std::uint64_t> (c.getARGB())); }

    CacheKey& add (float v) noexcept
    {
        std::uint32_t bits = 0;
        static_assert (sizeof (bits) == sizeof (v));
        std::memcpy (&bits, &v, sizeof (v));
        return add (static_cast<std::uint64_t> (bits));
    }

    CacheKey& add (juce::Rectangle<float> r) noexcept { return add (r.getX()).add (r.getY()).add (r.getWidth()).add (r.getHeight()); }

    std::uint64_t value() const noexcept { return hash; }

private:
    std::uint64_t hash = 14695981039346656037ull;
};

// A picture and where its top-left corner goes, in the logical coordinates it was made for.
struct CachedPicture
{
    juce::Image image;
    juce::Point<int> origin;
};

// A small least-recently-used store of pictures. Pictures that stop being asked for drop out,
// so a knob that moves every frame cannot grow the store.
class PictureStore
{
public:
    explicit PictureStore (size_t capacity) : limit (capacity) {}

    const CachedPicture* find (std::uint64_t key)
    {
        const auto it = index.find (key);

        if (it == index.end())
            return nullptr;

        order.splice (order.begin(), order, it->second);
        return &it->second->second;
    }

    const CachedPicture& insert (std::uint64_t key, CachedPicture picture)
    {
        if (const auto it = index.find (key); it != index.end())
        {
            order.erase (it->second);
            index.erase (it);
        }

        order.emplace_front (key, std::move (picture));
        index[key] = order.begin();

        while (order.size() > limit)
        {
            index.erase (order.back().first);
            order.pop_back();
        }

        return order.front().second;
    }

    void clear()
    {
        index.clear();
        order.clear();
    }

    size_t size() const noexcept { return order.size(); }

private:
    using Entry = std::pair<std::uint64_t, CachedPicture>;
    size_t limit;
    std::list<Entry> order;
    std::unordered_map<std::uint64_t, std::list<Entry>::iterator> index;
};
} // namespace orvane
