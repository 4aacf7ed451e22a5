// The letters a word keeps: A..Z and the letters of Western European languages that
// Windows-1252, the program's 8-bit text, holds (À..Ö, Ø..Þ, ß, à..ö, ø..ÿ, Š, š, Ž, ž, Œ, œ, Ÿ).
// Case goes by Windows-1252's own pairs, never by the locale; ß has no capital and stays ß.
// Everything here is about bytes: a char is one Windows-1252 character.
#pragma once

namespace qm {

// The capital letters, as words hold them, in byte order: A..Z first, then Š Œ Ž Ÿ À..Ö Ø..Þ ß.
inline constexpr int kLetterCount = 61;

// A letter in either case.
bool IsLetter(char ch);
// A letter as a word holds it: a capital, or ß.
bool IsCapitalLetter(char ch);
// The capital of a small letter; every other byte unchanged.
char UpperLetter(char ch);
// The small letter of a capital; every other byte (ß among them) unchanged.
char LowerLetter(char ch);
// 0..60 for a capital letter (A..Z are 0..25), -1 for any other byte.
int LetterNumber(char ch);
// The capital letter numbered 0..60.
char LetterOfNumber(int number);

}  // namespace qm
