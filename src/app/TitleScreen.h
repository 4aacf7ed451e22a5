// The title screen shown at start-up. Until its animation exists it hands over to the start
// screen at once.
#pragma once

#include "shell/Screen.h"

namespace qm {

class TitleScreen final : public Screen {
public:
    void Activate() override;
};

}  // namespace qm
