#pragma once
#include <functional>
#include <map>
#include <string>

#include "kernel/Controller.h"
#include "kernel/VariableSet.h"

// Makes objects by name from a variable set, so that scripts can start them without
// knowing their classes.
template <typename Base, typename Key>
class VarlistObjectFactory {
 public:
  // The creator answers a new object that the caller owns.
  using Creator = std::function<Base*(VariableSet& variables)>;

  // Enters the creator unless the name has one already (a name registered earlier keeps its
  // creator); answers whether it did.
  bool Register(const Key& name, Creator creator) {
    if (!creator) return false;
    return creators_.emplace(name, std::move(creator)).second;
  }
  void Unregister(const Key& name) { creators_.erase(name); }
  bool Has(const Key& name) const { return creators_.count(name) != 0; }
  // The new object, or nullptr when no creator has that name.
  Base* Create(const Key& name, VariableSet& variables) const {
    auto it = creators_.find(name);
    return it == creators_.end() ? nullptr : it->second(variables);
  }

 private:
  std::map<Key, Creator> creators_;
};

using TControllerFactory = VarlistObjectFactory<IController, std::string>;

// The one controller factory (Lua global "controlFactory"). The GUI registers "Fader",
// "FadePushSlider", "FadePopSlider" and "CrossFade".
TControllerFactory& GetControllerFactory();
