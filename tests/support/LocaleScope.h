// The locale variables (LC_ALL, LC_PAPER, LANG) set for one test, and put back after it: null
// unsets one.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace qm::test {

class LocaleScope {
public:
    LocaleScope(const char* lcAll, const char* lcPaper, const char* lang) {
        for (int i = 0; i < 3; ++i) {
            const char* old = std::getenv(kNames[i]);
            if (old) saved_[i] = old;
        }
        Set(0, lcAll);
        Set(1, lcPaper);
        Set(2, lang);
    }
    ~LocaleScope() {
        for (int i = 0; i < 3; ++i) Set(i, saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_PAPER", "LANG"};
    static void Set(int i, const char* value) {
        if (value)
            ::setenv(kNames[i], value, 1);
        else
            ::unsetenv(kNames[i]);
    }
    std::optional<std::string> saved_[3];
};

}  // namespace qm::test
