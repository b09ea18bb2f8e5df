/*
 * Keeps the installed text-variable source in a file-local pointer and answers lookups through it,
 * giving empty text when none is installed.
 */
#include "render/TextVariables.h"

namespace {
const TextVariables* installedVariables = nullptr;
}

void SetTextVariables(const TextVariables* variables) { installedVariables = variables; }

const TextVariables* GetTextVariables() { return installedVariables; }

std::string TextVariableText(const std::string& name) {
  std::string text;
  if (installedVariables && installedVariables->FindTextVariable(name, text)) return text;
  return std::string();
}
