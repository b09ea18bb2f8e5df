/*
 * Names the kinds in enum order, or "?" outside kBool..kWidget, and throws VariableKindError with
 * text such as: "x" holds int, not bool.
 */
#include "kernel/VariableSet.h"

const char* VariableSet::KindName(Kind kind) {
  static const char* const kNames[] = {"bool", "int", "float", "string", "Color", "Point", "Widget"};
  return kind >= kBool && kind <= kWidget ? kNames[kind] : "?";
}

void VariableSet::ThrowKindError(const std::string& name, Kind wanted, Kind held) {
  throw VariableKindError("VariableSet: \"" + name + "\" holds " + KindName(held) + ", not " +
                          KindName(wanted));
}
