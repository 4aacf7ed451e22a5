// Drains the message queue the way the program's loop does, for tests that post input.
#pragma once

#include "platform/Messages.h"
#include "shell/Shell.h"

namespace qm::test {

// Takes messages until the queue is empty (and what is invalid painted), at most `limit`.
// True when WM_QUIT was taken: the loop would be over.
inline bool PumpAll(int limit = 200) {
    for (int i = 0; i < limit; ++i) {
        platform::Message peeked;
        if (!platform::PeekMessage(peeked, 0, 0, false)) return false;
        if (!PumpOnce()) return true;
    }
    return false;
}

}  // namespace qm::test
