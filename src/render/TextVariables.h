#pragma once
#include <string>

// The GUI manager's text variables ("#name#" in texts stands for the current text of the
// variable "name"). Text drawing and layout only read them; the GUI manager installs its
// implementation, tests install a stub.
class TextVariables {
 public:
  virtual ~TextVariables() = default;
  // True and the current text when name is a text variable.
  virtual bool FindTextVariable(const std::string& name, std::string& text) const = 0;
};

// The installed source; nullptr (the default) means there are no text variables.
void SetTextVariables(const TextVariables* variables);
const TextVariables* GetTextVariables();

// The current text of a variable; a name that is not a variable gives the empty text, like
// every other failed lookup by name in the GUI.
std::string TextVariableText(const std::string& name);
