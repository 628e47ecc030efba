#pragma once

#include <thread>

namespace kzm {

// The system's font list takes longer to load than anything else a start
// does (it is read from many small configuration files), and Qt loads it the
// first time any text is measured. Started first thing, it loads on a thread
// of its own while the program builds its application object and reads its
// files; wait() must come before anything measures text, so the font list is
// never loaded twice at once. Where Qt does not use fontconfig (Windows)
// this does nothing.
class SystemFontsWarmUp final
{
public:
    SystemFontsWarmUp();
    ~SystemFontsWarmUp();
    SystemFontsWarmUp(const SystemFontsWarmUp &) = delete;
    SystemFontsWarmUp &operator=(const SystemFontsWarmUp &) = delete;

    void wait();

private:
    std::thread m_loading;
};

} // namespace kzm
