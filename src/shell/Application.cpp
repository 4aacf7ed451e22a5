#include "shell/Application.h"

#include "shell/Screen.h"

namespace qm {

Application& App() {
    static Application app;
    return app;
}

}  // namespace qm
