// Format: the class library's formatting of argument lists.
#include <cstdio>

#include "floattext.h"
#include "classlib/sysutils.h"

namespace {

[[noreturn]] void InvalidFormat(const std::string& fmt) {
  // The whole format string is the message argument.
  throw EConvertError("Format '%s' invalid or incompatible with argument", {fmt});
}

// Uppercase hex without leading zeros. PadDigits adds the zeros when needed, so "7" at precision 3
// becomes "007".
std::string Hex(std::uint64_t value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(value));
  return buffer;
}

std::string PadDigits(std::string digits, int precision) {
  if (precision > static_cast<int>(digits.size()))
    digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
  return digits;
}

// Walks fmt_, copying plain text and "%%", and hands each other specifier to Field. Field reads an
// optional index, '-', width, precision and type, then consumes an argument through Next. fmt_ and
// args_ refer to the caller's string and list, so a Formatter cannot outlive its Format call.
class Formatter {
 public:
  Formatter(const std::string& fmt, std::initializer_list<TVarRec> args)
      : fmt_(fmt), args_(args.begin()), count_(static_cast<int>(args.size())) {}

  std::string Run() {
    std::string out;
    std::size_t i = 0;
    while (i < fmt_.size()) {
      if (fmt_[i] != '%') {
        out += fmt_[i++];
        continue;
      }
      ++i;
      if (i < fmt_.size() && fmt_[i] == '%') {
        out += '%';
        ++i;
        continue;
      }
      out += Field(i);
    }
    return out;
  }

 private:
  // A number, or "*" taking the next integer argument; -1 when there is neither.
  int Number(std::size_t& i) {
    if (i < fmt_.size() && fmt_[i] == '*') {
      ++i;
      const TVarRec& arg = Next();
      if (arg.VType != TVarRec::vtInteger) InvalidFormat(fmt_);
      return static_cast<int>(arg.VInteger);
    }
    if (i >= fmt_.size() || fmt_[i] < '0' || fmt_[i] > '9') return -1;
    int n = 0;
    while (i < fmt_.size() && fmt_[i] >= '0' && fmt_[i] <= '9') {
      n = n * 10 + (fmt_[i++] - '0');
      // The cap of 100000 keeps n * 10 inside int.
      if (n > 100000) InvalidFormat(fmt_);
    }
    return n;
  }

  const TVarRec& Next() {
    // Throws when the specifiers ask for more arguments than were given.
    if (next_ >= count_) throw EConvertError("No argument for format '%s'", {fmt_});
    return args_[next_++];
  }

  // Reads "[index:][-][width][.precision]type". For example, "%-5d" with 42 gives "42   ", "%.3d"
  // with 7 gives "007", and "%8.2f" with 3.14159 gives "    3.14".
  std::string Field(std::size_t& i) {
    int width = Number(i);
    if (i < fmt_.size() && fmt_[i] == ':') {
      if (width < 0) InvalidFormat(fmt_);
      // An index moves the argument cursor, so "%1:s %s" uses the second argument and then the
      // third.
      next_ = width;
      ++i;
      width = -1;
    }
    bool left = false;
    if (i < fmt_.size() && fmt_[i] == '-') {
      left = true;
      ++i;
    }
    if (width < 0) width = Number(i);
    int precision = -1;
    if (i < fmt_.size() && fmt_[i] == '.') {
      ++i;
      precision = Number(i);
      // A '.' followed by no digits means precision 0.
      if (precision < 0) precision = 0;
    }
    if (i >= fmt_.size()) InvalidFormat(fmt_);
    // OR-ing in 0x20 lowercases the type letter, so "%D" works as "%d".
    const char type = static_cast<char>(fmt_[i++] | 0x20);
    std::string text = Convert(type, Next(), precision);
    // Only pads. Text longer than width is not cut.
    if (width > static_cast<int>(text.size())) {
      const std::string pad(static_cast<std::size_t>(width) - text.size(), ' ');
      text = left ? text + pad : pad + text;
    }
    return text;
  }

  // Each type accepts only matching argument kinds. A break falls through to InvalidFormat.
  std::string Convert(char type, const TVarRec& arg, int precision) {
    const bool integer = arg.VType == TVarRec::vtInteger || arg.VType == TVarRec::vtInt64;
    switch (type) {
      case 'd': {
        if (!integer) break;
        // Negating in unsigned arithmetic keeps the most negative 64-bit value representable: its
        // magnitude is 2^63.
        const std::uint64_t magnitude = arg.VInteger < 0 ? 0 - static_cast<std::uint64_t>(arg.VInteger)
                                                         : static_cast<std::uint64_t>(arg.VInteger);
        return (arg.VInteger < 0 ? "-" : "") + PadDigits(std::to_string(magnitude), precision);
      }
      case 'u':
        if (!integer) break;
        return PadDigits(std::to_string(Unsigned(arg)), precision);
      case 'x':
        if (!integer) break;
        return PadDigits(Hex(Unsigned(arg)), precision);
      case 'p':
        if (arg.VType != TVarRec::vtPointer) break;
        // Pads to two hex digits per pointer byte, so 16 digits for an 8-byte pointer.
        return PadDigits(Hex(reinterpret_cast<std::uintptr_t>(arg.VPointer)), 2 * sizeof(void*));
      case 's':
        if (arg.VType != TVarRec::vtString && arg.VType != TVarRec::vtChar) break;
        // A precision truncates the string.
        return precision >= 0 ? arg.VString.substr(0, static_cast<std::size_t>(precision)) : arg.VString;
      case 'e':
      case 'g':
        if (arg.VType != TVarRec::vtExtended) break;
        // A missing precision, or one above 15, becomes 15 for 'e' and 'g'.
        if (precision < 0 || precision > 15) precision = 15;
        return type == 'e' ? floattext::Exponent(arg.VExtended, precision, 3)
                           : floattext::General(arg.VExtended, precision, 3);
      case 'f':
      case 'n':
        if (arg.VType != TVarRec::vtExtended) break;
        // 'f' and 'n' default to 2 decimals, capped at 18. Only 'n' adds thousands separators.
        if (precision < 0) precision = 2;
        if (precision > 18) precision = 18;
        return floattext::Fixed(arg.VExtended, precision, type == 'n');
      default: break;
    }
    InvalidFormat(fmt_);
  }

  // A vtInteger argument is read as 32-bit, so -1 prints as 4294967295 or "FFFFFFFF". A vtInt64
  // argument is read as 64-bit.
  static std::uint64_t Unsigned(const TVarRec& arg) {
    return arg.VType == TVarRec::vtInteger ? static_cast<std::uint32_t>(arg.VInteger)
                                           : static_cast<std::uint64_t>(arg.VInteger);
  }

  const std::string& fmt_;
  const TVarRec* args_;
  int count_;
  int next_ = 0;
};

}  // namespace

std::string Format(const std::string& fmt, std::initializer_list<TVarRec> args) { return Formatter(fmt, args).Run(); }

// Because the message is built by Format, a bad format raises EConvertError while the exception is
// being constructed.
Exception::Exception(const std::string& fmt, std::initializer_list<TVarRec> args) : Message(Format(fmt, args)) {}
