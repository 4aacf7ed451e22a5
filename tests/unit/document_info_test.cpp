// `quillmaze info`: the JSON report of what the reader made of a file.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "dib/PackedDib.h"
#include "document/InfoReport.h"
#include "document/PuzzleDocument.h"
#include "support/MemoryFileSystem.h"
#include "support/PuzzleFileBuilder.h"

namespace qm {
namespace {

using Bytes = std::vector<uint8_t>;
const std::string kPath = "/p/puzzle.qmz";

// An empty picture standing for "the codec took it"; the report tests need only a non-null result,
// not pixels.
struct Accepting : Picture {};
// Lets the DIB header checks alone decide whether a picture is accepted. `FromPackedDib` gives
// null for bytes that fail `ValidateDib`, which is how the tests get a refused picture without a
// real image decoder.
struct ValidatingCodec : PictureCodec {
    Bytes ToPackedDib(const Picture&) override { return {}; }
    std::unique_ptr<Picture> FromPackedDib(std::span<const uint8_t> dib) override {
        return ValidateDib(dib.data(), dib.size()) ? std::make_unique<Accepting>() : nullptr;
    }
    std::optional<uint64_t> PackedSize(std::span<const uint8_t> header) override {
        return DibPackedSize(header.data(), header.size());
    }
};

// A small strict JSON checker: true when `s` is one well-formed value and nothing else.
class JsonChecker {
public:
    // Keeps a reference, not a copy, so the string must outlive the checker. The tests pass the
    // output of a named result for that reason.
    explicit JsonChecker(const std::string& s) : s_(s) {}
    // The comma operator skips trailing white space before the end test, so `{} ` passes and `{}
    // x` fails.
    bool Valid() { return Value() && (Space(), i_ == s_.size()); }

private:
    void Space() {
        while (i_ < s_.size() && std::strchr(" \n\r\t", s_[i_])) ++i_;
    }
    // Skips white space, then takes `c` only if it is next. On a mismatch just the white space is
    // consumed, so callers can use it to test for an optional comma or closing bracket.
    bool Eat(char c) {
        Space();
        if (i_ < s_.size() && s_[i_] == c) return ++i_, true;
        return false;
    }
    bool Literal(const char* w) {
        size_t n = std::strlen(w);
        // `compare` clips the count to what is left, so a truncated `tru` is unequal rather than
        // read past the end. `Value` has already checked that `i_` is inside the string.
        if (s_.compare(i_, n, w) != 0) return false;
        i_ += n;
        return true;
    }
    // Runs from the opening quote to the first unescaped one. Reaching the end of the text first
    // is a failure.
    bool String() {
        if (!Eat('"')) return false;
        while (i_ < s_.size()) {
            unsigned char c = uint8_t(s_[i_++]);
            if (c == '"') return true;
            // Raw control characters are refused, so a line break of the word list that went out
            // unescaped would fail the whole report.
            if (c < 0x20) return false;
            if (c == '\\') {
                if (i_ >= s_.size()) return false;
                char e = s_[i_++];
                if (e == 'u') {
                    for (int k = 0; k < 4; ++k)
                        if (i_ >= s_.size() || !std::isxdigit(uint8_t(s_[i_++]))) return false;
                } else if (!std::strchr("\"\\/bfnrt", e)) {
                    return false;
                }
            }
        }
        return false;
    }
    // Takes an optional minus and digits, with no fraction or exponent: `1.5` stops after the 1,
    // and the caller then fails on the dot.
    bool Number() {
        size_t start = i_;
        if (i_ < s_.size() && s_[i_] == '-') ++i_;
        while (i_ < s_.size() && std::isdigit(uint8_t(s_[i_]))) ++i_;
        // Testing the last character taken turns down a lone `-`, where `i_` has moved but no
        // digit followed.
        return i_ > start && std::isdigit(uint8_t(s_[i_ - 1]));
    }
    // Recursive descent: the first character picks the rule, and objects and arrays call back here
    // for their members. Anything unrecognised falls to `Number`, which fails unless it finds
    // digits.
    bool Value() {
        Space();
        if (i_ >= s_.size()) return false;
        char c = s_[i_];
        if (c == '{') {
            ++i_;
            // The empty object is settled before the loop, which insists on a member after each
            // comma. That makes a trailing comma an error, here and in arrays.
            if (Eat('}')) return true;
            do {
                if (!String() || !Eat(':') || !Value()) return false;
            } while (Eat(','));
            return Eat('}');
        }
        if (c == '[') {
            ++i_;
            if (Eat(']')) return true;
            do {
                if (!Value()) return false;
            } while (Eat(','));
            return Eat(']');
        }
        if (c == '"') return String();
        if (c == 't') return Literal("true");
        if (c == 'f') return Literal("false");
        if (c == 'n') return Literal("null");
        return Number();
    }
    const std::string& s_;
    size_t i_ = 0;
};

// Keys are chunk numbers. Chunks left out of the map still get a directory entry, with length 0.
Bytes BuildFile(const std::map<int, Bytes>& chunks) { return test::BuildPuzzleFile(chunks); }

// A record of zeros apart from its version, so whatever else the report shows comes from zero
// bytes or from an upgrade's defaults.
Bytes Versioned(uint16_t version, size_t size) {
    Bytes b(size, 0);
    WriteU16(b, 0, version);
    return b;
}

bool Has(const std::string& json, const std::string& piece) { return json.find(piece) != std::string::npos; }

TEST(PuzzleInfo, OneFileOfEveryVersion) {
    struct Case {
        uint16_t version;
        size_t puzzleSize, layoutSize;
        const char* background;
    };
    for (const Case c : {Case{5, 96, 632, "16777215"}, Case{20, 136, 692, "16777215"}, Case{205, 144, 692, "0"},
                         Case{206, 200, 808, "0"}}) {
        SCOPED_TRACE(c.version);
        MemoryFileSystem fs;
        ValidatingCodec codec;
        Bytes layout = Versioned(c.version, c.layoutSize);
        const size_t titleAt = c.version == 5 ? 104 : c.version == 20 ? 144 : c.version == 205 ? 152 : 216;
        std::memcpy(&layout[titleAt], "Sea \"Life\"", 10);
        Bytes list(2048, 0);
        std::memcpy(list.data(), "CRAB\r\nEEL", 9);
        const DibHeader h = MakeDibHeader(4, 2, 24);
        Bytes dib = SerialiseDib(h, {}, Bytes(size_t(DibImageSize(h)), 0x7F));
        fs.Put(
            kPath,
            BuildFile({{0, list}, {2, Bytes(123, 1)}, {4, Versioned(c.version, c.puzzleSize)}, {7, dib}, {9, layout}}));
        const InfoResult r = PuzzleInfo(kPath, fs, codec);
        EXPECT_EQ(r.exitStatus, 0);
        ASSERT_TRUE(JsonChecker(r.output).Valid()) << r.output;
        EXPECT_TRUE(Has(r.output, R"("directory":[{"offset":80,"length":2048},{"offset":2128,"length":0},)"));
        EXPECT_TRUE(Has(r.output, R"("puzzleRecord":{"version":206,"puzzleBox":[0,0,0,0],"puzzleFont":{"height":0,)"));
        EXPECT_TRUE(Has(r.output, std::string(R"("backgroundColour":)") + c.background + R"(,"listColour":0})"));
        EXPECT_TRUE(Has(r.output, R"("title":"Sea \"Life\"","titleFont":{)"));
        EXPECT_TRUE(Has(r.output, R"("pictureBoxes":[[0,0,0,0],[0,0,0,0],[0,0,0,0],[0,0,0,0]]})"));
        EXPECT_TRUE(Has(r.output, R"("refused":false,"wordList":"CRAB\u000D\u000AEEL")"));
        EXPECT_TRUE(Has(r.output, R"("sounds":[null,{"chunk":2,"bytes":123}])"));
        EXPECT_TRUE(Has(r.output, std::string(R"("pictures":[null,null,null,{"chunk":7,"bytes":)") +
                                      std::to_string(dib.size()) +
                                      R"(,"width":4,"height":2,"bitsPerPixel":24},null])"));
        EXPECT_TRUE(Has(r.output, R"("messages":[]})"));
    }
}

TEST(PuzzleInfo, RefusedMissingAndDamagedFiles) {
    MemoryFileSystem fs;
    ValidatingCodec codec;
    fs.Put(kPath, BuildFile({{4, Versioned(206, 200)}, {9, Versioned(207, 808)}}));
    InfoResult r = PuzzleInfo(kPath, fs, codec);
    EXPECT_EQ(r.exitStatus, 1);
    ASSERT_TRUE(JsonChecker(r.output).Valid()) << r.output;
    EXPECT_TRUE(Has(r.output, R"("printLayoutRecord":null,"refused":true,"wordList":null,"sounds":[null,null])"));
    EXPECT_TRUE(Has(
        r.output,
        R"("messages":[{"caption":"Sorry","text":"This puzzle cannot be opened. It was created with a later version of Quillmaze."}])"));

    r = PuzzleInfo("/p/none.qmz", fs, codec);
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_FALSE(fs.Has("/p/none.qmz"));  // looking never creates
    EXPECT_TRUE(Has(r.output, R"("directory":null,)"));
    EXPECT_TRUE(Has(r.output, R"("messages":[{"caption":"0","text":"The file could not be opened."}])"));

    // Short header, a picture the codec refuses, a sound past the end: read, with messages.
    Bytes file = BuildFile({{0, Bytes(16, 0)}, {3, Bytes(60, 0)}, {1, Bytes(50, 0)}});
    WriteU32(file, 12, 999);  // sound length beyond the file
    fs.Put(kPath, file);
    r = PuzzleInfo(kPath, fs, codec);
    EXPECT_EQ(r.exitStatus, 0);
    ASSERT_TRUE(JsonChecker(r.output).Valid()) << r.output;
    EXPECT_TRUE(Has(r.output, R"("pictures":[null,null,null,null,null])"));
    EXPECT_TRUE(Has(r.output, R"("messages":[{"caption":"0","text":"End of file error in FileChunkToHandle."}])"));
    const std::vector<uint8_t> before = fs.Bytes(kPath);
    EXPECT_EQ(fs.bytesWritten, 0);
    EXPECT_EQ(fs.Bytes(kPath), before);
}

// Files the reader refuses are described by nothing but the refusal.
TEST(PuzzleInfo, FilesThatAreNoPuzzleAreRefused) {
    const std::string text =
        "Hen\r\nGoose\r\nCow\r\nPig\r\nOwl\r\nBat\r\nEel\r\nCod\r\nYak\r\nElk\r\nAnt\r\nBee\r\nEmu\r\n";
    Bytes inDirectory = BuildFile({{0, Bytes(10, 0)}});
    WriteU32(inDirectory, 0, 40);  // the word list would start inside the directory
    Bytes pastTheEnd = BuildFile({{4, Versioned(206, 200)}});
    WriteU32(pastTheEnd, 32, uint32_t(pastTheEnd.size()) + 1);
    Bytes runsPast = BuildFile({{9, Versioned(206, 808)}});
    WriteU32(runsPast, 76, 900);  // the only record runs past the end: nothing readable
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"short directory", Bytes(40, 0)},
        {"a text file", Bytes(text.begin(), text.end())},
        {"a PNG", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0,   0,    0,   13,   'I',  'H',  'D',  'R',
                        0,    0,   1,   0,   0,    0,    1,    0,    8,   6,    0,   0,    0,    0x5C, 0x72, 0xA8,
                        0x66, 0,   0,   0,   0,    'I',  'E',  'N',  'D', 0xAE, 'B', 0x60, 0x82, 0,    0,    0,
                        0,    0,   0,   0,   0,    0,    0,    0,    0,   0,    0,   0,    0,    0,    0,    0,
                        0,    0,   0,   0,   0,    0,    0,    0,    0,   0,    0,   0,    0,    0,    0,    0}},
        {"no chunks", BuildFile({})},
        {"only a sound", BuildFile({{1, Bytes(50, 0)}})},
        {"a chunk inside the directory", inDirectory},
        {"a chunk past the end", pastTheEnd},
        {"the only record cut short", runsPast},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        MemoryFileSystem fs;
        ValidatingCodec codec;
        fs.Put(kPath, bytes);
        const InfoResult r = PuzzleInfo(kPath, fs, codec);
        EXPECT_EQ(r.exitStatus, 1);
        EXPECT_EQ(r.output, "");
        EXPECT_EQ(r.errors, std::string("quillmaze: ") + kPath + ": not a Quillmaze puzzle\n");
        EXPECT_EQ(fs.bytesWritten, 0);
    }
    // Any one of the word list and the two records makes it a puzzle.
    for (int chunk : {0, 4, 9}) {
        MemoryFileSystem fs;
        ValidatingCodec codec;
        fs.Put(kPath, BuildFile({{chunk, chunk == 0 ? Bytes(8, 0) : Versioned(206, chunk == 4 ? 200 : 808)}}));
        const InfoResult r = PuzzleInfo(kPath, fs, codec);
        EXPECT_EQ(r.exitStatus, 0) << chunk << r.errors;
        EXPECT_EQ(r.errors, "") << chunk;
    }
}

TEST(PuzzleInfo, UsageNeedsExactlyOneFile) {
    MemoryFileSystem fs;
    ValidatingCodec codec;
    // No argument, too many, and one that is empty. Only the first list spells out its type; the
    // others take theirs from it.
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"a", "b"}, {""}}) {
        const InfoResult r = RunInfoCommand(args, fs, codec);
        EXPECT_EQ(r.exitStatus, 2);
        EXPECT_TRUE(r.output.empty());
        EXPECT_EQ(r.errors, "usage: quillmaze info FILE\n");
    }
}

TEST(JsonString, Cp1252BecomesUtf8AndControlsAreEscaped) {
    struct Case {
        std::string in, out;
    };
    // Expected values include the surrounding quotes. The control case gives its length, 4,
    // because it begins with a NUL that would otherwise end the string at once. 0xE9 is U+00E9,
    // hence the bytes C3 A9, while 0x80 is the euro sign U+20AC, hence E2 82 AC.
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"a\"b\\c", R"("a\"b\\c")"},
        {std::string("\x00\x01\x1F\x7F", 4), R"("\u0000\u0001\u001F\u007F")"},
        {"Caf\xE9", "\"Caf\xC3\xA9\""},
        {"\x80\x93\x94\x99", "\"\xE2\x82\xAC\xE2\x80\x9C\xE2\x80\x9D\xE2\x84\xA2\""},
        {"\x81\x8D\x9D", R"("\u0081\u008D\u009D")"},  // unassigned: their C1 controls
        {"\xA0\xFF", "\"\xC2\xA0\xC3\xBF\""},
    };
    for (const Case& c : cases) EXPECT_EQ(JsonString(c.in), c.out);
}

}  // namespace
}  // namespace qm
