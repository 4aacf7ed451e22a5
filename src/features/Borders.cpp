#include "features/Borders.h"

#include "base/Arith.h"
#include "document/Records.h"

namespace qm {

using namespace platform;

namespace {

constexpr ColorRef kBlack = 0x000000;

// An outline with a black pen of `width` device-context units and the hollow brush.
void Outline(Dc dc, const Rect& r, PenStyle style, int width, bool round, int cornerWidth, int cornerHeight) {
    OwnedPen pen(CreatePen(style, width, kBlack));
    ScopedSelect<Pen> usePen(dc, pen.get());
    ScopedSelect<Brush> hollow(dc, GetStockBrush(StockBrush::Null));
    if (round)
        RoundRect(dc, r.left, r.top, r.right, r.bottom, cornerWidth, cornerHeight);
    else
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
}

// The steps of a border, on the preview or on paper.
class BorderSteps {
public:
    BorderSteps(Dc dc, bool paper) : dc_(dc), paper_(paper) {}

    void Frame(const Rect& r, int pen) const {
        if (paper_)
            PrintFrameWithPen(dc_, r, pen);
        else
            FrameWithPen(dc_, r, pen);
    }
    void RoundFrame(const Rect& r, int pen) const {
        // On paper the corners scale with everything else, so the printed rings are as round
        // as the preview's (16 printer units would be 1.6 mm, hidden under a 14-unit pen).
        if (paper_)
            PrintRoundFrameWithPen(dc_, r, pen, PrintedLength(kBorderCorner), PrintedLength(kBorderCorner));
        else
            RoundFrameWithPen(dc_, r, pen, kBorderCorner, kBorderCorner);
    }
    // Shrinks the working rectangle by n page points on every side.
    void Inset(Rect& r, int n) const {
        if (paper_) {
            PrintInset(r, -n, -n);
            return;
        }
        r = Rect{Low32(int64_t(r.left) + n), Low32(int64_t(r.top) + n), Low32(int64_t(r.right) - n),
                 Low32(int64_t(r.bottom) - n)};
    }
    void Fill(const Rect& r, Brush brush) const { FillRect(dc_, r, brush); }

private:
    Dc dc_;
    bool paper_;
};

void DrawBorder(const BorderSteps& steps, int style, int pattern, Rect r) {
    switch (style) {
        case kSingleLineBorder: steps.Frame(r, 1); break;
        case kTripleBorder:
            steps.Frame(r, 4);
            steps.Inset(r, 6);
            steps.Frame(r, 2);
            steps.Inset(r, 4);
            steps.Frame(r, 1);
            break;
        case kTripleRoundBorder:
            steps.RoundFrame(r, 4);
            steps.Inset(r, 6);
            steps.RoundFrame(r, 2);
            steps.Inset(r, 4);
            steps.RoundFrame(r, 1);
            break;
        case kPatternBorder: {
            // A line 4 wide, a band of the pattern as wide as the inset, a thin line, white inside.
            steps.Frame(r, 4);
            steps.Inset(r, 4);
            {
                OwnedBrush brush = MakeBorderPatternBrush(pattern);
                steps.Fill(r, brush.get());
            }
            steps.Inset(r, 4);
            steps.Fill(r, GetStockBrush(StockBrush::White));
            steps.Frame(r, 1);
            break;
        }
        default: break;  // no border, or a style the dialog never gives
    }
}

}  // namespace

OwnedBrush MakeBorderPatternBrush(int pattern) {
    switch (pattern) {
        case 2: return OwnedBrush(CreateHatchBrush(HatchStyle::BackwardDiagonal, kBlack));
        case 3: return OwnedBrush(CreateHatchBrush(HatchStyle::Cross, kBlack));
        case 4: return OwnedBrush(CreateHatchBrush(HatchStyle::DiagonalCross, kBlack));
        case 5: return OwnedBrush(CreateHatchBrush(HatchStyle::ForwardDiagonal, kBlack));
        case 6: return OwnedBrush(CreateHatchBrush(HatchStyle::Horizontal, kBlack));
        case 7: return OwnedBrush(CreateHatchBrush(HatchStyle::Vertical, kBlack));
        default: return OwnedBrush(CreateSolidBrush(kBlack));  // 1, and a damaged record's number
    }
}

void FrameWithPen(Dc dc, const Rect& rect, int penWidth) { Outline(dc, rect, PenStyle::Solid, penWidth, false, 0, 0); }

void RoundFrameWithPen(Dc dc, const Rect& rect, int penWidth, int cornerWidth, int cornerHeight) {
    Outline(dc, rect, PenStyle::Solid, penWidth, true, cornerWidth, cornerHeight);
}

void PrintFrameWithPen(Dc dc, const Rect& rect, int penWidth) {
    Outline(dc, rect, PenStyle::Solid, PrintedLength(penWidth), false, 0, 0);
}

void PrintRoundFrameWithPen(Dc dc, const Rect& rect, int penWidth, int cornerWidth, int cornerHeight) {
    Outline(dc, rect, PenStyle::Solid, PrintedLength(penWidth), true, cornerWidth, cornerHeight);
}

void DrawScreenBorder(Dc dc, int style, const PrintLayoutRecord* record, const Rect& rect) {
    DrawBorder(BorderSteps(dc, false), style, record ? int(record->borderPattern) : kFirstBorderPattern, rect);
}

void DrawPrintBorder(Dc dc, int style, int pattern, const Rect& rect) {
    DrawBorder(BorderSteps(dc, true), style, pattern, rect);
}

void DrawPatternSample(Dc dc, const Rect& rect, int pattern) {
    DrawBorder(BorderSteps(dc, false), kPatternBorder, pattern, rect);
}

void DrawBorderSamples(Dc dc) {
    const BorderSteps steps(dc, false);
    DrawBorder(steps, kSingleLineBorder, kFirstBorderPattern, kSingleLineSample);
    DrawBorder(steps, kTripleBorder, kFirstBorderPattern, kTripleBorderSample);
    DrawBorder(steps, kTripleRoundBorder, kFirstBorderPattern, kTripleRoundSample);
}

void DrawMarginGuide(Dc dc, const Rect& pageRect, const PageMargins& margins) {
    Outline(dc, MarginRect(pageRect, margins), PenStyle::Dot, 1, false, 0, 0);
}

}  // namespace qm
