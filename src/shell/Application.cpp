/*
 * Holds one pointer to the installed context, with a fallback made on first use.
 */
#include "shell/Application.h"

#include "shell/Screen.h"

namespace qm {

namespace {

Application*& Installed() {
    static Application* installed = nullptr;
    return installed;
}

}  // namespace

Application::Application() = default;
Application::~Application() = default;

Application& App() {
    if (Application* installed = Installed()) return *installed;
    static Application standing;
    return standing;
}

// The old pointer is saved before the body overwrites it, so nested scopes must end in reverse
// order.
ContextScope::ContextScope(Application& context) : previous_(Installed()) { Installed() = &context; }
ContextScope::~ContextScope() { Installed() = previous_; }

}  // namespace qm
