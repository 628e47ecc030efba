#pragma once

// Runs a fuzz check on one input under both platforms' rules for which
// encoding a file is in: the ANSI code page of the Windows rule is one byte a
// character away from Windows, and the system's own on it.

#include "platform/TextCodec.h"

#include <cstddef>
#include <cstdint>

namespace kzm::fuzz {

inline int underBothTextRules(const uint8_t *data, size_t size, int (*check)(const uint8_t *, size_t))
{
    for (const TextRule rule : {TextRule::Posix, TextRule::Windows}) {
        setTextRule(rule);
        check(data, size);
    }
    setTextRule(hostTextRule());
    return 0;
}

} // namespace kzm::fuzz
