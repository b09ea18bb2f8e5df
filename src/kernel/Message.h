#pragma once
#include <string>

#include "kernel/VariableSet.h"

// The unit of communication between widgets, layers, scripts and game screens; a plain
// value copied into and out of the queues.
class Message {
 public:
  Message() = default;
  explicit Message(const std::string& name) : name_(name) {}
  Message(const std::string& name, const std::string& data) : name_(name), data_(data) {}
  Message(const std::string& name, int integer) : name_(name), integer_(integer) {}
  explicit Message(int integer) : integer_(integer) {}
  Message(const std::string& name, const std::string& data, int integer)
      : name_(name), data_(data), integer_(integer) {}

  // Exact, case-sensitive comparisons.
  bool is(const std::string& name) const { return name_ == name; }
  bool is(const std::string& name, const std::string& data) const {
    return name_ == name && data_ == data;
  }

  const std::string& getName() const { return name_; }
  std::string getData() const { return data_; }
  int getIntegerParam() const { return integer_; }
  // The message's own set: changing it changes the message.
  VariableSet& getVariables() { return variables_; }
  const VariableSet& getVariables() const { return variables_; }

  void setName(const std::string& name) { name_ = name; }
  void setData(const std::string& data) { data_ = data; }
  void setIntegerParam(int integer) { integer_ = integer; }

 private:
  std::string name_;
  std::string data_;
  int integer_ = 0;
  VariableSet variables_;
};
