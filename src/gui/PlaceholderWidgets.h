#pragma once
#include <string>

#include "gui/Widget.h"

class TiXmlElement;

// A widget that only holds a name in its layer: it takes no press, draws nothing, never
// updates and ignores messages. Queries get the base's empty answer.
class PlaceholderWidget : public PointerlessWidget {
 public:
  explicit PlaceholderWidget(const std::string& name) : PointerlessWidget(name) {}
  void Draw() override {}
  void Update(float /*dt*/) override {}
  void AcceptMessage(const Message& /*message*/) override {}
};

// The menus' named placeholders (types "Options" and "Profiles").
class Options : public PlaceholderWidget {
 public:
  Options(const std::string& name, const TiXmlElement& /*element*/) : PlaceholderWidget(name) {}
};

class Profiles : public PlaceholderWidget {
 public:
  Profiles(const std::string& name, const TiXmlElement& /*element*/) : PlaceholderWidget(name) {}
};
