#pragma once

// A read begun ahead, on a thread of its own below the window's priority,
// for a later step that needs it: that step takes the value when it was read
// from the same place, and reads again itself otherwise (the place may have
// changed meanwhile). The read must touch nothing but its own values and the
// file system.

#include "platform/BackgroundPriority.h"

#include <future>
#include <optional>
#include <utility>

namespace kzm {

template <typename Place, typename Value> class ReadAhead final
{
public:
    ReadAhead() = default;
    ReadAhead(ReadAhead &&) noexcept = default;
    ReadAhead &operator=(ReadAhead &&other) noexcept
    {
        drop();
        m_place = std::move(other.m_place);
        m_value = std::move(other.m_value);
        return *this;
    }
    ~ReadAhead() { drop(); }

    // Begins reading place; a read already under way is waited for and dropped.
    template <typename Read> void start(Place place, Read read)
    {
        drop();
        m_place = std::move(place);
        m_value = std::async(std::launch::async, [read = std::move(read)]() mutable {
            lowerThisThreadsPriority();
            return read();
        });
    }

    // The value read ahead when it was read from place, once it is there;
    // either way nothing is left ahead.
    std::optional<Value> take(const Place &place)
    {
        if (!m_value.valid())
            return std::nullopt;
        Value value = m_value.get();
        if (!(m_place == place))
            return std::nullopt;
        return value;
    }

    // Waits for a read under way, so nothing reads on, and forgets it.
    void drop()
    {
        if (m_value.valid())
            m_value.wait();
        m_value = {};
    }

private:
    Place m_place{};
    std::future<Value> m_value;
};

} // namespace kzm
