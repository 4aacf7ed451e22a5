// The sheet a page is printed on when nobody names one: the paper of the user's locale, as the
// C library's paper data gives it. Pure, so the choice is tested on names alone.
#pragma once

#include <string_view>

namespace qm {

enum class Paper { A4, Letter };

// The paper of one locale name, language[_territory][.codeset][@modifier]: Letter for the
// territories whose locales print on Letter (the United States, Canada, Mexico, Puerto Rico,
// Chile, Colombia, Venezuela, Bolivia, Costa Rica, El Salvador, Guatemala, Nicaragua, Panama,
// the Philippines), A4 for every other territory. A name without a territory ("C", "POSIX",
// "C.UTF-8", "fr") is A4: the C locale's own paper is A4, as is the ISO sheet most of the
// world uses.
Paper PaperOfLocaleName(std::string_view name);

// The paper of the user's locale from the environment's values (null or empty when unset),
// read as the C library reads the paper category: LC_ALL overrides LC_PAPER, which overrides
// LANG. A4 when none is set.
Paper PaperOfLocale(const char* lcAll, const char* lcPaper, const char* lang);

}  // namespace qm
