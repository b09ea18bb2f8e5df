#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

#include "kernel/Color.h"
#include "kernel/Point.h"

class Widget;

// A get of one kind on a value of another kind. Every boundary that runs loosely typed
// code (script calls, message handling) catches it and reports it; it never ends the program.
class VariableKindError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Named, typed values: message parameters, controller parameters, script data.
class VariableSet {
 public:
  // The kinds in their fixed order; a fresh value is bool false.
  enum Kind { kBool = 0, kInt, kFloat, kString, kColor, kPoint, kWidget };
  using Value = std::variant<bool, int, float, std::string, Color, Point, Widget*>;

  // Lookup inserts a missing name with bool false.
  Value& Lookup(const std::string& name) { return values_[name]; }
  bool Has(const std::string& name) const { return values_.count(name) != 0; }
  // Read without inserting: the value, or nullptr when the name is missing.
  const Value* Find(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
  }
  // The kind held under the name (inserting it as bool when missing).
  Kind KindOf(const std::string& name) { return static_cast<Kind>(Lookup(name).index()); }
  size_t Size() const { return values_.size(); }
  void Clear() { values_.clear(); }

  // A getter on a missing name inserts the zero value of its own kind and answers it (false,
  // 0, 0.0, "", transparent black, (0, 0), none); a name that holds another kind throws.
  bool getBool(const std::string& name) { return Get<bool>(name); }
  int getInt(const std::string& name) { return Get<int>(name); }
  float getFloat(const std::string& name) { return Get<float>(name); }
  std::string getString(const std::string& name) { return Get<std::string>(name); }
  Color getColor(const std::string& name) { return Get<Color>(name); }
  Point getPoint(const std::string& name) { return Get<Point>(name); }
  Widget* getWidget(const std::string& name) { return Get<Widget*>(name); }

  void setBool(const std::string& name, bool v) { Lookup(name) = v; }
  void setInt(const std::string& name, int v) { Lookup(name) = v; }
  void setFloat(const std::string& name, float v) { Lookup(name) = v; }
  void setString(const std::string& name, const std::string& v) { Lookup(name) = v; }
  void setColor(const std::string& name, const Color& v) { Lookup(name) = v; }
  void setPoint(const std::string& name, const Point& v) { Lookup(name) = v; }
  void setWidget(const std::string& name, Widget* v) { Lookup(name) = v; }

  static const char* KindName(Kind kind);

 private:
  template <typename T>
  T Get(const std::string& name) {
    auto found = values_.find(name);
    if (found == values_.end()) {
      values_.emplace(name, ZeroValue<T>());
      return ZeroValue<T>();
    }
    const Value& value = found->second;
    if (const T* held = std::get_if<T>(&value)) return *held;
    ThrowKindError(name, static_cast<Kind>(Value(T()).index()), static_cast<Kind>(value.index()));
  }
  template <typename T>
  static T ZeroValue() {
    // Color() is opaque white; the zero value of the kind is all four bytes 0.
    if constexpr (std::is_same_v<T, Color>) return Color(0, 0, 0, 0);
    else return T();
  }
  [[noreturn]] static void ThrowKindError(const std::string& name, Kind wanted, Kind held);

  std::map<std::string, Value> values_;
};
