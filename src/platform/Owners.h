// Owners for drawing objects, contexts and paints, so that every create, select and begin is paired
// with its delete, deselect and end on every path out of a scope.
//
//   OwnedBrush white(CreateSolidBrush(0xFFFFFF));   // deleted when `white` goes
//   OwnedDc memory(CreateMemoryDc(dc));              // a memory context, deleted with DeleteDc
//   ScopedSelect keep(memory.get(), bitmap);         // the previous bitmap is selected back
//   FontScope font(dc, logFont, colour);             // made, selected and coloured; all put back
//
// Declare the owner of an object before the ScopedSelect that puts it into a context: scopes end
// in reverse order, so the object is out of the context before it is deleted (an object still
// selected is refused by DeleteObject). Qt-free: program code uses these.
#pragma once

#include <memory>
#include <type_traits>

#include "platform/Gdi.h"
#include "platform/Menus.h"
#include "platform/Window.h"

namespace qm::platform {

struct GdiDeleter {
    void operator()(PenObject* pen) const { DeleteObject(pen); }
    void operator()(BrushObject* brush) const { DeleteObject(brush); }
    void operator()(FontObject* font) const { DeleteObject(font); }
    void operator()(BitmapObject* bitmap) const { DeleteObject(bitmap); }
    void operator()(PaletteObject* palette) const { DeleteObject(palette); }
    void operator()(DcObject* dc) const { DeleteDc(dc); }
    void operator()(MenuObject* menu) const { DestroyMenu(menu); }
};

using OwnedPen = std::unique_ptr<PenObject, GdiDeleter>;
using OwnedBrush = std::unique_ptr<BrushObject, GdiDeleter>;
using OwnedFont = std::unique_ptr<FontObject, GdiDeleter>;
using OwnedBitmap = std::unique_ptr<BitmapObject, GdiDeleter>;
using OwnedPalette = std::unique_ptr<PaletteObject, GdiDeleter>;
// Memory contexts (CreateMemoryDc); window contexts and paints have their scopes below.
using OwnedDc = std::unique_ptr<DcObject, GdiDeleter>;
// A menu bar or popup that belongs to nobody else (not attached, not inside another menu).
using OwnedMenu = std::unique_ptr<MenuObject, GdiDeleter>;

// A window context (GetWindowDc) kept longer than a scope, released with ReleaseDc.
struct WindowDcReleaser {
    void operator()(DcObject* dc) const { ReleaseDc(dc); }
};
using OwnedWindowDc = std::unique_ptr<DcObject, WindowDcReleaser>;

// Deletes the owned drawing object now and says whether the platform took it (false for none, or
// for one still selected into a context, which then stays undeleted).
template <typename Object>
bool DeleteNow(std::unique_ptr<Object, GdiDeleter>& owned) {
    return owned && DeleteObject(owned.release());
}

// Selects an object into a context for the life of the scope, then selects back the one that was
// there before. Nothing is put back when the selection failed (a null context or object, a bitmap
// already selected elsewhere). Palettes are selected as foreground palettes.
template <typename Handle>
class ScopedSelect {
public:
    ScopedSelect(Dc dc, Handle object) : dc_(dc), previous_(Put(dc, object)) {}
    ~ScopedSelect() {
        if (previous_) Put(dc_, previous_);
    }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

    Handle Previous() const { return previous_; }

private:
    static Handle Put(Dc dc, Handle object) {
        if constexpr (std::is_same_v<Handle, Pen>)
            return SelectPen(dc, object);
        else if constexpr (std::is_same_v<Handle, Brush>)
            return SelectBrush(dc, object);
        else if constexpr (std::is_same_v<Handle, Font>)
            return SelectFont(dc, object);
        else if constexpr (std::is_same_v<Handle, Bitmap>)
            return SelectBitmap(dc, object);
        else if constexpr (std::is_same_v<Handle, Palette>)
            return SelectPalette(dc, object, false);
        else
            static_assert(!sizeof(Handle), "not a drawing object");
    }

    Dc dc_;
    Handle previous_;
};

// BeginPaint for the life of the scope, EndPaint after.
class PaintScope {
public:
    PaintScope() : dc_(BeginPaint(&area_)) {}
    ~PaintScope() { EndPaint(dc_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    Dc Get() const { return dc_; }
    // The bounds of what is being painted (empty when nothing was invalid).
    const Rect& Area() const { return area_; }

private:
    Rect area_;
    Dc dc_;
};

// GetWindowDc for the life of the scope, ReleaseDc after.
class WindowDcScope {
public:
    WindowDcScope() : dc_(GetWindowDc()) {}
    ~WindowDcScope() { ReleaseDc(dc_); }
    WindowDcScope(const WindowDcScope&) = delete;
    WindowDcScope& operator=(const WindowDcScope&) = delete;

    Dc Get() const { return dc_; }

private:
    Dc dc_;
};

// A font made from `logFont` and selected into `dc` for the life of the scope, with the text
// colour `colour` unless that is 0: black never changes the colour. At the end the colour and the
// font it replaced are put back and its own font is deleted, so scopes nest.
class FontScope {
public:
    FontScope(Dc dc, const LogFont& logFont, ColorRef colour)
        : dc_(dc),
          font_(CreateFontIndirect(logFont)),
          keepColour_(colour == 0),
          previousColour_(keepColour_ ? 0 : SetTextColor(dc, colour)),
          previousFont_(SelectFont(dc, font_.get())) {}
    ~FontScope() {
        // A context always holds some font: "none" back means the stock one, so ours comes out.
        if (font_) SelectFont(dc_, previousFont_ ? previousFont_ : GetStockFont(StockFont::System));
        if (!keepColour_) SetTextColor(dc_, previousColour_);
    }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    Dc dc_;
    OwnedFont font_;
    bool keepColour_;
    ColorRef previousColour_;
    Font previousFont_;
};

}  // namespace qm::platform
