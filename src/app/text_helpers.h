// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Text and number helpers shared by the whole program.
//
// Texts are UTF-8 `std::string`s. Every length, width and cut here counts characters (code
// points): padding a Russian heading to 42 gives 42 characters, not 42 bytes. A byte that does
// not start a valid UTF-8 sequence counts as one character, so no text makes these routines fail.
//
// A typical call: the worksheet reads a typed mass with `TextToReal("12,5", value)`, which fails
// on the point syntax, retries with the first comma replaced by a point and gives 12.5.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace molverix::app {

// Reads a real number typed by the user. Syntax: optional leading blanks (character 32 only), an
// optional sign, digits with an optional point and more digits (at least a digit or the point;
// a lone "." is 0), an optional exponent "E"/"e" with optional sign and at least one digit lying
// strictly between -4999 and 4999, and nothing after. When that fails and the text holds a comma,
// the first comma is replaced by a point and the text is read once more. A value outside the
// range of a double fails; a value too small for it reads as 0. `value` is set in every case,
// 0 on failure. Never allocates for texts up to 255 bytes.
bool TextToReal(std::string_view text, double& value);

// The text without leading and trailing blanks (character 32 only; tabs are kept).
std::string TrimText(std::string_view text);

// A text of `count` copies of `character` (a code point); count 0 or less gives "".
std::string CharRun(char32_t character, int count);

// Padding to a width in characters. A text as long as the width or longer is left unchanged.
void PadLeft(std::string& text, int width);   // blanks in front
void PadRight(std::string& text, int width);  // blanks behind
void PadCenter(std::string& text, int width); // left margin (width - length) div 2

// The number of characters (code points) of a UTF-8 text.
std::size_t charCount(std::string_view text);

// The longest prefix of `text` with at most `maxChars` characters; never splits a character.
std::string cutToChars(std::string_view text, std::size_t maxChars);

// Whether the text is valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF).
bool isValidUtf8(std::string_view text);

// The length in bytes of the valid UTF-8 sequence that starts at byte `pos` of `text`, or 0 when
// the bytes there start none (`pos` must be inside the text).
std::size_t utf8SequenceLength(std::string_view text, std::size_t pos);

// The lines of a text without their line ends ("\n" or "\r\n"); a last line without an end
// counts too, an empty text has no lines. The views point into `text`.
std::vector<std::string_view> splitLines(std::string_view text);

// A Windows-1251 text converted to UTF-8 (files written by older tools).
std::string cp1251ToUtf8(std::string_view text);

// The UTF-8 form of one code point.
std::string encodeUtf8(char32_t codePoint);

// A number in the general format: the shortest form with up to 15 significant digits, an
// exponent ("1E-5", "1.5E20") only for very small or large values.
std::string generalNumberText(double value);

} // namespace molverix::app
