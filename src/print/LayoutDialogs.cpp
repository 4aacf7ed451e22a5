/*
 * Runs the dialogs that edit a print layout record's title, title font and border, and refits the
 * title box to its text. The dialog procedures work on their own buffer or members and hand values
 * over on OK, so a cancelled dialog leaves the record's title and border as they were. A new title
 * or font then goes through SizeTitleBox, which measures with the main window's context and moves
 * the box's right and bottom edges.
 */
#include "print/LayoutDialogs.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/Arith.h"
#include "base/Cp1252.h"
#include "engine/WordTable.h"
#include "features/Borders.h"
#include "pictures/Bitmaps.h"
#include "platform/CommonDialogs.h"
#include "platform/Dialogs.h"
#include "platform/Owners.h"
#include "platform/Window.h"
#include "puzzle/Fonts.h"
#include "shell/Shell.h"
#include "shell/Utilities.h"

namespace qm {

using namespace platform;

namespace {

constexpr int kSmallestTitleSize = 9;
constexpr int kLargestTitleSize = 24;

// The length is bounded by the array, so a title that fills it without a terminator is still read
// correctly.
std::string_view TitleOf(const PrintLayoutRecord& record) {
    return std::string_view(record.title, strnlen(record.title, sizeof record.title));
}

// ---- the title ----

std::string TitleRefusal(std::string_view refusedUtf8) {
    return std::string(refusedUtf8) + " cannot be used in a title; " + std::string(kWesternLettersText);
}

class TitleProc final : public DialogProc {
public:
    explicit TitleProc(std::span<char, kTitleSize> buffer) : buffer_(buffer) {}

    bool OnInit(Dialog dialog) override {
        SetDialogFocus(dialog, kTitleEdit);  // empty: the title is typed anew
        CenterOnScreen(dialog);
        return true;
    }

    bool OnCommand(Dialog dialog, int id, int) override {
        if (id == IDOK) {
            const Cp1252Text typed = Utf8ToCp1252(GetDialogItemUtf8(dialog, kTitleEdit));
            // Checked before anything is cut or copied: a refused character leaves the buffer
            // untouched, even if it stands beyond the length limit.
            if (typed.Refused()) {
                MessageBoxUtf8(TitleRefusal(typed.refused), kRefusalCaption, MB_OK);
                SetDialogFocus(dialog, kTitleEdit);
                return true;  // the dialog stays, with what was typed
            }
            std::string text = typed.text;
            // Without a NUL, find gives npos and the length limit wins; with one, the text ends
            // there, so "AB", NUL, "C" becomes "AB".
            text = text.substr(0, std::min(text.find('\0'), kMaxTitleLength));
            if (text.empty()) return true;  // nothing to take: the dialog stays
            // Clears the whole buffer first, because TitleDialog copies all of it into the record,
            // including the bytes behind a short title.
            std::fill(buffer_.begin(), buffer_.end(), '\0');
            std::copy(text.begin(), text.end(), buffer_.begin());
            EndDialog(dialog, IDOK);
            return true;
        }
        if (id == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return true;
        }
        return false;
    }

private:
    std::span<char, kTitleSize> buffer_;
};

// ---- Border Options ----

void CheckOneOf(Dialog dialog, int first, int last, int id) {
    // Both ends are included. An id outside the range leaves every button unchecked.
    for (int button = first; button <= last; ++button) CheckDialogButton(dialog, button, button == id);
}

class BorderOptionsProc final : public DialogProc {
public:
    BorderOptionsProc(PrintLayoutRecord& record, Palette palette) : record_(record), palette_(palette) {}

    bool OnInit(Dialog dialog) override {
        style_ = int16_t(record_.borderStyle);
        CheckOneOf(dialog, kFirstBorderButton, kLastBorderButton, kFirstBorderButton + style_);
        SetDialogFocus(dialog, kFirstBorderButton + style_);
        CenterOnScreen(dialog);
        // Either load may give null; OnPaint then leaves that arrow out, though its rectangle
        // still takes presses.
        up_.reset(LoadResourceBitmap(nullptr, kUpArrowBitmap, palette_));
        down_.reset(LoadResourceBitmap(nullptr, kDownArrowBitmap, palette_));
        pattern_ = int16_t(record_.borderPattern);
        ShowPattern(dialog);
        // Beside the arrows, as tall as both.
        MoveDialogItem(dialog, kPatternEdit, 154, 239, 33, 22);
        return true;
    }

    bool OnPaint(Dialog, Dc dc) override {
        DrawBorderSamples(dc);
        DrawPatternSample(dc, kPatternSample, pattern_);
        if (up_) DrawBitmapAt(dc, up_.get(), kUpArrowRect.left, kUpArrowRect.top);
        if (down_) DrawBitmapAt(dc, down_.get(), kDownArrowRect.left, kDownArrowRect.top);
        return true;
    }

    bool OnLButtonDown(Dialog dialog, int x, int y) override {
        // The arrows are painted bitmaps, not controls, so presses are matched against their
        // rectangles here.
        if (kUpArrowRect.Contains(x, y)) {
            pattern_ = int16_t(NextBorderPattern(pattern_));
        } else if (kDownArrowRect.Contains(x, y)) {
            pattern_ = int16_t(PreviousBorderPattern(pattern_));
        } else {
            return false;
        }
        ShowPattern(dialog);
        // The sample is drawn from pattern_ in OnPaint, so it needs a repaint; ShowPattern only
        // changes the number.
        InvalidateDialog(dialog);
        return true;
    }

    bool OnCommand(Dialog dialog, int id, int) override {
        if (id >= kFirstBorderButton && id <= kLastBorderButton) {
            CheckOneOf(dialog, kFirstBorderButton, kLastBorderButton, id);
            style_ = int16_t(id - kFirstBorderButton);
            return true;
        }
        if (id == IDOK) {
            record_.borderStyle = uint16_t(style_);
            // Takes the pattern from the member the arrows step, not from the text in the edit
            // field.
            record_.borderPattern = uint16_t(pattern_);
            EndDialog(dialog, IDOK);
            return true;
        }
        if (id == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return true;
        }
        return false;
    }

    void OnDestroy(Dialog) override {
        up_.reset();
        down_.reset();
    }

private:
    void ShowPattern(Dialog dialog) { SetDialogItemText(dialog, kPatternEdit, std::to_string(pattern_)); }

    // Held by reference: the record must outlive the dialog, and OK writes straight into it.
    PrintLayoutRecord& record_;
    Palette palette_;
    int16_t style_ = 0;
    int16_t pattern_ = 1;
    OwnedBitmap up_;
    OwnedBitmap down_;
};

}  // namespace

// The dialog fills a local buffer, so `text` changes only on OK, and then in full.
bool TitleDialog(std::span<char, kTitleSize> text) {
    char local[kTitleSize] = {};
    TitleProc proc{std::span<char, kTitleSize>(local)};
    if (RunDialog(kTitleDialog, proc) != IDOK) return false;
    std::copy(std::begin(local), std::end(local), text.begin());
    return true;
}

// Keeps the top-left corner: left 100 and a text width of 240 give right 340. Without a window
// context the old box stays.
void SizeTitleBox(PrintLayoutRecord& record) {
    Size extent;
    {
        WindowDcScope window;
        Dc dc = window.Get();
        if (!dc) return;
        FontScope font(dc, record.titleFont, 0);
        extent = GetTextExtent(dc, TitleOf(record));
    }
    // Added in 64 bits, so a left edge near the 32-bit limit cannot overflow before Low32 narrows
    // the sum.
    record.titleBox.right = Low32(int64_t(record.titleBox.left) + extent.cx);
    record.titleBox.bottom = Low32(int64_t(record.titleBox.top) + extent.cy);
}

// The box is refitted after a cancel too, with the title unchanged.
void EditTitle(PrintLayoutRecord& record) {
    TitleDialog(std::span<char, kTitleSize>(record.title));
    SizeTitleBox(record);
}

// Returns true only when face, height, weight, italic or underline differ from the stored font;
// other differences are dropped. A cancel compares the stored font with itself and so gives false.
bool ChooseTitleFont(PrintLayoutRecord& record) {
    const LogFont& current = record.titleFont;
    // The dialog reads a height as the letters' height: a stored cell height is offered as the
    // character height it gives, so the size shown is the title's.
    LogFont offered = current;
    // A cell height of 20 with internal leading 4 is offered as 16. If there is no context or no
    // metrics, the stored height is offered unchanged.
    if (offered.height > 0) {
        WindowDcScope window;
        if (Dc dc = window.Get()) {
            FontScope font(dc, offered, 0);
            TextMetrics metrics;
            if (GetTextMetrics(dc, metrics)) offered.height = metrics.height - metrics.internalLeading;
        }
    }
    FontRequest request{offered, 0, kSmallestTitleSize, kLargestTitleSize};
    request.effects = false;
    const std::optional<platform::FontChoice> chosen = ChooseFont(request);
    const LogFont working = chosen ? chosen->logFont : current;
    // Compares with the stored font, not the offered one: a returned height of 16 against a stored
    // 20 counts as a change.
    if (std::strncmp(working.faceName, current.faceName, sizeof current.faceName) == 0 &&
        working.height == current.height && working.weight == current.weight && working.italic == current.italic &&
        working.underline == current.underline)
        return false;
    // `current` refers to this same field, so the comparison has to come before the assignment.
    record.titleFont = working;
    // Ends the face name inside its array before SizeTitleBox selects the font.
    record.titleFont.faceName[sizeof record.titleFont.faceName - 1] = '\0';
    SizeTitleBox(record);
    return true;
}

bool BorderOptionsDialog(PrintLayoutRecord& record, Palette palette) {
    BorderOptionsProc proc(record, palette);
    return RunDialog(kBorderOptionsDialog, proc) == IDOK;
}

}  // namespace qm
