#include "kernel/SaveFile.h"

#include "kernel/HtmlLog.h"

Files::WriteResult SaveFile(const std::string& path, const std::string& contents) {
  Files::WriteResult result = Files::WriteFileAtomically(path, contents);
  // Once: the save made the link a plain file, so the next save writes that file.
  if (result && !result.linkNotFollowed.empty())
    Log().Print(path + " was a link to " + result.linkNotFollowed +
                ", which is no regular file: the link is replaced by the saved file");
  return result;
}
