// The icon theme's icons are rendered from data/lettersum.svg, the window's
// icon is the pixel art of resources/icon_art.cpp: the two must stay one
// picture. The vector form is rendered (by the renderer the build uses) at
// each size the art has and compared with the art pixel by pixel. Edges
// blend when rendered, so 1 to 7 per cent of the pixels differ as things
// are; moving the sigma by one pixel makes 6 to 9 per cent differ, dropping
// the light corner or changing a colour 12 per cent and more.
#include "resources/icon_art.h"
#include "support/row_name.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

enum class Compare {
    // Transparent, dark (outline and tile) and light (the sigma) pixels.
    Shape,
    // The nearest of the art's own colours, or transparent.
    Colours,
};

struct Row {
    const char* name;
    int size;
    Compare compare;
    double maxDifferentPercent;
};

// The small images leave out the light corner, so only their shape is
// compared; the 40-pixel image has a thinner outline than the picture drawn
// at 40 pixels.
const Row rows[] = {
    {"design_size_32_every_colour", 32, Compare::Colours, 4},
    {"design_size_32_shape", 32, Compare::Shape, 3},
    {"large_40_every_colour", 40, Compare::Colours, 9},
    {"large_40_shape", 40, Compare::Shape, 6},
    {"small_20_shape", 20, Compare::Shape, 6},
    {"small_16_shape", 16, Compare::Shape, 3},
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

const lettersum::IconArt* artOfSize(int size) {
    for (const lettersum::IconArt& art : lettersum::applicationIconArt()) {
        if (art.size == size) {
            return &art;
        }
    }
    return nullptr;
}

std::string quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text) {
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return result + "'";
}

QImage render(int size, const QString& path) {
    const std::string command =
        quoted(LETTERSUM_RSVG_CONVERT) + " --width=" + std::to_string(size) +
        " --height=" + std::to_string(size) + " --output=" + quoted(path.toStdString()) + " " +
        quoted(LETTERSUM_ICON_SVG);
    if (std::system(command.c_str()) != 0) {
        return {};
    }
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

char shapeOf(QColor colour, bool transparent) {
    if (transparent) {
        return '.';
    }
    const double luma = 0.2126 * colour.red() + 0.7152 * colour.green() + 0.0722 * colour.blue();
    return luma >= 128 ? 'L' : 'D';
}

int squaredDistance(QColor a, const lettersum::Rgb& b) {
    const int red = a.red() - b.red;
    const int green = a.green() - b.green;
    const int blue = a.blue() - b.blue;
    return red * red + green * green + blue * blue;
}

// What the rendered pixel is, in the terms of the comparison: '.', 'D', 'L'
// for the shape; '.' or the art character of the nearest colour.
char classOfRendered(QRgb pixel, Compare compare, const std::string& artColours) {
    const bool transparent = qAlpha(pixel) < 128;
    const QColor colour = QColor::fromRgb(pixel);
    if (compare == Compare::Shape || transparent) {
        return shapeOf(colour, transparent);
    }
    char nearest = artColours.front();
    for (char candidate : artColours) {
        const auto& palette = lettersum::iconPalette();
        if (squaredDistance(colour, palette[lettersum::paletteIndexOf(candidate)]) <
            squaredDistance(colour, palette[lettersum::paletteIndexOf(nearest)])) {
            nearest = candidate;
        }
    }
    return nearest;
}

char classOfArt(char pixel, Compare compare) {
    const int index = lettersum::paletteIndexOf(pixel);
    if (compare == Compare::Colours || index < 0) {
        return index < 0 ? '.' : pixel;
    }
    const lettersum::Rgb& rgb = lettersum::iconPalette()[index];
    return shapeOf(QColor(rgb.red, rgb.green, rgb.blue), false);
}

class IconArtAndVector : public testing::TestWithParam<Row> {};

TEST_P(IconArtAndVector, RenderedVectorMatchesTheArt) {
    const Row& row = GetParam();
    const lettersum::IconArt* art = artOfSize(row.size);
    ASSERT_NE(nullptr, art) << "the icon art has no " << row.size << "-pixel image";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage image = render(row.size, dir.filePath(QStringLiteral("icon.png")));
    ASSERT_FALSE(image.isNull()) << "rsvg-convert gave no image";
    ASSERT_EQ(row.size, image.width());
    ASSERT_EQ(row.size, image.height());

    std::string artColours;
    for (const char* line : art->rows) {
        for (int x = 0; x < art->size; ++x) {
            if (lettersum::paletteIndexOf(line[x]) >= 0 &&
                artColours.find(line[x]) == std::string::npos) {
                artColours += line[x];
            }
        }
    }
    int different = 0;
    std::string map; // the rendering, with '*' where it differs
    for (int y = 0; y < row.size; ++y) {
        for (int x = 0; x < row.size; ++x) {
            const char rendered = classOfRendered(image.pixel(x, y), row.compare, artColours);
            const bool same = rendered == classOfArt(art->rows[y][x], row.compare);
            different += same ? 0 : 1;
            map += same ? rendered : '*';
        }
        map += '\n';
    }
    const double percent = 100.0 * different / (row.size * row.size);
    EXPECT_LE(percent, row.maxDifferentPercent)
        << different << " of " << row.size * row.size << " pixels differ:\n"
        << map;
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconArtAndVector, testing::ValuesIn(rows), testsupport::RowName());

} // namespace
