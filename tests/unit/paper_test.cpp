// The paper of the user's locale: Letter where the C library's paper data prints on Letter, A4
// everywhere else, and which of LC_ALL, LC_PAPER and LANG decides.
#include <gtest/gtest.h>

#include "base/Paper.h"

namespace qm {
namespace {

TEST(PaperTest, TheLocaleNamesTerritoryDecides) {
    const struct {
        const char* name;
        Paper paper;
    } cases[] = {
        {"en_US.UTF-8", Paper::Letter},
        {"en_US", Paper::Letter},
        {"es_US.UTF-8", Paper::Letter},
        {"fr_CA.UTF-8", Paper::Letter},
        {"en_CA", Paper::Letter},
        {"es_MX.UTF-8", Paper::Letter},
        {"es_CL.ISO-8859-1", Paper::Letter},
        {"es_CO.UTF-8", Paper::Letter},
        {"es_VE", Paper::Letter},
        {"fil_PH.UTF-8", Paper::Letter},
        {"en_PH", Paper::Letter},
        {"es_PR.UTF-8", Paper::Letter},
        {"es_BO", Paper::Letter},
        {"es_CR", Paper::Letter},
        {"es_GT", Paper::Letter},
        {"es_NI", Paper::Letter},
        {"es_PA", Paper::Letter},
        {"es_SV", Paper::Letter},
        {"en_us.utf8", Paper::Letter},  // names are not always spelled in their usual case
        {"yi_US@latin", Paper::Letter},
        {"de_DE.UTF-8", Paper::A4},
        {"en_GB.UTF-8", Paper::A4},
        {"en_AU", Paper::A4},
        {"es_ES.UTF-8", Paper::A4},
        {"es_AR", Paper::A4},  // Spanish elsewhere in the Americas prints on A4
        {"pt_BR.UTF-8", Paper::A4},
        {"ja_JP.UTF-8", Paper::A4},
        {"ca_ES@valencia", Paper::A4},
        // No territory: the C locale's paper.
        {"C", Paper::A4},
        {"POSIX", Paper::A4},
        {"C.UTF-8", Paper::A4},
        {"en", Paper::A4},
        {"", Paper::A4},
        // Not a territory where one would be.
        {"en_USA", Paper::A4},
        {"en_U", Paper::A4},
        {"en_.UTF-8", Paper::A4},
        // A path names its locale's folder.
        {"/usr/lib/locale/en_US", Paper::Letter},
        {"/opt/my_locales/de_DE", Paper::A4},
    };
    for (const auto& c : cases) EXPECT_EQ(PaperOfLocaleName(c.name), c.paper) << c.name;
}

TEST(PaperTest, LcAllOverridesLcPaperWhichOverridesLang) {
    const struct {
        const char* lcAll;
        const char* lcPaper;
        const char* lang;
        Paper paper;
    } cases[] = {
        {nullptr, nullptr, nullptr, Paper::A4},
        {"", "", "", Paper::A4},
        {nullptr, nullptr, "en_US.UTF-8", Paper::Letter},
        {nullptr, "de_DE.UTF-8", "en_US.UTF-8", Paper::A4},
        {nullptr, "en_US.UTF-8", "de_DE.UTF-8", Paper::Letter},
        {"", "en_US.UTF-8", "de_DE.UTF-8", Paper::Letter},  // set but empty counts as unset
        {"de_DE.UTF-8", "en_US.UTF-8", "en_US.UTF-8", Paper::A4},
        {"en_CA.UTF-8", "de_DE.UTF-8", nullptr, Paper::Letter},
        {"C", "en_US.UTF-8", nullptr, Paper::A4},
        {nullptr, nullptr, "C.UTF-8", Paper::A4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PaperOfLocale(c.lcAll, c.lcPaper, c.lang), c.paper)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcPaper ? c.lcPaper : "-") << " " << (c.lang ? c.lang : "-");
}

}  // namespace
}  // namespace qm
