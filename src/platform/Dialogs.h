// Modal dialogs from templates, message boxes, and the one modal host they all run through.
//
// Templates are in dialog units with fixed base units of 6 x 13 pixels (those of "MS Sans Serif"
// 8): x pixels = x units * 6 / 4, y pixels = y units * 13 / 8. Every dialog is modal and owned by
// the main window. Tests script the host: queued answers are used instead of showing anything,
// and every modal asked for is recorded.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Types.h"
#include "platform/Gdi.h"

namespace qm::platform {

// ---- templates ----
enum class ControlKind {
    PushButton,
    DefPushButton,
    CheckBox,
    AutoRadioButton,
    Static,         // left-aligned text
    StaticCentre,   // centred text
    StaticSunken,   // sunken frame, text centred vertically
    Edit,           // single line
    MultiLineEdit,  // border, vertical scroll bar, Enter makes a new line
    GroupBox,
    Frame,  // a black or etched frame, no text
};

struct ControlTemplate {
    ControlKind kind = ControlKind::Static;
    int id = -1;
    std::string text;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    bool group = false;                // starts a group of radio buttons
    bool visible = true;
    bool disabled = false;
    bool noWrap = false;  // static text on one line
};

struct DialogTemplate {
    int id = 0;
    std::string caption;               // empty: no title bar
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    bool modalFrame = true;
    bool thinBorder = false;
    bool child = false;  // a panel embedded in another dialog, never run by itself
    std::vector<ControlTemplate> controls;
};

std::optional<DialogTemplate> LoadDialogResource(int id);
// A template from its JSON text; nothing when any entry is malformed. `id` is stored as given.
std::optional<DialogTemplate> ParseDialogTemplate(std::string_view text, int id);
// Pixels of a template size or position.
constexpr int DialogUnitsToPixelsX(int units) { return units * 6 / 4; }
constexpr int DialogUnitsToPixelsY(int units) { return units * 13 / 8; }

// ---- running dialogs ----
struct DialogObject;
using Dialog = DialogObject*;

// A dialog procedure. Each handler returns true when it handled the message.
class DialogProc {
public:
    virtual ~DialogProc() = default;
    virtual bool OnInit(Dialog) { return false; }
    virtual bool OnCommand(Dialog, int /*id*/, int /*notify*/) { return false; }
    virtual bool OnPaint(Dialog, Dc) { return false; }
    virtual bool OnLButtonDown(Dialog, int /*x*/, int /*y*/) { return false; }
    virtual bool OnKeyDown(Dialog, int /*virtualKey*/) { return false; }
    // The close box or Alt+F4; unhandled, it is Cancel (2).
    virtual bool OnClose(Dialog) { return false; }
    virtual void OnDestroy(Dialog) {}
};

// Runs the dialog modally; returns the value given to EndDialog, or -1 when the template is
// missing. Buttons 1 (OK) and 2 (Cancel) end it with their id unless OnCommand handles them;
// Escape and the close box give 2 unless OnKeyDown or OnClose takes them.
int RunDialog(const DialogTemplate& tmpl, DialogProc& proc);
int RunDialog(int templateId, DialogProc& proc);

void EndDialog(Dialog dialog, int result);
void SetDialogItemText(Dialog dialog, int id, std::string_view text);
std::string GetDialogItemText(Dialog dialog, int id);
// A multi-line edit holds at most `limit` bytes of the text GetDialogItemText gives (0: no limit).
// Typing past it is refused; a paste that does not fit keeps the lines that fit whole, and the
// procedure then gets OnCommand(id, EN_MAXTEXT).
void LimitDialogItemText(Dialog dialog, int id, size_t limit);
constexpr int EN_MAXTEXT = 0x0501;
// The text as typed, in UTF-8 (multi-line edits with CR LF between lines): for text that is
// checked before it is kept, so that no character becomes '?' unseen.
std::string GetDialogItemUtf8(Dialog dialog, int id);
void CheckDialogButton(Dialog dialog, int id, bool checked);
bool IsDialogButtonChecked(Dialog dialog, int id);
void EnableDialogItem(Dialog dialog, int id, bool enable);
void SetDialogFocus(Dialog dialog, int id);
// Outer rectangle in screen coordinates; moving keeps nothing but what is asked.
Rect GetDialogRect(Dialog dialog);
void MoveDialog(Dialog dialog, int x, int y, int width, int height);
Rect GetDialogClientRect(Dialog dialog);
Rect GetDialogItemRect(Dialog dialog, int id);  // client coordinates of the dialog
// Moves and sizes a control, in client pixels of the dialog.
void MoveDialogItem(Dialog dialog, int id, int x, int y, int width, int height);
void InvalidateDialog(Dialog dialog);
[[nodiscard]] Dc GetDialogDc(Dialog dialog);
void ReleaseDialogDc(Dialog dialog, Dc dc);
// As if the user pressed the button (tests, and dialogs that press their own buttons).
void ClickDialogButton(Dialog dialog, int id);

// ---- for tests ----
// The innermost dialog open now (also one running in Qt's modal loop), or null.
Dialog ActiveDialog();
// A key press as the dialog receives it: the procedure's OnKeyDown first, then Escape gives
// Cancel (2) and Enter the focused push button or the default command.
void SendDialogKey(Dialog dialog, int virtualKey);
// As if the user pasted `text` at the end of a multi-line edit's text.
void PasteIntoDialogItem(Dialog dialog, int id, std::string_view text);
// The close box as the dialog receives it: the procedure's OnClose first, then Cancel (2).
void SendDialogClose(Dialog dialog);
// A left click at client coordinates: a button there is pressed, a control there takes the focus,
// and elsewhere the procedure's OnLButtonDown is called.
void SendDialogClick(Dialog dialog, int x, int y);
// The dialog's client area as it shows (the procedure's painting with the controls on top), as a
// new device bitmap; the caller deletes it.
Bitmap GrabDialogSurface(Dialog dialog);

// ---- message boxes ----
enum MessageBoxFlags : uint32_t {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ICONHAND = 0x10,
    MB_ICONINFORMATION = 0x40,
};
enum DialogResult : int { IDOK = 1, IDCANCEL = 2 };
// Parented to the main window (also when the caller has no owner), so it never opens behind it.
int MessageBox(std::string_view text, std::string_view caption, uint32_t flags);
// A text in UTF-8, for one that names a character Windows-1252 cannot hold; the modal host
// records it as given (UTF-8).
int MessageBoxUtf8(std::string_view utf8Text, std::string_view caption, uint32_t flags);

// ---- the modal host ----
// g++ 12 takes scoped enumerators for shadows of the types of the same names.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class ModalKind { MessageBox, Dialog, CommonDialog };
#pragma GCC diagnostic pop

struct ModalRecord {
    ModalKind kind = ModalKind::MessageBox;
    std::string caption;
    std::string text;    // message boxes: the text (UTF-8 from MessageBoxUtf8); common dialogs: what was asked
    uint32_t flags = 0;  // message boxes: MB_* flags
    int templateId = 0;  // dialogs: the template id; the Open dialog: its panel's
    int result = 0;      // what the modal returned
    // Common dialogs: what the program offered.
    std::string folder;   // file dialogs: the first folder ("" for none: where the user last was)
    std::string name;     // file dialogs: the first name
    LogFont logFont;      // font dialog: the font given
    ColorRef colour = 0;  // font and colour dialogs: the colour given
    int minSize = 0;      // font dialog: the sizes offered, in points
    int maxSize = 0;
    bool effects = true;                       // font dialog: strike-out, underline and colour offered
    std::array<ColorRef, 16> customColours{};  // colour dialog: its custom colour boxes
};

// A scripted answer. For a message box `result` is returned as is. For a dialog the dialog is
// built and initialised, then `script` (if any) runs on it and may set controls and click buttons;
// the dialog's result is what EndDialog was given, else `result`.
// A common dialog answered IDOK returns `path` (a file dialog: a bare name lies in the folder the
// dialog starts in, empty takes the name offered), or `logFont` and `colour` (the font dialog:
// unset, what OK at once gives), or `colour` (the colour dialog: unset, the colour given). Its
// panel (the Open dialog's) is built and `script` runs on it. The print dialog answered IDOK
// prints to `path` as a PDF file, or without one to the printer it opened on.
struct ModalAnswer {
    ModalAnswer(int answerResult = IDOK, std::function<void(Dialog)> answerScript = {})
        : result(answerResult), script(std::move(answerScript)) {}
    static ModalAnswer ChosenFile(std::string chosen) {
        ModalAnswer answer(IDOK);
        answer.path = std::move(chosen);
        return answer;
    }
    static ModalAnswer PrintToFile(std::string pdfPath) {
        ModalAnswer answer(IDOK);
        answer.path = std::move(pdfPath);
        return answer;
    }
    static ModalAnswer ChosenFont(const LogFont& chosen, ColorRef chosenColour) {
        ModalAnswer answer(IDOK);
        answer.logFont = chosen;
        answer.colour = chosenColour;
        return answer;
    }
    static ModalAnswer ChosenColour(ColorRef chosen) {
        ModalAnswer answer(IDOK);
        answer.colour = chosen;
        return answer;
    }

    int result = IDOK;
    std::function<void(Dialog)> script;
    std::string path;
    std::optional<LogFont> logFont;
    std::optional<ColorRef> colour;
};

class ModalHost {
public:
    // While scripted, nothing is shown: each modal takes the next queued answer, or, when none is
    // queued, the default answer (IDOK for message boxes, IDCANCEL for dialogs).
    static void SetScripted(bool scripted);
    static void QueueAnswer(ModalAnswer answer);
    static void QueueAnswer(int result) { QueueAnswer(ModalAnswer{result, {}}); }
    static const std::vector<ModalRecord>& Shown();
    static void ClearShown();
    static void ClearAnswers();
    // Depth of modals open now (0 when none).
    static int OpenDepth();
};

}  // namespace qm::platform
