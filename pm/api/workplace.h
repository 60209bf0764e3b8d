// The workplace API: the icon a file carries, and the encoder of the icon
// format, with which an application builds its icon resource.
//
// Not here: the format's layout, its decoder and the pointer handles
// (pm/wp/icon.h).
#pragma once

#include "pm/api/base.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// File icons.
HPOINTER WinLoadFileIcon(PCSZ pszFileName, BOOL fPrivate);
BOOL WinFreeFileIcon(HPOINTER hptr);

namespace pm {

/// The largest side of an icon image, in pixels.
inline constexpr std::uint16_t kMaxIconSide = 1024;

struct IconColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const IconColor&, const IconColor&) = default;
};

/// One image to encode: 16-colour pixel art with a transparency mask.
struct IconImage {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::int16_t hotspotX = 0;   // from the left edge
    std::int16_t hotspotY = 0;   // from the bottom edge
    std::uint16_t displayCx = 0; // 0 x 0: for any display
    std::uint16_t displayCy = 0;
    std::array<IconColor, 16> palette{};
    /// width * height palette indices (0 to 15), top row first.
    std::vector<std::uint8_t> pixels;
    /// width * height flags, top row first: non-zero makes the pixel
    /// transparent. Empty: every pixel is opaque.
    std::vector<std::uint8_t> transparent;
};

/// Encodes the images, in chain order. Empty when there is no image or an
/// image is malformed (a side of 0 or above kMaxIconSide, pixel or mask
/// counts other than width * height, an index above 15).
std::vector<std::uint8_t> encodeIcon(std::span<const IconImage> images);

} // namespace pm
