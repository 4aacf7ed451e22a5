/*
 * Sorts the words of a command line into at most one puzzle path or a usage error.
 * ParseStartArguments sends each word that IsUri accepts through LocalPathOfUri and keeps other
 * words as typed, while PathFrom separately joins a relative path to a folder. Nothing is kept
 * between calls and the disk is not consulted, so a returned path need not exist.
 */
#include "app/StartArguments.h"

#include <cstddef>

namespace qm {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Gives -1 for anything but a hex digit, which LocalPathOfUri tests before it combines two digits.
int HexValue(char c) {
    if (IsAsciiDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The length of the scheme at the start of `text` (letter, then letters, digits, + - .), 0 when
// there is none before a colon.
size_t SchemeLength(std::string_view text) {
    if (text.empty() || !IsAsciiLetter(text[0])) return 0;
    size_t i = 1;
    while (i < text.size() &&
           (IsAsciiLetter(text[i]) || IsAsciiDigit(text[i]) || text[i] == '+' || text[i] == '-' || text[i] == '.'))
        ++i;
    // The colon is required: "file:/a" gives 4, while "Animals.qmz" runs to its end and gives 0.
    return i < text.size() && text[i] == ':' ? i : 0;
}

}  // namespace

bool IsUri(std::string_view text) {
    const size_t scheme = SchemeLength(text);
    if (scheme == 0) return false;
    // The colon sits at index `scheme`, so `scheme + 1` is at most the size and substr cannot
    // throw, even for "file:".
    const std::string_view rest = text.substr(scheme + 1);
    // "file:/path" is what some desktops pass for a local file.
    return rest.substr(0, 2) == "//" ||
           (EqualsIgnoringCase(text.substr(0, scheme), "file") && rest.substr(0, 1) == "/");
}

std::optional<std::string> LocalPathOfUri(std::string_view uri) {
    const size_t scheme = SchemeLength(uri);
    if (scheme == 0 || !EqualsIgnoringCase(uri.substr(0, scheme), "file")) return std::nullopt;
    std::string_view rest = uri.substr(scheme + 1);
    // Tested before decoding, so an escaped %23 or %3F still puts a "#" or "?" into the path.
    if (rest.find_first_of("?#") != std::string_view::npos) return std::nullopt;
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const size_t slash = rest.find('/');
        if (slash == std::string_view::npos) return std::nullopt;
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !EqualsIgnoringCase(host, "localhost")) return std::nullopt;
        // The slash stays as the root of the path: "//localhost/a" leaves "/a".
        rest.remove_prefix(slash);
    }
    if (rest.empty() || rest[0] != '/') return std::nullopt;
    std::string path;
    path.reserve(rest.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // Both digits must lie inside the text: "/a%4" has size 4 with the "%" at 2, and 2 + 2 >=
        // 4 refuses it.
        if (i + 2 >= rest.size()) return std::nullopt;
        const int high = HexValue(rest[i + 1]), low = HexValue(rest[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        const char c = char(high * 16 + low);
        if (c == '\0') return std::nullopt;  // no path holds one
        path += c;
        // Skips the two digits, so text is decoded only once: "%2541" becomes "%41", not "A".
        i += 2;
    }
    return path;
}

StartArguments ParseStartArguments(const std::vector<std::string>& args) {
    StartArguments out;
    bool options = true;
    for (const std::string& a : args) {
        if (options && a == "--") {
            options = false;
            continue;
        }
        // Our options are the commands' alone; "-" (standard input) is no puzzle either.
        const bool option = options && !a.empty() && a[0] == '-';
        // A second puzzle also lands here. The first is dropped, so a usage error never comes with
        // a puzzle.
        if (option || a.empty() || out.puzzle) {
            out.usageError = true;
            out.puzzle.reset();
            return out;
        }
        if (IsUri(a)) {
            out.puzzle = LocalPathOfUri(a);
            if (!out.puzzle) {
                out.usageError = true;
                return out;
            }
        } else {
            out.puzzle = a;
        }
    }
    return out;
}

std::string PathFrom(const std::string& folder, const std::string& path) {
    if (path.empty() || path[0] == '/' || folder.empty()) return path;
    return folder.back() == '/' ? folder + path : folder + "/" + path;
}

}  // namespace qm
