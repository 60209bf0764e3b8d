// The icons an install put into the hicolor theme (the folder given in
// LETTERSUM_ICON_THEME): each PNG is as large as the folder it lies in says,
// every size the theme is given is there, and no image is blank.
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

const QString appId = QStringLiteral(LETTERSUM_APP_ID);

QDir themeDir() {
    const char* dir = std::getenv("LETTERSUM_ICON_THEME");
    return QDir(QString::fromLocal8Bit(dir != nullptr ? dir : ""));
}

// The folders NxN of the theme that hold an icon of ours, by N.
std::map<int, QString> installedSizes() {
    std::map<int, QString> sizes;
    const QRegularExpression sizeName(QStringLiteral("^(\\d+)x(\\d+)$"));
    for (const QString& name : themeDir().entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto match = sizeName.match(name);
        const QString png = themeDir().filePath(name + QStringLiteral("/apps/") + appId + ".png");
        if (match.hasMatch() && QFileInfo::exists(png)) {
            EXPECT_EQ(match.captured(1), match.captured(2))
                << "a folder of non-square icons: " << name.toStdString();
            sizes[match.captured(1).toInt()] = png;
        }
    }
    return sizes;
}

TEST(InstalledIcons, EverySizeOfTheThemeIsThere) {
    ASSERT_TRUE(themeDir().exists()) << "LETTERSUM_ICON_THEME names no folder";
    std::set<int> found;
    for (const auto& [size, path] : installedSizes()) {
        found.insert(size);
    }
    EXPECT_EQ((std::set<int>{16, 22, 24, 32, 48, 64, 128, 256}), found);
    EXPECT_TRUE(QFileInfo::exists(themeDir().filePath("scalable/apps/" + appId + ".svg")));
}

TEST(InstalledIcons, EachPngIsTheSizeOfItsFolderAndNotBlank) {
    const auto sizes = installedSizes();
    ASSERT_FALSE(sizes.empty());
    for (const auto& [size, path] : sizes) {
        SCOPED_TRACE(path.toStdString());
        const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull()) << "not a readable PNG";
        EXPECT_EQ(size, image.width());
        EXPECT_EQ(size, image.height());
        // The sigma is light, the tile and outline dark, the corners
        // transparent: a picture has a good share of each of the first two.
        int light = 0;
        int dark = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) >= 128) {
                    (qGray(pixel) >= 128 ? light : dark) += 1;
                }
            }
        }
        const int all = image.width() * image.height();
        EXPECT_GT(light, all / 10) << "hardly any light pixels";
        EXPECT_GT(dark, all / 3) << "hardly any dark pixels";
    }
}

} // namespace
