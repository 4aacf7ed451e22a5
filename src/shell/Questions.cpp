#include "shell/Questions.h"

#include <string>

#include "platform/Dialogs.h"
#include "platform/Menus.h"
#include "shell/Utilities.h"

namespace qm {
namespace {

constexpr int kReplaceDialog = 103;
constexpr int kYesNoDialog = 105;
constexpr int kQuestionText = 1000;

class QuestionProc final : public platform::DialogProc {
public:
    QuestionProc(std::string_view text, int focusId, bool onlyButtons)
        : text_(text), focusId_(focusId), onlyButtons_(onlyButtons) {}
    bool OnInit(platform::Dialog dialog) override {
        platform::SetDialogItemText(dialog, kQuestionText, text_);
        platform::SetDialogFocus(dialog, focusId_);
        CenterOnScreen(dialog);
        return true;
    }
    // A question whose button 2 is an answer of its own (NO) takes no answer from Escape or the
    // close box: a person backing out of it has said neither.
    bool OnKeyDown(platform::Dialog, int virtualKey) override {
        return onlyButtons_ && virtualKey == platform::VK_ESCAPE;
    }
    bool OnClose(platform::Dialog) override { return onlyButtons_; }

private:
    std::string text_;
    int focusId_;
    bool onlyButtons_;
};

}  // namespace

int AskReplace(std::string_view text) {
    // The focus on Cancel, so Enter gives the default button's answer. Only Replace replaces: a
    // missing template or any other end is Cancel.
    QuestionProc proc(text, platform::IDCANCEL, false);
    return platform::RunDialog(kReplaceDialog, proc) == platform::IDOK ? 1 : 2;
}

bool AskYesNo(std::string_view text) {
    QuestionProc proc(text, platform::IDOK, true);
    return platform::RunDialog(kYesNoDialog, proc) == platform::IDOK;
}

}  // namespace qm
