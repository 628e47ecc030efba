#include "platform/ui/SystemFonts.h"

#ifdef KZM_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace kzm {

SystemFontsWarmUp::SystemFontsWarmUp()
{
#ifdef KZM_HAVE_FONTCONFIG
    // FcInit loads fontconfig's configuration and font list once per process;
    // Qt's own call later finds them loaded and returns at once.
    m_loading = std::thread([] { FcInit(); });
#endif
}

SystemFontsWarmUp::~SystemFontsWarmUp()
{
    wait();
}

void SystemFontsWarmUp::wait()
{
    if (m_loading.joinable())
        m_loading.join();
}

} // namespace kzm
