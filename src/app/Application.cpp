/*
 * Hands all callers one shared Application.
 */
#include "app/Application.h"

#include "app/Screen.h"

namespace qm {

Application& App() {
    // Built on the first call, destroyed at normal exit.
    static Application app;
    return app;
}

}  // namespace qm
