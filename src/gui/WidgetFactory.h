#pragma once
#include <map>
#include <memory>
#include <string>

#include <tinyxml.h>

class Widget;

// Layer-file element -> widget: the element's tag names the type. Creators answer null for
// an element without "name".
using WidgetCreator = std::unique_ptr<Widget> (*)(const TiXmlElement& element);

class WidgetFactory {
 public:
  // Enters the creator unless the type name is registered already; answers whether it did.
  static bool Register(const std::string& typeName, WidgetCreator creator);
  // Null for an unregistered tag (matched byte by byte) and for an element without "name".
  static std::unique_ptr<Widget> Create(const TiXmlElement& element);
  static bool IsRegistered(const std::string& typeName);
  static const std::map<std::string, WidgetCreator>& Creators();
  // Forgets every creator (tests).
  static void Clear();
};

// Once at application init, before any layer file loads: the controllers of the fades and
// every widget type built so far, in their fixed order, each only when absent.
void RegisterGuiFactories();

// The creator shared by every widget class constructed from (name, element).
template <class W>
std::unique_ptr<Widget> CreateNamedWidget(const TiXmlElement& element) {
  const char* name = element.Attribute("name");
  if (!name) return nullptr;
  return std::make_unique<W>(name, element);
}
