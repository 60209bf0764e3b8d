// The bitmap-array icon format: encoding at build time, decoding at run
// time, and the pointer handles (HPOINTER) that name decoded icons.
//
// An icon resource is a chain of entries, one image each, for different
// image sizes and displays. All numbers are little-endian; offsets count
// from the first byte of the resource.
//
// Entry header, 14 bytes ("BA"):
//   +0  2  type, the bytes 'B' 'A'
//   +2  4  size of this header: 14
//   +6  4  offset of the next entry header; 0 in the last entry. A next
//          entry always lies after the header that names it, so a chain
//          cannot loop.
//   +10 2  display width the entry is for (0 with height 0: any display)
//   +12 2  display height
// The two bitmap headers of its image follow at once: first the mask, then
// the colour bitmap.
//
// Bitmap header ("CI"), 26 bytes plus the palette:
//   +0  2  type, the bytes 'C' 'I'
//   +2  4  size of this header with its palette: 26 + 3 * colours
//   +6  2  hotspot x, pixels from the left edge (signed)
//   +8  2  hotspot y, pixels from the bottom edge (signed)
//   +10 4  offset of the bitmap's bits
//   +14 4  size of the bitmap information that follows: 12
//   +18 2  width in pixels
//   +20 2  height in pixels
//   +22 2  planes: 1
//   +24 2  bits per pixel: 1 for the mask, 4 for the colour bitmap
//   +26    palette: 2 (mask) or 16 (colour) entries of 3 bytes, red, green,
//          blue
//
// Bits: rows from the bottom row up, each padded with zero bits to a
// multiple of 4 bytes; within a byte the leftmost pixel is in the highest
// bit (1 bit per pixel) or the high nibble (4 bits per pixel).
// The mask is as wide as the image and twice as high: its first height
// rows are the AND mask, the next height rows the XOR mask. A pixel with
// AND 0 shows its colour; AND 1 with XOR 0 is transparent; AND 1 with XOR 1
// inverts the screen beneath it, which decoded RGBA images cannot express:
// such pixels decode as transparent.
//
// Images are at most kMaxIconSide pixels wide and high. The decoder accepts
// any bytes: whatever does not follow this layout exactly yields no icon.
#pragma once

#include "pm/api/workplace.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pm {

/// One decoded image.
struct DecodedImage {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::int16_t hotspotX = 0; // from the left edge
    std::int16_t hotspotY = 0; // from the bottom edge
    std::uint16_t displayCx = 0;
    std::uint16_t displayCy = 0;
    /// width * height * 4 bytes, top row first: red, green, blue, alpha
    /// (255 opaque, 0 transparent).
    std::vector<std::uint8_t> rgba;
};

struct DecodedIcon {
    std::vector<DecodedImage> images; // in chain order
};

/// Decodes an icon resource; nullopt unless the bytes follow the layout.
std::optional<DecodedIcon> decodeIcon(std::span<const std::uint8_t> bytes);

/// The image to show at `side` pixels on a display of displayCx x displayCy:
/// among the images whose display matches exactly, or else those for any
/// display, or else all of them, the one whose width is nearest to `side`
/// (the larger on a tie). nullptr for an icon without images.
const DecodedImage* chooseIconImage(const DecodedIcon& icon, int side, int displayCx,
                                    int displayCy);

// ----------------------------------------------------------- pointer handles

/// Makes a handle that names `icon`; it stays valid until releaseIcon.
HPOINTER registerIcon(DecodedIcon icon);

/// Ends a handle; false when it names no icon.
bool releaseIcon(HPOINTER hptr);

/// The icon a handle names, for hosts; nullptr for 0 or an ended handle.
const DecodedIcon* iconFromPointer(HPOINTER hptr);

/// The name the window-model description uses for a decoded icon.
using IconResource = DecodedIcon;

} // namespace pm
