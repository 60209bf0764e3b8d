// Font names of presentation parameters mapped to installed faces, and the
// dialog-unit scale taken from the mapped font's metrics.
#include "pm/qt/font_mapping.h"
#include "support/row_name.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>
#include <string>

namespace pm::qt {
namespace {

// Two tables drive parameterised tests along the path from a font-name string to a usable font:
// the first pins how the text is split, the second which installed face and pixel size come out of
// it. The last two tests pass the result of fontFromNameSize on to dialogUnitScaleFor and compare
// it with QFontMetrics of that same font. Expected scales are therefore computed from whatever
// faces are installed, while points, kinds and pixel sizes are fixed in the rows.
struct ParseRow {
    const char* name;
    const char* text;
    int points;
    const char* face;
    FaceKind kind;
    bool bold;
    bool italic;
};

class ParseFontNameSize : public testing::TestWithParam<ParseRow> {};

TEST_P(ParseFontNameSize, SplitsSizeFaceAndStyle) {
    const ParseRow& row = GetParam();
    const FontRequest request = parseFontNameSize(row.text);
    EXPECT_EQ(row.points, request.points);
    // Both sides become std::string so that the characters are compared and not the address held
    // in row.face.
    EXPECT_EQ(std::string(row.face), std::string(request.face));
    EXPECT_EQ(row.kind, request.kind);
    EXPECT_EQ(row.bold, request.bold);
    EXPECT_EQ(row.italic, request.italic);
}

// Style words leave the face name and may come in either order. Text lacking a usable size or face
// falls back as a whole: "0.Helv" gives 9 points of WarpSans, not Helv at a default size.
INSTANTIATE_TEST_SUITE_P(
    Rows, ParseFontNameSize,
    testing::Values(
        ParseRow{"WarpSansBold", "9.WarpSans Bold", 9, "WarpSans", FaceKind::SansSerif, true,
                 false},
        ParseRow{"WarpSansPlain", "9.WarpSans", 9, "WarpSans", FaceKind::SansSerif, false, false},
        ParseRow{"TimesNewRomanBold", "16.Times New Roman Bold", 16, "Times New Roman",
                 FaceKind::Serif, true, false},
        ParseRow{"TmsRmn", "10.Tms Rmn", 10, "Tms Rmn", FaceKind::Serif, false, false},
        ParseRow{"BoldItalicInAnyOrder", "12.Helv Italic Bold", 12, "Helv", FaceKind::SansSerif,
                 true, true},
        ParseRow{"CourierIsMonospace", "8.Courier", 8, "Courier", FaceKind::Monospace, false,
                 false},
        ParseRow{"UnknownFaceIsSans", "11.Fancy Face", 11, "Fancy Face", FaceKind::SansSerif, false,
                 false},
        ParseRow{"EmptyIsDefault", "", 9, "WarpSans", FaceKind::SansSerif, false, false},
        ParseRow{"NoSizeIsDefault", "WarpSans", 9, "WarpSans", FaceKind::SansSerif, false, false},
        ParseRow{"NoFaceIsDefault", "9.", 9, "WarpSans", FaceKind::SansSerif, false, false},
        ParseRow{"ZeroSizeIsDefault", "0.Helv", 9, "WarpSans", FaceKind::SansSerif, false, false}),
    testsupport::RowName());

struct MappingRow {
    const char* name;
    const char* text;
    bool serif;
    bool bold;
    // The rows agree with points times 4/3, rounded: 16 points give 21.33 and so 21, 8 points give
    // 10.67 and so 11.
    int pixelSize;
};

class FontFromNameSize : public testing::TestWithParam<MappingRow> {};

TEST_P(FontFromNameSize, PicksAnInstalledFaceOfTheSameKind) {
    const MappingRow& row = GetParam();
    const QFont font = fontFromNameSize(row.text);
    // QFont holds only what was requested; QFontInfo reports the face Qt matched to it.
    const QFontInfo info(font);
    // The face really used is installed and of the kind asked for.
    EXPECT_TRUE(QFontDatabase::hasFamily(info.family())) << info.family().toStdString();
    // The kind is read off the family name, so a sans face whose name contains "Serif" would fail
    // here.
    EXPECT_EQ(row.serif, info.family().contains(QStringLiteral("Serif")))
        << info.family().toStdString();
    EXPECT_FALSE(info.family().contains(QStringLiteral("Mono")));
    EXPECT_EQ(row.bold, info.bold());
    // Qt returns -1 from pixelSize() for a font sized in points, so this also requires the size to
    // have been set in pixels.
    EXPECT_EQ(row.pixelSize, font.pixelSize());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FontFromNameSize,
    testing::Values(MappingRow{"WarpSansBoldIsBoldSans", "9.WarpSans Bold", false, true, 12},
                    MappingRow{"WarpSansIsSans", "9.WarpSans", false, false, 12},
                    MappingRow{"TimesNewRomanIsSerif", "16.Times New Roman Bold", true, true, 21},
                    MappingRow{"TmsRmnIsSerif", "10.Tms Rmn", true, false, 13},
                    MappingRow{"SmallTmsRmnIsSerif", "8.Tms Rmn", true, false, 11}),
    testsupport::RowName());

TEST(DialogUnitScale, IsAQuarterCharacterWidthAndAnEighthCharacterHeight) {
    for (const char* name : {"9.WarpSans", "9.WarpSans Bold", "10.Tms Rmn", "16.Times New Roman"}) {
        const QFont font = fontFromNameSize(name);
        const QFontMetrics metrics(font);
        const DialogUnitScale scale = dialogUnitScaleFor(font);
        // Dividing by 4.0 keeps the fraction: an average width of 7 must give 1.75, not 1.
        EXPECT_DOUBLE_EQ(metrics.averageCharWidth() / 4.0, scale.x) << name;
        EXPECT_DOUBLE_EQ(metrics.height() / 8.0, scale.y) << name;
    }
}

TEST(DialogUnitScale, GrowsWithTheFont) {
    const DialogUnitScale small = dialogUnitScaleFor(fontFromNameSize("8.Tms Rmn"));
    const DialogUnitScale large = dialogUnitScaleFor(fontFromNameSize("16.Times New Roman"));
    EXPECT_GT(large.x, small.x);
    EXPECT_GT(large.y, small.y);
    // Eight dialog units hold one line of the font.
    EXPECT_GE(8 * large.y, QFontMetrics(fontFromNameSize("16.Times New Roman")).height());
}

} // namespace
} // namespace pm::qt
