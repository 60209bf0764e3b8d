// Decoded icon resources as Qt icons: every image of the resource becomes
// one size of the QIcon, so the desktop and the frame's system-menu button
// each pick the size that suits them.
#pragma once

#include "pm/wp/icon.h"

#include <QIcon>
#include <QImage>

namespace pm::qt {

QImage qimageFromDecoded(const DecodedImage& image);
QIcon qiconFromDecoded(const DecodedIcon& icon);

/// The program's own icon, the icon of the executable file (its icon
/// resource); a null icon when it has none.
QIcon programIcon();

} // namespace pm::qt
