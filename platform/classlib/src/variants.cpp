// The small variant and its conversions.
#include "classlib/variants.h"

#include <cmath>
#include <limits>

namespace {

[[noreturn]] void ConversionError() { throw EVariantError("Invalid variant type conversion"); }

}  // namespace

// The array's items are held by value inside the variant.
TVariant TVariant::Array(std::vector<TVariant> Items) {
  TVariant v;
  v.type_ = varArray;
  v.items_ = std::move(Items);
  return v;
}

// Booleans read as "True" or "False". Arrays have no text form and throw.
std::string TVariant::AsText() const {
  switch (type_) {
    case varEmpty: return "";
    case varInteger: return IntToStr(integer_);
    case varDouble: return FloatToStr(float_);
    case varBoolean: return integer_ ? "True" : "False";
    case varString: return string_;
    case varArray: break;
  }
  ConversionError();
}

int TVariant::AsInteger() const {
  switch (type_) {
    case varEmpty: return 0;
    case varInteger:
    case varBoolean: return static_cast<int>(integer_);
    case varDouble: {
      // Rounded, as the class library converts a float variant to an integer.
      if (!std::isfinite(float_) || std::fabs(float_) > std::numeric_limits<int>::max()) ConversionError();
      // nearbyint uses the current rounding mode, which is round-half-to-even by default, so 2.5
      // gives 2 and 3.5 gives 4.
      return static_cast<int>(std::nearbyint(float_));
    }
    case varString: {
      try {
        // The parse error from StrToInt is turned into the variant's own conversion error, so
        // callers see a single exception type.
        return StrToInt(string_);
      } catch (const EConvertError&) {
        ConversionError();
      }
    }
    case varArray: break;
  }
  ConversionError();
}

double TVariant::AsFloat() const {
  switch (type_) {
    case varEmpty: return 0;
    case varInteger:
    // A Boolean converts as its stored integer, so True gives 1.0.
    case varBoolean: return static_cast<double>(integer_);
    case varDouble: return float_;
    case varString: {
      try {
        return static_cast<double>(StrToFloat(string_));
      } catch (const EConvertError&) {
        ConversionError();
      }
    }
    case varArray: break;
  }
  ConversionError();
}

bool TVariant::AsBoolean() const {
  switch (type_) {
    case varEmpty: return false;
    case varInteger:
    case varBoolean: return integer_ != 0;
    case varDouble: return float_ != 0;
    // "True" and "False" match in any case. Other strings are read as numbers, so "0" is false,
    // "2.5" is true and "abc" throws through AsFloat.
    case varString:
      if (SameText(string_, "True")) return true;
      if (SameText(string_, "False")) return false;
      return AsFloat() != 0;
    case varArray: break;
  }
  ConversionError();
}

bool TVariant::operator==(const TVariant& Other) const {
  // The type must match as well as every field, so integer 1 and double 1.0 are unequal.
  return type_ == Other.type_ && integer_ == Other.integer_ && float_ == Other.float_ && string_ == Other.string_ &&
         items_ == Other.items_;
}

// Unlike a failing AsText, an empty variant gives "", but an array still throws.
std::string VarToStr(const TVariant& Value) { return Value.AsText(); }
