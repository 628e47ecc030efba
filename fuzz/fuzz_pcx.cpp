// Skin pictures come with downloaded player models: any bytes must decode or
// fail cleanly.
#include "game/PcxImage.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto image = kzm::decodePcx(bytes);
    if (image) {
        // A decoded picture is always whole and within the limits.
        if (image->width <= 0 || image->height <= 0 || image->width > kzm::PcxMaxSide ||
            image->height > kzm::PcxMaxSide ||
            image->rgb.size() != qsizetype(image->width) * image->height * 3)
            std::abort();
    }
    return 0;
}
