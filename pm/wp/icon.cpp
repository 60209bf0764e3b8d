/*
 * Converts icons between palette images and a chained binary form, and keeps decoded icons behind
 * handles. encodeIcon lays down the headers of all images and then their bits; decodeIcon follows
 * the chain entry by entry and produces top-down RGBA. chooseIconImage picks the image of a
 * decoded icon that suits a size and display. The handle functions share one process-wide table
 * that has no lock, so calls from several threads would need outside ordering.
 */
#include "pm/wp/icon.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

namespace pm {
namespace {

// Type 2 bytes, size 4, next offset 4 and two display measures of 2 each. This and the two sizes
// below must agree with the fields that encodeIcon and writeBitmapHeader write.
constexpr std::size_t kEntryHeaderSize = 14;
constexpr std::size_t kBitmapHeaderFixed = 26;
// Counts the info block from its own 4-byte size field through width, height, planes and bits per
// pixel.
constexpr std::uint32_t kBitmapInfoSize = 12;
constexpr std::size_t kMaskColours = 2;
constexpr std::size_t kImageColours = 16;

// Each palette colour takes 3 bytes: 32 bytes for the mask's header and 74 for the image's.
constexpr std::size_t bitmapHeaderSize(std::size_t colours) {
    return kBitmapHeaderFixed + 3 * colours;
}

// Rows are padded to whole 32-bit units. A width of 33 at 4 bits is 132 bits, which rounds up to 5
// units, or 20 bytes.
constexpr std::size_t rowBytes(std::size_t width, std::size_t bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// Appends values low byte first to a vector it only refers to; that vector must outlive the
// writer.
class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : m_out(out) {}
    void u8(std::uint8_t v) { m_out.push_back(v); }
    void u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    void type(char a, char b) {
        u8(static_cast<std::uint8_t>(a));
        u8(static_cast<std::uint8_t>(b));
    }

private:
    std::vector<std::uint8_t>& m_out;
};

// Bounds-checked reads; a read past the end marks the reader failed and
// yields 0, so a decoder checks once after a group of reads.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    bool ok() const { return m_ok; }
    // A position equal to the size is accepted, and the next read then fails. Seeking back does
    // not clear an earlier failure.
    void seek(std::size_t at) {
        if (at > m_bytes.size())
            m_ok = false;
        m_at = at;
    }
    std::size_t at() const { return m_at; }
    std::uint8_t u8() {
        if (!m_ok || m_at >= m_bytes.size()) {
            m_ok = false;
            return 0;
        }
        return m_bytes[m_at++];
    }
    std::uint16_t u16() {
        // The low byte is read in a statement of its own because the operands of | have no fixed
        // order of evaluation.
        const std::uint16_t lo = u8();
        return static_cast<std::uint16_t>(lo | (u8() << 8));
    }
    std::uint32_t u32() {
        const std::uint32_t lo = u16();
        return lo | (static_cast<std::uint32_t>(u16()) << 16);
    }
    bool type(char a, char b) {
        // Both bytes are read before the results are combined, so the reader advances by two even
        // when the first does not match.
        const bool first = u8() == static_cast<std::uint8_t>(a);
        const bool second = u8() == static_cast<std::uint8_t>(b);
        return first && second;
    }
    bool has(std::size_t offset, std::size_t length) const {
        // Comparing with the space left, instead of adding offset and length, keeps a huge offset
        // from wrapping round.
        return offset <= m_bytes.size() && length <= m_bytes.size() - offset;
    }
    // Makes no check of its own; has() must have accepted the same range first.
    std::span<const std::uint8_t> slice(std::size_t offset, std::size_t length) const {
        return m_bytes.subspan(offset, length);
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
    bool m_ok = true;
};

// Sets what the encoder relies on: sides from 1 to kMaxIconSide, one pixel per position, and
// palette indexes below 16 so that each fits in 4 bits. An empty transparent list means a fully
// opaque image; otherwise it must cover every pixel.
bool validImage(const IconImage& image) {
    const std::size_t count = std::size_t{image.width} * image.height;
    return image.width > 0 && image.height > 0 && image.width <= kMaxIconSide &&
           image.height <= kMaxIconSide && image.pixels.size() == count &&
           (image.transparent.empty() || image.transparent.size() == count) &&
           std::all_of(image.pixels.begin(), image.pixels.end(),
                       [](std::uint8_t p) { return p < kImageColours; });
}

// Pixel (x, row) of storage row `row` counted from the bottom.
std::size_t topDownIndex(const IconImage& image, std::size_t x, std::size_t row) {
    // Images are held top row first but stored bottom row first. With width 4 and height 3,
    // storage row 0 starts at index 8.
    return (image.height - 1 - row) * image.width + x;
}

void appendMaskBits(std::vector<std::uint8_t>& out, const IconImage& image) {
    const std::size_t stride = rowBytes(image.width, 1);
    for (int half = 0; half < 2; ++half) { // AND mask, then XOR mask (all 0)
        for (std::size_t row = 0; row < image.height; ++row) {
            std::vector<std::uint8_t> bits(stride, 0);
            // The half == 0 condition skips the loop for the second mask, leaving its rows zero.
            for (std::size_t x = 0; half == 0 && x < image.width; ++x) {
                const bool clear = !image.transparent.empty() &&
                                   image.transparent[topDownIndex(image, x, row)] != 0;
                // A set AND bit marks a transparent pixel; readEntry reads it the same way.
                if (clear)
                    bits[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
            out.insert(out.end(), bits.begin(), bits.end());
        }
    }
}

void appendColourBits(std::vector<std::uint8_t>& out, const IconImage& image) {
    const std::size_t stride = rowBytes(image.width, 4);
    for (std::size_t row = 0; row < image.height; ++row) {
        std::vector<std::uint8_t> bits(stride, 0);
        for (std::size_t x = 0; x < image.width; ++x) {
            const std::uint8_t index = image.pixels[topDownIndex(image, x, row)];
            // The left pixel of a pair goes in the high four bits: indexes 3 and 10 are packed as
            // 0x3A.
            bits[x / 2] |= static_cast<std::uint8_t>(x % 2 == 0 ? index << 4 : index);
        }
        out.insert(out.end(), bits.begin(), bits.end());
    }
}

// The height is a parameter of its own because the mask stores two masks in one bitmap and so
// passes twice the image's height.
void writeBitmapHeader(Writer& w, const IconImage& image, std::uint32_t bitsOffset,
                       std::uint16_t height, std::uint16_t bitsPerPixel,
                       std::span<const IconColor> palette) {
    w.type('C', 'I');
    w.u32(static_cast<std::uint32_t>(bitmapHeaderSize(palette.size())));
    w.u16(static_cast<std::uint16_t>(image.hotspotX));
    w.u16(static_cast<std::uint16_t>(image.hotspotY));
    w.u32(bitsOffset);
    w.u32(kBitmapInfoSize);
    w.u16(image.width);
    w.u16(height);
    w.u16(1);
    w.u16(bitsPerPixel);
    for (const IconColor& c : palette) {
        w.u8(c.red);
        w.u8(c.green);
        w.u8(c.blue);
    }
}

struct BitmapHeader {
    std::int16_t hotspotX = 0;
    std::int16_t hotspotY = 0;
    std::uint32_t bitsOffset = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::vector<IconColor> palette;
};

// Accepts only the exact depth and palette size asked for. On success the reader stands just past
// the palette, where the next header begins.
std::optional<BitmapHeader> readBitmapHeader(Reader& r, std::uint16_t bitsPerPixel,
                                             std::size_t colours) {
    BitmapHeader h;
    const bool typed = r.type('C', 'I');
    const std::uint32_t size = r.u32();
    h.hotspotX = static_cast<std::int16_t>(r.u16());
    h.hotspotY = static_cast<std::int16_t>(r.u16());
    h.bitsOffset = r.u32();
    const std::uint32_t infoSize = r.u32();
    h.width = r.u16();
    h.height = r.u16();
    const std::uint16_t planes = r.u16();
    const std::uint16_t bpp = r.u16();
    if (!r.ok() || !typed || size != bitmapHeaderSize(colours) || infoSize != kBitmapInfoSize ||
        planes != 1 || bpp != bitsPerPixel)
        return std::nullopt;
    h.palette.resize(colours);
    for (IconColor& c : h.palette) {
        c.red = r.u8();
        c.green = r.u8();
        c.blue = r.u8();
    }
    if (!r.ok())
        return std::nullopt;
    return h;
}

bool bitAt(std::span<const std::uint8_t> row, std::size_t x) {
    return (row[x / 8] & (0x80 >> (x % 8))) != 0;
}

// Decodes one entry and reports through next where the following one starts, 0 for the last. The
// result is usable only when an image is returned, since next is set before the checks.
std::optional<DecodedImage> readEntry(Reader& r, std::size_t entryAt, std::uint32_t& next) {
    r.seek(entryAt);
    const bool typed = r.type('B', 'A');
    const std::uint32_t size = r.u32();
    next = r.u32();
    DecodedImage image;
    image.displayCx = r.u16();
    image.displayCy = r.u16();
    if (!r.ok() || !typed || size != kEntryHeaderSize)
        return std::nullopt;
    if (next != 0 && next < entryAt + kEntryHeaderSize)
        return std::nullopt; // a chain only runs forward, so it ends

    // The two headers follow the entry header directly, mask first, so these reads must stay in
    // this order.
    const auto mask = readBitmapHeader(r, 1, kMaskColours);
    if (!mask)
        return std::nullopt;
    const auto colour = readBitmapHeader(r, 4, kImageColours);
    if (!colour)
        return std::nullopt;
    const std::size_t width = colour->width;
    const std::size_t height = colour->height;
    // The side limits come before the sizes below are computed, which keeps those products small.
    // The mask must be exactly twice as high as the image.
    if (width == 0 || height == 0 || width > kMaxIconSide || height > kMaxIconSide ||
        mask->width != width || mask->height != 2 * height)
        return std::nullopt;

    const std::size_t maskStride = rowBytes(width, 1);
    const std::size_t colourStride = rowBytes(width, 4);
    // Bit offsets count from the start of the whole data, not from the header that holds them.
    // Both halves of the mask must be present, though only the AND half is used.
    if (!r.has(mask->bitsOffset, maskStride * 2 * height) ||
        !r.has(colour->bitsOffset, colourStride * height))
        return std::nullopt;
    const auto maskBits = r.slice(mask->bitsOffset, maskStride * 2 * height);
    const auto colourBits = r.slice(colour->bitsOffset, colourStride * height);

    image.width = colour->width;
    image.height = colour->height;
    image.hotspotX = colour->hotspotX;
    image.hotspotY = colour->hotspotY;
    image.rgba.resize(width * height * 4);
    for (std::size_t row = 0; row < height; ++row) {
        const auto andRow = maskBits.subspan(row * maskStride, maskStride);
        const auto colourRow = colourBits.subspan(row * colourStride, colourStride);
        // Storage row 0 is the bottom one, so it is written to the last row of the output.
        std::uint8_t* out = image.rgba.data() + (height - 1 - row) * width * 4;
        for (std::size_t x = 0; x < width; ++x, out += 4) {
            const std::uint8_t packed = colourRow[x / 2];
            // Four bits cannot exceed 15, so the index always falls within the 16-colour palette.
            const std::uint8_t index = x % 2 == 0 ? packed >> 4 : packed & 0x0F;
            const IconColor& c = colour->palette[index];
            const bool shown = !bitAt(andRow, x);
            // A transparent pixel loses its colour too: all four bytes become 0.
            out[0] = shown ? c.red : 0;
            out[1] = shown ? c.green : 0;
            out[2] = shown ? c.blue : 0;
            out[3] = shown ? 255 : 0;
        }
    }
    return image;
}

} // namespace

// One invalid image makes the whole result empty. A single 32 by 32 image takes 120 bytes of
// headers, its mask 256 bytes from offset 120 and its colours 512 from offset 376, 888 in all.
std::vector<std::uint8_t> encodeIcon(std::span<const IconImage> images) {
    if (images.empty() || !std::all_of(images.begin(), images.end(), validImage))
        return {};
    const std::size_t entrySize =
        kEntryHeaderSize + bitmapHeaderSize(kMaskColours) + bitmapHeaderSize(kImageColours);

    // Every header first, then the bits of every image in the same order.
    std::vector<std::uint32_t> maskOffsets;
    std::vector<std::uint32_t> colourOffsets;
    std::size_t bitsAt = entrySize * images.size();
    for (const IconImage& image : images) {
        maskOffsets.push_back(static_cast<std::uint32_t>(bitsAt));
        bitsAt += rowBytes(image.width, 1) * 2 * image.height;
        colourOffsets.push_back(static_cast<std::uint32_t>(bitsAt));
        bitsAt += rowBytes(image.width, 4) * image.height;
    }

    std::vector<std::uint8_t> out;
    out.reserve(bitsAt);
    Writer w(out);
    static constexpr std::array<IconColor, 2> kMaskPalette = {IconColor{0, 0, 0},
                                                              IconColor{255, 255, 255}};
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IconImage& image = images[i];
        w.type('B', 'A');
        w.u32(kEntryHeaderSize);
        // Points at the following entry from the start of the data; with two images the first
        // holds 120 and the last holds 0.
        w.u32(i + 1 < images.size() ? static_cast<std::uint32_t>(entrySize * (i + 1)) : 0);
        w.u16(image.displayCx);
        w.u16(image.displayCy);
        writeBitmapHeader(w, image, maskOffsets[i], static_cast<std::uint16_t>(2 * image.height), 1,
                          kMaskPalette);
        writeBitmapHeader(w, image, colourOffsets[i], image.height, 4, image.palette);
    }
    // The bits must be appended in the order used to compute the offsets above, or the headers
    // would point at the wrong data.
    for (const IconImage& image : images) {
        appendMaskBits(out, image);
        appendColourBits(out, image);
    }
    return out;
}

// One malformed entry rejects the whole icon, including images decoded before it. Empty input
// fails at the first read. The loop ends because readEntry refuses a next offset that does not lie
// beyond the current entry header.
std::optional<DecodedIcon> decodeIcon(std::span<const std::uint8_t> bytes) {
    Reader r(bytes);
    DecodedIcon icon;
    std::size_t entryAt = 0;
    while (true) {
        std::uint32_t next = 0;
        auto image = readEntry(r, entryAt, next);
        if (!image)
            return std::nullopt;
        icon.images.push_back(std::move(*image));
        if (next == 0)
            return icon;
        entryAt = next;
    }
}

// Tries images made for this display size, then those marked 0 by 0, then all of them. Within a
// group the nearest width wins and a tie goes to the wider: for side 24, 32 beats 16. The result
// points into icon and is null only when icon has no images.
const DecodedImage* chooseIconImage(const DecodedIcon& icon, int side, int displayCx,
                                    int displayCy) {
    const auto pick = [&](auto&& accepts) -> const DecodedImage* {
        const DecodedImage* best = nullptr;
        for (const DecodedImage& image : icon.images) {
            if (!accepts(image))
                continue;
            const int distance = std::abs(image.width - side);
            // The 0 used while there is no best is never compared, because !best is tested first.
            const int bestDistance = best ? std::abs(best->width - side) : 0;
            if (!best || distance < bestDistance ||
                (distance == bestDistance && image.width > best->width))
                best = &image;
        }
        return best;
    };
    if (const auto* exact = pick([&](const DecodedImage& i) {
            return i.displayCx == displayCx && i.displayCy == displayCy;
        }))
        return exact;
    if (const auto* any =
            pick([](const DecodedImage& i) { return i.displayCx == 0 && i.displayCy == 0; }))
        return any;
    return pick([](const DecodedImage&) { return true; });
}

namespace {

// Pointer handles live in a range of their own so that they are never
// mistaken for other handles in a test's output.
constexpr HPOINTER kFirstPointer = 0x70000001;

// A map keeps its elements in place as others come and go, so pointers from iconFromPointer
// survive unrelated registrations and releases.
struct PointerTable {
    std::map<HPOINTER, DecodedIcon> icons;
    HPOINTER next = kFirstPointer;
};

PointerTable& pointers() {
    static PointerTable table;
    return table;
}

} // namespace

HPOINTER registerIcon(DecodedIcon icon) {
    PointerTable& table = pointers();
    // Numbers count upwards and a released one is not put back for reuse.
    const HPOINTER hptr = table.next++;
    table.icons.emplace(hptr, std::move(icon));
    return hptr;
}

// False for a handle that is unknown or already released.
bool releaseIcon(HPOINTER hptr) {
    return pointers().icons.erase(hptr) == 1;
}

// The table keeps ownership; the pointer is valid until releaseIcon is called for this handle.
const DecodedIcon* iconFromPointer(HPOINTER hptr) {
    const auto& icons = pointers().icons;
    const auto it = icons.find(hptr);
    return it == icons.end() ? nullptr : &it->second;
}

} // namespace pm
