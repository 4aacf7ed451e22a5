/*
 * Picks a paper size from locale names by cutting out the two-letter territory and looking it up
 * in a short list. Whatever doesn't yield a listed territory falls back to A4.
 */
#include "base/Paper.h"

#include <algorithm>
#include <array>

namespace qm {

namespace {

// The territories of the C library's locales whose paper is 216 x 279 mm.
constexpr std::array<std::string_view, 14> kLetterTerritories = {"BO", "CA", "CL", "CO", "CR", "GT", "MX",
                                                                 "NI", "PA", "PH", "PR", "SV", "US", "VE"};

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

}  // namespace

Paper PaperOfLocaleName(std::string_view name) {
    // A locale may be named by its folder's path.
    if (const size_t slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    const size_t underscore = name.find('_');
    if (underscore == std::string_view::npos) return Paper::A4;
    std::string_view territory = name.substr(underscore + 1);
    // Cuts the codeset and modifier: "en_US.UTF-8" leaves "US". With neither present,
    // find_first_of gives npos and substr keeps the rest.
    territory = territory.substr(0, territory.find_first_of(".@"));
    if (territory.size() != 2) return Paper::A4;
    const char code[2] = {Upper(territory[0]), Upper(territory[1])};
    const std::string_view upper(code, 2);
    const bool letter =
        std::find(kLetterTerritories.begin(), kLetterTerritories.end(), upper) != kLetterTerritories.end();
    return letter ? Paper::Letter : Paper::A4;
}

// The first non-empty value decides alone, even without a territory: lcAll "C" gives A4 though
// lang is "en_US".
Paper PaperOfLocale(const char* lcAll, const char* lcPaper, const char* lang) {
    for (const char* value : {lcAll, lcPaper, lang})
        if (value && *value) return PaperOfLocaleName(value);
    return Paper::A4;
}

}  // namespace qm
