#pragma once
#include <string>

// A fish swimming behind the water styles' field ("clown", "lion" or "treug").
class Fish {
 public:
  explicit Fish(const std::string& kindName);
  virtual ~Fish();

  std::string kindName;
};
