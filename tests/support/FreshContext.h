// A context of the program's own for one test case: installed while it lives, so no case sees
// what another left in the play area, the menus, the margins, the generator or the dialogs.
#pragma once

#include "shell/Application.h"

namespace qm::test {

class FreshContext {
public:
    Application& Get() { return context_; }

private:
    Application context_;
    ContextScope installed_{context_};
};

}  // namespace qm::test
