// The two kinds of box the document shows. The program's own implementation shows them (and ends
// the program on Cancel of an error box); RecordingDocumentUi answers OK and keeps what was asked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

class DocumentUi {
public:
    virtual ~DocumentUi() = default;
    // An unexpected failure: the caption is `code` in decimal, OK and Cancel.
    virtual void ShowErrorBox(const std::string& text, int32_t code) = 0;
    // An expected refusal or notice with an OK button.
    virtual void MessageBox(const std::string& text, const std::string& caption) = 0;
};

struct DocumentMessage {
    std::string caption;
    std::string text;
    friend bool operator==(const DocumentMessage&, const DocumentMessage&) = default;
};

class RecordingDocumentUi : public DocumentUi {
public:
    void ShowErrorBox(const std::string& text, int32_t code) override {
        messages.push_back({std::to_string(code), text});
    }
    void MessageBox(const std::string& text, const std::string& caption) override {
        messages.push_back({caption, text});
    }
    std::vector<DocumentMessage> messages;
};

}  // namespace qm
