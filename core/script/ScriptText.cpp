#include "core/script/ScriptText.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>

namespace tge {
namespace {

// What isspace accepts in the C locale.
bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Long enough for any number a script writes; longer text is cut.
constexpr std::size_t kNumberChars = 64;

locale_t CLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return locale;
}

// Whether from_chars reads text as strtod would: a decimal after at most
// one sign. It takes no '+', which the caller skips, and no hexadecimal,
// infinity or NaN, which strtod alone reads.
bool PlainDecimal(std::string_view text) {
  const std::size_t pos = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  if (pos >= text.size()) return false;
  const char first = text[pos];
  const bool hex = first == '0' && pos + 1 < text.size() && (text[pos + 1] == 'x' || text[pos + 1] == 'X');
  return ((first >= '0' && first <= '9') || first == '.') && !hex;
}

// An integer of at most 15 digits, which a double holds exactly, ended by
// anything that cannot go on a number; false for any other text.
bool ReadShortInteger(std::string_view text, double& value, std::size_t& length) {
  constexpr std::size_t kExactDigits = 15;
  const std::size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  std::size_t pos = sign;
  std::int64_t whole = 0;
  for (; pos < text.size() && pos - sign <= kExactDigits && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    whole = whole * 10 + (text[pos] - '0');
  }
  if (pos == sign || pos - sign > kExactDigits) return false;
  // A fraction, an exponent or a hexadecimal "0x" would go on.
  const char next = pos < text.size() ? text[pos] : '\0';
  if (next == '.' || next == 'e' || next == 'E' || next == 'x' || next == 'X') return false;
  value = sign != 0 && text[0] == '-' ? -static_cast<double>(whole) : static_cast<double>(whole);
  length = pos;
  return true;
}

// What strtod in the C locale reads from the start of text, of which it sees
// kNumberChars characters at most, and how many characters it read.
double ReadDouble(std::string_view text, std::size_t& length) {
  text = text.substr(0, kNumberChars);
  double value = 0.0;
  if (ReadShortInteger(text, value, length)) return value;
  if (PlainDecimal(text)) {
    const std::size_t plus = text[0] == '+' ? 1 : 0;
    const auto [end, error] = std::from_chars(text.data() + plus, text.data() + text.size(), value);
    if (error == std::errc()) {
      length = static_cast<std::size_t>(end - text.data());
      return value;
    }
  }
  char number[kNumberChars + 1] = {};
  if (!text.empty()) std::memcpy(number, text.data(), text.size());
  char* end = number;
  value = CLocale() ? strtod_l(number, &end, CLocale()) : 0.0;
  length = static_cast<std::size_t>(end - number);
  return value;
}

// The characters a number takes from the start of text; 0 when none reads.
std::size_t NumberLength(std::string_view text, bool integer) {
  std::size_t pos = 0;
  if (integer) {
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) ++pos;
    const std::size_t digits = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
    return pos > digits ? pos : 0;
  }
  if (text.size() > kNumberChars) return 0;
  std::size_t length = 0;
  ReadDouble(text, length);
  return length;
}

// 2^31: the magnitude of a 32-bit long's lowest value.
constexpr std::int64_t kLongLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;

// The sign and the digits atol reads, the magnitude held just past
// kLongLimit so that any longer number reads as beyond both ends.
struct LongText {
  bool negative = false;
  std::int64_t magnitude = 0;
};

LongText ReadLong(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && IsCSpace(text[pos])) ++pos;
  LongText read;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) read.negative = text[pos++] == '-';
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    read.magnitude = std::min(kLongLimit + 1, read.magnitude * 10 + (text[pos] - '0'));
  }
  return read;
}

}  // namespace

std::size_t SkipStatementSpace(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsStatementSpace(text[pos])) ++pos;
  return pos;
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
  while (pos < text.size() && IsBlank(text[pos])) ++pos;
  return pos;
}

std::int32_t ParseLong32(std::string_view text) {
  const LongText read = ReadLong(text);
  if (read.negative) return static_cast<std::int32_t>(-std::min(read.magnitude, kLongLimit));
  return static_cast<std::int32_t>(std::min(read.magnitude, kLongLimit - 1));
}

bool FitsLong32(std::string_view text) {
  const LongText read = ReadLong(text);
  return read.magnitude <= (read.negative ? kLongLimit : kLongLimit - 1);
}

float ParseFloat(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && IsCSpace(text[pos])) ++pos;
  std::size_t length = 0;
  const double value = ReadDouble(text.substr(pos), length);
  if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
  if (std::fabs(value) > FLT_MAX) return value < 0 ? -HUGE_VALF : HUGE_VALF;
  return static_cast<float>(value);
}

bool ReadsAsNumber(std::string_view text, bool integer) {
  std::size_t pos = 0;
  while (pos < text.size() && IsCSpace(text[pos])) ++pos;
  text.remove_prefix(pos);
  const std::size_t length = NumberLength(text, integer);
  if (length == 0) return false;
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(length), text.end(), IsCSpace);
}

}  // namespace tge
