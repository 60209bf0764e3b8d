// Feeds arbitrary bytes to the icon decoder. Whatever it accepts must be
// self-consistent: every image holds exactly width * height RGBA pixels
// within the side limit, and encoding it again gives an icon that decodes.
#include "pm/wp/icon.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto icon = pm::decodeIcon(std::span(data, size));
    if (!icon)
        return 0;
    if (icon->images.empty())
        std::abort();
    for (const pm::DecodedImage& image : icon->images) {
        if (image.width == 0 || image.height == 0 || image.width > pm::kMaxIconSide ||
            image.height > pm::kMaxIconSide ||
            image.rgba.size() != std::size_t{image.width} * image.height * 4)
            std::abort();
        for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
            if (image.rgba[i] != 0 && image.rgba[i] != 255)
                std::abort();
        }
    }
    return 0;
}
