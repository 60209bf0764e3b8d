// The icon resource: the pixel art of icon_art encoded once, when the
// resource table is first asked for it, in the bitmap-array format.
#include "pm/pm.h"
#include "resources/icon_art.h"
#include "resources/resources.h"

#include <vector>

namespace lettersum {

namespace {

// Pixels are appended row by row in the order of the art, top row first, so pixels and transparent
// each end up with size * size entries. Each row must hold at least size characters, because the
// inner loop doesn't look for a terminating zero.
pm::IconImage imageFromArt(const IconArt& art) {
    pm::IconImage image;
    image.width = static_cast<std::uint16_t>(art.size);
    image.height = static_cast<std::uint16_t>(art.size);
    image.hotspotX = static_cast<std::int16_t>(art.xHotspot);
    image.hotspotY = static_cast<std::int16_t>(art.yHotspot);
    image.displayCx = static_cast<std::uint16_t>(art.cxDisplay);
    image.displayCy = static_cast<std::uint16_t>(art.cyDisplay);
    for (std::size_t i = 0; i < image.palette.size(); ++i) {
        const Rgb& colour = iconPalette()[i];
        image.palette[i] = {colour.red, colour.green, colour.blue};
    }
    for (const char* row : art.rows) {
        for (int column = 0; column < art.size; ++column) {
            const int index = paletteIndexOf(row[column]);
            // A transparent pixel still takes a place, with index 0, to keep both lists in step;
            // '.' gives 0 and 1, while a real '0' gives 0 and 0.
            image.pixels.push_back(static_cast<std::uint8_t>(index < 0 ? 0 : index));
            image.transparent.push_back(index < 0 ? 1 : 0);
        }
    }
    return image;
}

std::vector<std::uint8_t> encodeApplicationIcon() {
    std::vector<pm::IconImage> images;
    for (const IconArt& art : applicationIconArt()) {
        images.push_back(imageFromArt(art));
    }
    return pm::encodeIcon(images);
}

} // namespace

std::span<const std::uint8_t> applicationIcon() {
    // Encoded on the first call; the static vector keeps the returned span valid afterwards.
    static const std::vector<std::uint8_t> bytes = encodeApplicationIcon();
    return bytes;
}

} // namespace lettersum
