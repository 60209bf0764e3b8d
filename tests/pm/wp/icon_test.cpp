/*
 * Checks the icon encoder, decoder, image choice and pointer handles against each other and
 * against the byte layout. Images made from a fixed seed go through encodeIcon, and decodeIcon's
 * output is compared with pixels that expectedRgba works out separately. Layout tests read encoded
 * bytes through the offset constants; rejection tests start from valid input, change it, and
 * expect an empty vector from the encoder or no value from the decoder. The tests share no mutable
 * state, so their order does not matter.
 */
#include "pm/wp/icon.h"
#include "support/row_name.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Offsets of the documented layout, for reading and patching encoded bytes.
constexpr std::size_t kEntrySize = 14 + (26 + 3 * 2) + (26 + 3 * 16);
// Place within an entry of the 32-bit offset of the next entry. That offset counts from the start
// of the file, not of the entry, and is 0 in the last one. With kEntrySize = 14 + 32 + 74 = 120,
// four entries start at 0, 120, 240 and 360.
constexpr std::size_t kNextOffset = 6;
constexpr std::size_t kMaskHeader = 14;
// The mask header before it takes 32 bytes, 26 of header and two colours of 3 bytes, so the colour
// header starts at 46. Both header constants are relative to their entry; used alone they address
// the first entry.
constexpr std::size_t kColourHeader = 14 + 32;

// Reads the low byte first, whatever the byte order of the machine running the test. There is no
// range check, so the caller must know that at + 1 lies inside the vector.
std::uint16_t u16At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
// The low half comes first, so the bytes 78 00 00 00 read as 120. The upper half is widened before
// the shift, which keeps values from 0x80000000 up out of signed arithmetic.
std::uint32_t u32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return u16At(b, at) | (static_cast<std::uint32_t>(u16At(b, at + 2)) << 16);
}
void putU16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
// The cast keeps the low 16 bits for the first half and the shift supplies the rest, so u32At
// reads back the same value.
void putU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    putU16(b, at, static_cast<std::uint16_t>(v));
    putU16(b, at + 2, static_cast<std::uint16_t>(v >> 16));
}

std::array<pm::IconColor, 16> testPalette() {
    std::array<pm::IconColor, 16> palette{};
    // No channel wraps within the 16 entries: the last is 240, 210, 106. The three channels step
    // by different amounts, so a mixed-up index or channel changes the result, and green and blue
    // are never 0, so no entry equals the black of a transparent pixel.
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = {static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(255 - i * 3),
                      static_cast<std::uint8_t>(i * 7 + 1)};
    return palette;
}

// Pixel art with every index and a mask, from a seed.
pm::IconImage randomImage(std::uint16_t width, std::uint16_t height, std::uint32_t seed) {
    // The C++ standard fixes the sequence of mt19937, so a seed gives the same image on every
    // platform. Pixel and mask values are drawn in turn from one generator; adding or reordering
    // draws changes the images of all seeded tests.
    std::mt19937 random(seed);
    pm::IconImage image;
    image.width = width;
    image.height = height;
    image.hotspotX = static_cast<std::int16_t>(width / 2);
    image.hotspotY = static_cast<std::int16_t>(height / 2);
    image.palette = testPalette();
    for (std::size_t i = 0; i < std::size_t{width} * height; ++i) {
        image.pixels.push_back(static_cast<std::uint8_t>(random() % 16));
        // About one pixel in three is marked clear, so larger images mix clear and opaque pixels
        // within a row.
        image.transparent.push_back(static_cast<std::uint8_t>(random() % 3 == 0));
    }
    return image;
}

// What the decoder must produce for an image: its colours, or transparent
// black where the mask clears a pixel.
std::vector<std::uint8_t> expectedRgba(const pm::IconImage& image) {
    std::vector<std::uint8_t> rgba;
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        // An empty mask means that nothing is clear, and testing for it first keeps the index away
        // from an empty vector. The mask must otherwise be as long as the pixels.
        const bool clear = !image.transparent.empty() && image.transparent[i] != 0;
        const pm::IconColor c = image.palette[image.pixels[i]];
        rgba.insert(rgba.end(), {clear ? std::uint8_t{0} : c.red, clear ? std::uint8_t{0} : c.green,
                                 clear ? std::uint8_t{0} : c.blue,
                                 clear ? std::uint8_t{0} : std::uint8_t{255}});
    }
    return rgba;
}

// The application's chain: 32, 16, 40, 20 pixels, the last two for 1024 x 768.
std::vector<pm::IconImage> fourImageIcon() {
    // The four widths differ, so a width alone tells which image a test has got hold of. Different
    // seeds keep the contents apart as well.
    std::vector<pm::IconImage> images = {randomImage(32, 32, 1), randomImage(16, 16, 2),
                                         randomImage(40, 40, 3), randomImage(20, 20, 4)};
    images[2].displayCx = images[3].displayCx = 1024;
    images[2].displayCy = images[3].displayCy = 768;
    return images;
}

struct ImageSize {
    const char* name;
    std::uint16_t width;
    std::uint16_t height;
};

class IconRoundTripTest : public testing::TestWithParam<ImageSize> {};

// Rows are padded to 4 bytes, and a wrong row length shows from the second row on. At width 33 a
// 1-bit row needs 5 bytes and takes 8; at width 9 a 4-bit row also needs 5 and takes 8.
TEST_P(IconRoundTripTest, DecodesWhatWasEncoded) {
    const pm::IconImage image = randomImage(GetParam().width, GetParam().height, 42);
    const auto decoded = pm::decodeIcon(pm::encodeIcon(std::span(&image, 1)));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(1u, decoded->images.size());
    const pm::DecodedImage& out = decoded->images[0];
    EXPECT_EQ(image.width, out.width);
    EXPECT_EQ(image.height, out.height);
    EXPECT_EQ(image.hotspotX, out.hotspotX);
    EXPECT_EQ(image.hotspotY, out.hotspotY);
    EXPECT_EQ(expectedRgba(image), out.rgba);
}

// Widths around the 4-byte row padding of both bitmaps.
INSTANTIATE_TEST_SUITE_P(Icon, IconRoundTripTest,
                         testing::Values(ImageSize{"OnePixel", 1, 1}, ImageSize{"Wide7x3", 7, 3},
                                         ImageSize{"Width8", 8, 2}, ImageSize{"Width9", 9, 5},
                                         ImageSize{"Width31", 31, 4}, ImageSize{"Width33", 33, 2},
                                         ImageSize{"Square20", 20, 20},
                                         ImageSize{"Square40", 40, 40},
                                         ImageSize{"Tall3x17", 3, 17},
                                         ImageSize{"LargestSide", 1024, 2}),
                         testsupport::RowName());

// Each decoded image is compared with the one at the same index, so a chain read in another order
// fails on the width. The size check has to stop the test first, because the loop indexes both
// vectors.
TEST(Icon, ChainKeepsOrderDisplaysAndHotspots) {
    const std::vector<pm::IconImage> images = fourImageIcon();
    const auto decoded = pm::decodeIcon(pm::encodeIcon(images));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(images.size(), decoded->images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(images[i].width, decoded->images[i].width);
        EXPECT_EQ(images[i].displayCx, decoded->images[i].displayCx);
        EXPECT_EQ(images[i].displayCy, decoded->images[i].displayCy);
        EXPECT_EQ(images[i].hotspotX, decoded->images[i].hotspotX);
        EXPECT_EQ(images[i].hotspotY, decoded->images[i].hotspotY);
        EXPECT_EQ(expectedRgba(images[i]), decoded->images[i].rgba);
    }
}

TEST(Icon, EncodedHeadersFollowTheDocumentedLayout) {
    const std::vector<pm::IconImage> images = fourImageIcon();
    const std::vector<std::uint8_t> bytes = pm::encodeIcon(images);
    // The four entries lie one after another, 480 bytes in all, ahead of the bits. This check
    // keeps the unchecked reads below inside the vector.
    ASSERT_GE(bytes.size(), 4 * kEntrySize);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const std::size_t at = i * kEntrySize;
        EXPECT_EQ('B', bytes[at]);
        EXPECT_EQ('A', bytes[at + 1]);
        EXPECT_EQ(14u, u32At(bytes, at + 2));
        // The expected offsets are 120, 240 and 360, then 0 to end the chain.
        EXPECT_EQ(i == 3 ? 0u : (i + 1) * kEntrySize, u32At(bytes, at + kNextOffset));
        EXPECT_EQ(images[i].displayCx, u16At(bytes, at + 10));
        EXPECT_EQ(images[i].displayCy, u16At(bytes, at + 12));
        const std::size_t mask = at + kMaskHeader;
        EXPECT_EQ('C', bytes[mask]);
        EXPECT_EQ('I', bytes[mask + 1]);
        EXPECT_EQ(32u, u32At(bytes, mask + 2));
        EXPECT_EQ(images[i].hotspotX, u16At(bytes, mask + 6));
        // The bitmap information takes 12 bytes after the first 14 of the header, which puts the
        // colour table at 26.
        EXPECT_EQ(12u, u32At(bytes, mask + 14));
        EXPECT_EQ(images[i].width, u16At(bytes, mask + 18));
        // The mask bitmap holds the AND mask and the XOR mask one above the other, so a 32-pixel
        // image has a mask 64 rows high. The colour bitmap below keeps the plain height.
        EXPECT_EQ(2 * images[i].height, u16At(bytes, mask + 20));
        EXPECT_EQ(1u, u16At(bytes, mask + 22));
        EXPECT_EQ(1u, u16At(bytes, mask + 24));
        const std::size_t colour = at + kColourHeader;
        EXPECT_EQ(74u, u32At(bytes, colour + 2));
        EXPECT_EQ(images[i].height, u16At(bytes, colour + 20));
        EXPECT_EQ(4u, u16At(bytes, colour + 24));
        EXPECT_EQ(images[i].palette[15].red, bytes[colour + 26 + 45]);
    }
}

// Uses a picture small enough to work out by hand. Two pixels need 2 mask bits or 8 colour bits,
// and either row is padded to 4 bytes, so rows start 4 bytes apart in both bitmaps.
TEST(Icon, MaskRowsRunFromTheBottomWithTheLeftmostPixelInTheHighBit) {
    pm::IconImage image;
    image.width = 2;
    image.height = 2;
    image.pixels = {1, 2, 3, 4};      // top row 1 2, bottom row 3 4
    image.transparent = {1, 0, 0, 0}; // top-left clear
    const std::vector<std::uint8_t> bytes = pm::encodeIcon(std::span(&image, 1));
    ASSERT_FALSE(bytes.empty());
    // The offset of the bits sits 10 bytes into each bitmap header and counts from the start of
    // the file, so it can index the vector directly.
    const std::uint32_t maskBits = u32At(bytes, kMaskHeader + 10);
    const std::uint32_t colourBits = u32At(bytes, kColourHeader + 10);
    // AND mask: bottom row (nothing clear), then top row (leftmost clear).
    EXPECT_EQ(0x00u, bytes[maskBits]);
    // The second stored row is the top one. Its leftmost pixel is clear, which sets bit 7 and
    // gives 0x80.
    EXPECT_EQ(0x80u, bytes[maskBits + 4]);
    // XOR mask: all zero.
    EXPECT_EQ(0x00u, bytes[maskBits + 8]);
    EXPECT_EQ(0x00u, bytes[maskBits + 12]);
    // Colours: bottom row 3 4, then top row 1 2.
    EXPECT_EQ(0x34u, bytes[colourBits]);
    // Two pixels share a byte with the left one in the high half, so indexes 1 and 2 give 0x12.
    EXPECT_EQ(0x12u, bytes[colourBits + 4]);
    // Two colour rows of 4 bytes are the last thing in the file, with nothing after them.
    EXPECT_EQ(bytes.size(), colourBits + 8u);
}

TEST(Icon, InvertingPixelDecodesAsTransparent) {
    pm::IconImage image = randomImage(1, 1, 5);
    image.transparent = {1};
    std::vector<std::uint8_t> bytes = pm::encodeIcon(std::span(&image, 1));
    const std::uint32_t maskBits = u32At(bytes, kMaskHeader + 10);
    // For one pixel the AND mask is a single padded row of 4 bytes, so the XOR mask starts at byte
    // 4. Both bits set mean that the screen is inverted, which RGBA cannot express; the decoder
    // has to give alpha 0.
    bytes[maskBits + 4] = 0x80; // XOR 1 under AND 1
    const auto decoded = pm::decodeIcon(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(0, decoded->images[0].rgba[3]);
}

struct BadImage {
    const char* name;
    pm::IconImage image;
};

// Starts from an image the encoder accepts and lets spoil change it. The parameter is a plain
// function pointer, so the lambdas in the table must not capture anything.
BadImage badImage(const char* name, void (*spoil)(pm::IconImage&)) {
    pm::IconImage image = randomImage(4, 4, 9);
    spoil(image);
    return {name, image};
}

class IconEncoderRejectsTest : public testing::TestWithParam<BadImage> {};

TEST_P(IconEncoderRejectsTest, ProducesNothing) {
    const pm::IconImage good = randomImage(4, 4, 9);
    // The good image comes first, so the encoder may not return what it has already produced when
    // a later image is unusable: the result must be empty as a whole.
    const std::vector<pm::IconImage> images = {good, GetParam().image};
    EXPECT_TRUE(pm::encodeIcon(images).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Icon, IconEncoderRejectsTest,
    testing::Values(badImage("ZeroWidth",
                             [](pm::IconImage& i) {
                                 i.width = 0;
                                 // With width 0 the expected pixel count is 0 x 4 = 0, so the
                                 // pixels are cleared to match it.
                                 i.pixels.clear();
                             }),
                    badImage("TooWide", [](pm::IconImage& i) { i.width = pm::kMaxIconSide + 1; }),
                    badImage("TooFewPixels", [](pm::IconImage& i) { i.pixels.pop_back(); }),
                    badImage("IndexAbove15", [](pm::IconImage& i) { i.pixels[3] = 16; }),
                    badImage("MaskOfOtherSize",
                             [](pm::IconImage& i) { i.transparent.push_back(0); })),
    testsupport::RowName());

TEST(Icon, EncoderRejectsNoImages) {
    EXPECT_TRUE(pm::encodeIcon({}).empty());
}

TEST(Icon, EmptyMaskMeansOpaque) {
    pm::IconImage image = randomImage(3, 3, 11);
    image.transparent.clear();
    const auto decoded = pm::decodeIcon(pm::encodeIcon(std::span(&image, 1)));
    ASSERT_TRUE(decoded);
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4: nine values
    // for a 3 x 3 image.
    for (std::size_t i = 3; i < decoded->images[0].rgba.size(); i += 4)
        EXPECT_EQ(255, decoded->images[0].rgba[i]);
}

// Tries the lengths from 0 up to one byte short of the whole file. The span ends at the cut, so
// the decoder has to compare offsets and sizes with the length it was given.
TEST(IconDecoder, EveryTruncationIsRejected) {
    const std::vector<std::uint8_t> bytes = pm::encodeIcon(fourImageIcon());
    for (std::size_t length = 0; length < bytes.size(); ++length)
        ASSERT_FALSE(pm::decodeIcon(std::span(bytes.data(), length))) << "length " << length;
}

struct Corruption {
    const char* name;
    void (*apply)(std::vector<std::uint8_t>&);
};

class IconDecoderRejectsTest : public testing::TestWithParam<Corruption> {};

TEST_P(IconDecoderRejectsTest, Corruption) {
    std::vector<std::uint8_t> bytes = pm::encodeIcon(fourImageIcon());
    // Proves that the untouched bytes decode, so the rejection below comes from the corruption.
    ASSERT_TRUE(pm::decodeIcon(bytes));
    GetParam().apply(bytes);
    EXPECT_FALSE(pm::decodeIcon(bytes));
}

// The patches without an entry offset hit the first entry, a 32 x 32 image. The huge colour offset
// guards against wrapping: its bits take 32 x 16 = 512 bytes, and 0xFFFFFFF0 + 512 in 32 bits is
// 496, which would look like a place inside the file.
INSTANTIATE_TEST_SUITE_P(
    IconDecoder, IconDecoderRejectsTest,
    testing::Values(
        Corruption{"EntryTypeNotBA", [](std::vector<std::uint8_t>& b) { b[0] = 'X'; }},
        Corruption{"SecondEntryTypeNotBA",
                   [](std::vector<std::uint8_t>& b) { b[kEntrySize + 1] = 'B'; }},
        Corruption{"EntrySizeWrong", [](std::vector<std::uint8_t>& b) { putU32(b, 2, 15); }},
        Corruption{"MaskTypeNotCI",
                   [](std::vector<std::uint8_t>& b) { b[kMaskHeader] = 'B'; }},
        Corruption{"ColourTypeNotCI",
                   [](std::vector<std::uint8_t>& b) { b[kColourHeader + 1] = 'A'; }},
        Corruption{"MaskHeaderSizeWrong",
                   [](std::vector<std::uint8_t>& b) { putU32(b, kMaskHeader + 2, 74); }},
        Corruption{"BitmapInfoSizeWrong",
                   [](std::vector<std::uint8_t>& b) { putU32(b, kColourHeader + 14, 16); }},
        Corruption{"TwoPlanes",
                   [](std::vector<std::uint8_t>& b) { putU16(b, kColourHeader + 22, 2); }},
        Corruption{"MaskOf4Bits",
                   [](std::vector<std::uint8_t>& b) { putU16(b, kMaskHeader + 24, 4); }},
        Corruption{"ColourOf8Bits",
                   [](std::vector<std::uint8_t>& b) { putU16(b, kColourHeader + 24, 8); }},
        Corruption{"MaskNotTwiceAsHigh",
                   [](std::vector<std::uint8_t>& b) { putU16(b, kMaskHeader + 20, 32); }},
        Corruption{"MaskOfOtherWidth",
                   [](std::vector<std::uint8_t>& b) { putU16(b, kMaskHeader + 18, 31); }},
        Corruption{"ZeroHeight",
                   [](std::vector<std::uint8_t>& b) {
                       // Both heights become 0, so the mask is still twice as high as the picture
                       // and the zero itself has to be refused.
                       putU16(b, kColourHeader + 20, 0);
                       putU16(b, kMaskHeader + 20, 0);
                   }},
        Corruption{"SideAboveLimit",
                   [](std::vector<std::uint8_t>& b) {
                       putU16(b, kColourHeader + 18, 1025);
                       putU16(b, kMaskHeader + 18, 1025);
                   }},
        Corruption{"HugeSides",
                   [](std::vector<std::uint8_t>& b) {
                       // 0xFFFE is twice 0x7FFF and the widths agree, so the two headers match
                       // each other. Colour rows of 32768 bytes times 32767 rows would come to
                       // about 1 GB, which the decoder has to refuse from the sides.
                       putU16(b, kColourHeader + 18, 0xFFFF);
                       putU16(b, kColourHeader + 20, 0x7FFF);
                       putU16(b, kMaskHeader + 18, 0xFFFF);
                       putU16(b, kMaskHeader + 20, 0xFFFE);
                   }},
        Corruption{"MaskBitsBeyondEnd",
                   [](std::vector<std::uint8_t>& b) {
                       // The offset itself is inside the file, but 4 bytes remain there while the
                       // mask needs 64 rows of 4 bytes, 256 in all.
                       putU32(b, kMaskHeader + 10, static_cast<std::uint32_t>(b.size() - 4));
                   }},
        Corruption{"ColourBitsOffsetHuge",
                   [](std::vector<std::uint8_t>& b) { putU32(b, kColourHeader + 10, 0xFFFFFFF0); }},
        Corruption{"NextBeyondEnd",
                   [](std::vector<std::uint8_t>& b) {
                       putU32(b, kNextOffset, static_cast<std::uint32_t>(b.size()));
                   }},
        Corruption{"NextIntoOwnHeader",
                   [](std::vector<std::uint8_t>& b) { putU32(b, kNextOffset, 4); }},
        Corruption{"LastEntryLoopsBack",
                   [](std::vector<std::uint8_t>& b) {
                       // Sends the fourth entry back to the second. Each offset is valid taken
                       // alone, so the decoder has to notice the loop or it would never reach the
                       // end of the chain.
                       putU32(b, 3 * kEntrySize + kNextOffset,
                              static_cast<std::uint32_t>(kEntrySize));
                   }},
        Corruption{"EntryLoopsToItself",
                   [](std::vector<std::uint8_t>& b) {
                       putU32(b, kEntrySize + kNextOffset, static_cast<std::uint32_t>(kEntrySize));
                   }}),
    testsupport::RowName());

TEST(IconDecoder, RandomBytesNeverCrash) {
    std::mt19937 random(7);
    const std::vector<std::uint8_t> good = pm::encodeIcon(fourImageIcon());
    for (int round = 0; round < 2000; ++round) {
        // A fresh copy each round keeps damage from adding up, so most of the structure stays
        // intact and the decoder gets past its first checks. The fixed seed makes a failing round
        // repeatable.
        std::vector<std::uint8_t> bytes = good;
        const int flips = 1 + static_cast<int>(random() % 8);
        for (int f = 0; f < flips; ++f)
            bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        const auto decoded = pm::decodeIcon(bytes);
        // Either outcome is accepted, as a changed pixel still leaves a valid icon. What does
        // decode must hold 4 bytes for each pixel its sides promise.
        if (decoded) {
            for (const pm::DecodedImage& image : decoded->images)
                ASSERT_EQ(std::size_t{image.width} * image.height * 4, image.rgba.size());
        }
    }
}

TEST(IconChoice, PrefersTheDisplayThenTheNearestSize) {
    const auto icon = pm::decodeIcon(pm::encodeIcon(fourImageIcon()));
    ASSERT_TRUE(icon);
    // The 32-pixel image would fit exactly, but the display is matched first, which leaves 40 and
    // 20. For 32 the distances are 8 and 12, so 40 wins.
    EXPECT_EQ(40, pm::chooseIconImage(*icon, 32, 1024, 768)->width);
    EXPECT_EQ(20, pm::chooseIconImage(*icon, 16, 1024, 768)->width);
    EXPECT_EQ(32, pm::chooseIconImage(*icon, 32, 640, 480)->width);
    EXPECT_EQ(16, pm::chooseIconImage(*icon, 16, 1920, 1080)->width);
    // 16 and 32 are both 8 away from 24. The 20-pixel image is nearer, but it belongs to the 1024
    // x 768 display and is not considered for 800 x 600.
    EXPECT_EQ(32, pm::chooseIconImage(*icon, 24, 800, 600)->width); // tie: the larger
    EXPECT_EQ(nullptr, pm::chooseIconImage(pm::DecodedIcon{}, 32, 0, 0));
}

// Registering the same icon twice gives two independent handles: releasing the first leaves the
// second usable, and a second release of the first reports failure. The last line releases the
// other handle, so the test leaves neither registered.
TEST(PointerHandles, NameTheirIconUntilReleased) {
    auto icon = pm::decodeIcon(pm::encodeIcon(fourImageIcon()));
    ASSERT_TRUE(icon);
    const HPOINTER first = pm::registerIcon(*icon);
    const HPOINTER second = pm::registerIcon(*icon);
    EXPECT_NE(NULLHANDLE, first);
    EXPECT_NE(first, second);
    ASSERT_NE(nullptr, pm::iconFromPointer(first));
    EXPECT_EQ(4u, pm::iconFromPointer(first)->images.size());
    EXPECT_TRUE(pm::releaseIcon(first));
    EXPECT_EQ(nullptr, pm::iconFromPointer(first));
    EXPECT_FALSE(pm::releaseIcon(first));
    EXPECT_NE(nullptr, pm::iconFromPointer(second));
    EXPECT_EQ(nullptr, pm::iconFromPointer(NULLHANDLE));
    EXPECT_TRUE(pm::releaseIcon(second));
}

} // namespace
