// Plain message boxes with an OK button, as pure code raises them: the program shows them owned
// by the main window; RecordingNotices keeps them, for tests and the headless commands.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qm {

class Notices {
public:
    virtual ~Notices() = default;
    virtual void Notice(std::string_view text, std::string_view caption) = 0;
};

struct RecordedNotice {
    std::string caption;
    std::string text;
    friend bool operator==(const RecordedNotice&, const RecordedNotice&) = default;
};

class RecordingNotices : public Notices {
public:
    void Notice(std::string_view text, std::string_view caption) override {
        notices.push_back({std::string(caption), std::string(text)});
    }
    std::vector<RecordedNotice> notices;
};

}  // namespace qm
