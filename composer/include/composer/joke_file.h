#pragma once
// Joke files: INI files whose [Header] gives a Description and a Format ("SINGLE", "Q&A" or
// "ML"), followed by a [Data] line and the jokes in that format. The header is read as a profile
// is, so a file that is no regular file, or is larger than a profile can be, gives no joke.
#include <cstddef>
#include <string>

#include "classlib/strings.h"

// A joke keeps at most this many bytes of its lines, the rest of a longer line and the lines after
// them being passed over. It bounds the memory a joke holds; what is laid out and drawn is bounded
// by the box (only the lines that reach its bottom are), so the fitting, which goes down to one
// point, gets every line it can show: the 600 x 380 box holds far fewer characters at any size.
constexpr std::size_t kMaxJokeBytes = 1u << 20;

std::string ReadJokeDescription(const std::string& FileName);

// Replaces Lines with one joke drawn with the class library's generator. CutPrefixes removes
// "Q: " and "A: " from Q&A lines; a question without answer lines takes Description as its
// answer. Lines stays empty when the file gives no joke; it holds at most kMaxJokeBytes.
void PickJoke(const std::string& FileName, TStrings* Lines, bool CutPrefixes, const std::string& Description);
