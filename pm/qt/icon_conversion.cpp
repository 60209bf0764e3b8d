/*
 * Turns decoded icon images into Qt images and gathers them into one QIcon. An image that cannot
 * be used comes out null and is left out, so one bad size does not cost the icon its others.
 */
#include "pm/qt/icon_conversion.h"

#include <QPixmap>
#include <cstring>

namespace pm::qt {

QImage qimageFromDecoded(const DecodedImage& image) {
    const std::size_t bytes = std::size_t(image.width) * image.height * 4;
    // The row copies below rely on this exact length: a 32 by 32 image must bring 4096 bytes.
    if (image.width == 0 || image.height == 0 || image.rgba.size() != bytes) {
        return {};
    }
    QImage out(image.width, image.height, QImage::Format_RGBA8888);
    for (int row = 0; row < image.height; ++row) {
        std::memcpy(out.scanLine(row), image.rgba.data() + std::size_t(row) * image.width * 4,
                    std::size_t(image.width) * 4);
    }
    return out;
}

QIcon qiconFromDecoded(const DecodedIcon& icon) {
    QIcon out;
    for (const DecodedImage& image : icon.images) {
        const QImage converted = qimageFromDecoded(image);
        if (!converted.isNull()) {
            out.addPixmap(QPixmap::fromImage(converted));
        }
    }
    return out;
}

QIcon programIcon() {
    // The icon of the program's own file, found by a path that holds
    // wherever the program was started from.
    const HPOINTER pointer = WinLoadFileIcon("/proc/self/exe", FALSE);
    const DecodedIcon* icon = iconFromPointer(pointer);
    // Converted before the pointer is freed, because the decoded icon was reached through it.
    QIcon result = icon != nullptr ? qiconFromDecoded(*icon) : QIcon();
    WinFreeFileIcon(pointer);
    return result;
}

} // namespace pm::qt
