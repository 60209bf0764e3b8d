// The application icon as pixel art: four images of a white sigma on a blue
// tile, at the sizes and for the displays the icon resource lists, with one
// 16-colour palette. This is the reviewable source of the icon; icon_resource
// turns it into the bitmap-array bytes that the resource table carries.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace lettersum {

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

/// One image. Each row is a string of `size` characters, the top row first:
/// '.' is transparent, '0' to '9' and 'A' to 'F' index the palette.
struct IconArt {
    int size;
    int xHotspot;
    int yHotspot;
    int cxDisplay; // the display the image is for; 0 x 0 for any
    int cyDisplay;
    std::span<const char* const> rows;
};

inline constexpr char TRANSPARENT_PIXEL = '.';

/// The sixteen colours the images index.
const std::array<Rgb, 16>& iconPalette();

/// The four images in the order of the icon's chain: 32, 16, 40, 20 pixels.
std::span<const IconArt> applicationIconArt();

/// The palette index of an art character, or -1 for a transparent pixel
/// (and for a character that is no index).
int paletteIndexOf(char pixel);

} // namespace lettersum
