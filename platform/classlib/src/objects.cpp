// TObject and TPersistent.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "classlib/objects.h"
#include "classlib/typinfo.h"

// The mangled type name is demangled, and the buffer from __cxa_demangle is released by std::free.
// If demangling fails, the raw name is used. Any namespace is then cut off, so "ns::TFoo" becomes
// "TFoo".
std::string TObject::ClassName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  const std::string full = status == 0 && name ? std::string(name.get()) : std::string(mangled);
  // The class library's names are plain: no namespace in front.
  const auto colons = full.rfind("::");
  return colons == std::string::npos ? full : full.substr(colons + 2);
}

// Each class info object is built on its first call and kept. TObject is the root of the parent
// chain, so its parent is null.
const TClassInfo& TObject::StaticClassInfo() {
  static const TClassInfo info("TObject", nullptr);
  return info;
}

const TClassInfo& TPersistent::StaticClassInfo() {
  static const TClassInfo info("TPersistent", &TObject::StaticClassInfo());
  return info;
}

// When Source is null, AssignError throws, so the call below is never reached. Otherwise Source
// decides whether it can copy into this object. The base AssignTo refuses and throws naming both
// classes.
void TPersistent::Assign(TPersistent* Source) {
  if (!Source) AssignError(nullptr);
  Source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* Dest) { Dest->AssignError(this); }

void TPersistent::DefineProperties(TFiler*) {}

void TPersistent::AssignError(const TPersistent* Source) const {
  throw EConvertError("Cannot assign a %s to a %s", {Source ? Source->ClassName() : "nil", ClassName()});
}
