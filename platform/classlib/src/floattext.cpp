/*
 * Converts long double values to text in the class library's fixed, scientific and general
 * formats. Each entry point sends NaN and infinities to Special. ToDecimal then rounds the value
 * into a Decimal, a string of significant digits with a decimal exponent, and the caller lays
 * those digits out. DigitAt reads any position past the stored digits as '0', which is how zero
 * padding is produced. Fixed falls back to Exponent for values with more than 18 integer digits.
 */
#include "floattext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace floattext {
namespace {

// value = 0.Digits x 10^Exponent, Digits without trailing zeros; zero has no digits.
struct Decimal {
  bool Negative = false;
  std::string Digits;
  int Exponent = 0;
};

// At most `precision` significant digits and at most `decimals` digits after the point.
Decimal ToDecimal(long double value, int precision, int decimals) {
  Decimal d;
  d.Negative = std::signbit(value);
  char buffer[64];
  // Gives 18 significant digits, one before the point and 17 after. For example, 123.5 prints as
  // "1.23500000000000000e+02", giving the mantissa "123500000000000000" and exponent 3, so 0.1235
  // × 10^3.
  std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(value));
  std::string mantissa;
  const char* p = buffer;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') mantissa += *p;
  d.Exponent = std::atoi(p + 1) + 1;
  // An all-zero mantissa returns the empty Decimal, dropping the sign, so negative zero prints
  // without a '-'.
  if (mantissa.find_first_not_of('0') == std::string::npos) return Decimal{};

  // keep is how many leading digits survive. For 123.456 with decimals 2, the exponent is 3, so
  // keep is min(18, 5) = 5. The next digit '6' rounds "12345" up to "12346", which is 123.46.
  const int keep = std::min(precision, d.Exponent + decimals);
  // A negative keep means the value lies below the last requested place. For example, 0.0004 with
  // decimals 2 has exponent -3, so keep is -1 and the result is zero.
  if (keep < 0) return Decimal{};
  bool carry = keep < static_cast<int>(mantissa.size()) && mantissa[static_cast<std::size_t>(keep)] >= '5';
  mantissa.resize(static_cast<std::size_t>(std::min<int>(keep, static_cast<int>(mantissa.size()))));
  // Propagates the carry leftward. For example, 9995 at precision 3 turns "999" into "000", and
  // the inserted '1' raises the exponent to 5, which is 1 × 10^4. When keep is 0, as for 0.006
  // with decimals 2, only the inserted '1' remains, which is 0.01.
  for (std::size_t i = mantissa.size(); carry && i-- > 0;) {
    if (mantissa[i] == '9') {
      mantissa[i] = '0';
    } else {
      ++mantissa[i];
      carry = false;
    }
  }
  if (carry) {
    mantissa.insert(mantissa.begin(), '1');
    ++d.Exponent;
  }
  // Trimming the trailing zeros keeps the Decimal invariant, and a result of all zeros becomes the
  // empty zero.
  const auto last = mantissa.find_last_not_of('0');
  if (last == std::string::npos) return Decimal{};
  d.Digits = mantissa.substr(0, last + 1);
  return d;
}

char DigitAt(const Decimal& d, int i) {
  return i >= 0 && i < static_cast<int>(d.Digits.size()) ? d.Digits[static_cast<std::size_t>(i)] : '0';
}

std::string Special(long double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// Zero-pads the exponent to expDigits. For example, (5, 3, true) gives "E+005" and (-12, 3, false)
// gives "E-012".
std::string ExponentText(int exponent, int expDigits, bool plusSign) {
  std::string digits = std::to_string(std::abs(exponent));
  if (static_cast<int>(digits.size()) < expDigits)
    digits.insert(0, static_cast<std::size_t>(expDigits) - digits.size(), '0');
  return std::string("E") + (exponent < 0 ? "-" : plusSign ? "+" : "") + digits;
}

}  // namespace

std::string Fixed(long double value, int decimals, bool thousands) {
  if (!std::isfinite(value)) return Special(value);
  // decimals limits the rounding, so digits beyond the last shown place never carry into the
  // integer part.
  const Decimal d = ToDecimal(value, 18, decimals);
  if (d.Exponent > 18) return Exponent(value, 15, 3);
  std::string integer;
  // The integer part takes the first Exponent digits, or a single "0" when Exponent ≤ 0.
  for (int i = 0; i < std::max(d.Exponent, 1); ++i) integer += d.Exponent > 0 ? DigitAt(d, i) : '0';
  if (thousands)
    for (int i = static_cast<int>(integer.size()) - 3; i > 0; i -= 3) integer.insert(static_cast<std::size_t>(i), ",");
  // The sign appears only when digits survived rounding, so -0.001 with 2 decimals gives "0.00".
  std::string text = (d.Negative && !d.Digits.empty() ? "-" : "") + integer;
  if (decimals > 0) {
    text += '.';
    for (int i = 0; i < decimals; ++i) text += DigitAt(d, d.Exponent + i);
  }
  return text;
}

std::string Exponent(long double value, int precision, int expDigits) {
  if (!std::isfinite(value)) return Special(value);
  // The decimals limit of 9999 leaves precision as the only bound. For example, 1234.5 at
  // precision 3 gives "1.23E+003", and zero gives "0.00E+000".
  const Decimal d = ToDecimal(value, precision, 9999);
  std::string text = d.Negative && !d.Digits.empty() ? "-" : "";
  text += DigitAt(d, 0);
  if (precision > 1) {
    text += '.';
    for (int i = 1; i < precision; ++i) text += DigitAt(d, i);
  }
  return text + ExponentText(d.Digits.empty() ? 0 : d.Exponent - 1, expDigits, true);
}

std::string General(long double value, int precision, int expDigits) {
  if (!std::isfinite(value)) return Special(value);
  const Decimal d = ToDecimal(value, precision, 9999);
  if (d.Digits.empty()) return "0";
  std::string text = d.Negative ? "-" : "";
  const int count = static_cast<int>(d.Digits.size());
  // The fixed form is used when the exponent is from -3 to precision. For example, 0.00012 has
  // exponent -3 and prints "0.00012", while 0.000012 has exponent -4 and prints "1.2E-005" with
  // expDigits 3. Trimmed digits mean no trailing zeros are shown.
  if (d.Exponent <= precision && d.Exponent >= -3) {
    if (d.Exponent <= 0) {
      text += "0." + std::string(static_cast<std::size_t>(-d.Exponent), '0') + d.Digits;
    } else {
      for (int i = 0; i < d.Exponent; ++i) text += DigitAt(d, i);
      if (count > d.Exponent) text += "." + d.Digits.substr(static_cast<std::size_t>(d.Exponent));
    }
    return text;
  }
  text += d.Digits[0];
  if (count > 1) text += "." + d.Digits.substr(1);
  return text + ExponentText(d.Exponent - 1, expDigits, false);
}

}  // namespace floattext
