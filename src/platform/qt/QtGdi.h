// Internal to the platform layer (Qt visible): how the window, dialog and printer code reach the
// drawing objects. Program code never includes this.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QRegion>

#include <functional>
#include <string>
#include <string_view>

#include "platform/Gdi.h"

namespace qm::platform::qt {

// A context drawing into `target` (not owned; it must outlive the context). Device pixels are the
// image's pixels. `clip` limits every drawing call (an empty region: nothing is drawn; pass the
// image rectangle for no limit). `onDrawn`, when set, is told the device rectangle each drawing
// call touched, so the window can present it. Delete it with DeleteDc.
Dc CreateImageDc(QImage* target, const QRegion& clip, std::function<void(const QRect&)> onDrawn);
// An image context also draws every call onto `shown`, which holds `scale` x `scale` pixels for
// each pixel of its target (a zoomed window's shown copy): figures, fills and pictures pixel for
// pixel, text at the copy's resolution. Reading (pixels, copies) stays on the target. Ignored
// unless `shown` is exactly `scale` times the target's size.
void SetShownCopy(Dc dc, QImage* shown, int scale);

// Each rectangle of the region `scale` times larger.
inline QRegion ScaledRegion(const QRegion& region, int scale) {
    if (scale == 1) return region;
    QRegion out;
    for (const QRect& r : region) out += QRect(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale);
    return out;
}

// The image behind a device bitmap (Format_RGB32), or null.
QImage* BitmapImage(Bitmap bitmap);
// Wraps a copy of an image as a new device bitmap (converted to Format_RGB32).
Bitmap BitmapFromImage(const QImage& image);

// The Qt font for a font object (face substitution and the height rule applied).
QFont FontToQFont(Font font);
QFont LogFontToQFont(const LogFont& lf);

// Windows-1252 text: every byte round-trips (the five unassigned bytes map to U+0081 and so on);
// characters outside the table become '?'.
QString AnsiToQString(std::string_view bytes);
std::string QStringToAnsi(const QString& text);

inline QColor ToQColor(ColorRef c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
inline ColorRef FromQColor(const QColor& c) { return Rgb(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())); }

}  // namespace qm::platform::qt
