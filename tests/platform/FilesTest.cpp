#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/Files.h"
#include "platform/TempFolderTestSupport.h"

namespace {

TEST(Files, ResolvesWindowsPathsCaseInsensitively) {
  const temp_test::TempFolder tempFolder("files");
  const std::string root = tempFolder.Path();
  ASSERT_TRUE(Files::CreateFolderPath(root + "/Textures/Local"));
  ASSERT_TRUE(Files::WriteFileAtomically(root + "/Textures/Local/Cur_Normal.png", "x"));
  EXPECT_EQ(Files::ResolvePath(root + "\\textures\\.\\local\\cur_normal.png"),
            root + "/Textures/Local/Cur_Normal.png");
  // A path that does not exist keeps its unmatched components as given.
  EXPECT_EQ(Files::ResolvePath(root + "\\textures\\missing.png"), root + "/Textures/missing.png");
}

TEST(Files, EverySpellingOfAFileResolvesToOneName) {
  const temp_test::TempFolder tempFolder("files");
  const std::string root = tempFolder.Path();
  ASSERT_TRUE(Files::CreateFolderPath(root + "/Textures/Local"));
  ASSERT_TRUE(Files::WriteFileAtomically(root + "/Textures/Local/Cur_Normal.png", "x"));
  // "..\\" takes back the component before it, whether that one exists or not.
  for (const char* spelling : {"/Textures/Local/Cur_Normal.png",
                               "\\textures\\local\\..\\local\\CUR_normal.png",
                               "\\Textures\\..\\Textures\\.\\Local\\\\Cur_Normal.png",
                               "/missing/../Textures/Local/Cur_Normal.png",
                               "\\a\\b\\..\\..\\textures\\x\\..\\local\\cur_normal.png"})
    EXPECT_EQ(root + "/Textures/Local/Cur_Normal.png", Files::ResolvePath(root + spelling))
        << spelling;
  // What has no component left to take back stays: at the start of a relative name; at the
  // root of an absolute one, ".." is the root.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"no_such_a\\..\\no_such_b.png", "no_such_b.png"},
      {"..\\no_such_b.png", "../no_such_b.png"},
      {"no_such_a\\..\\..\\..\\no_such_b.png", "../../no_such_b.png"},
      {".\\no_such_a\\..", "."},
      {"/../..", "/"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.out, Files::ResolvePath(c.in)) << c.in;
}

TEST(Files, AtomicWriteReplacesAndKeepsOldFileOnFailure) {
  const temp_test::TempFolder tempFolder("files");
  const std::string root = tempFolder.Path();
  std::string path = root + "/GameInfo.xml";
  ASSERT_TRUE(Files::WriteFileAtomically(path, "old"));
  ASSERT_TRUE(Files::WriteFileAtomically(path, "new"));
  std::string contents;
  ASSERT_TRUE(Files::ReadWholeFile(path, contents));
  EXPECT_EQ(contents, "new");
  EXPECT_FALSE(Files::WriteFileAtomically(root + "/no/such/folder/file", "x"));
  EXPECT_FALSE(Files::FileExists(path + ".tmp"));
}

TEST(Files, SanitisesPlayerNames) {
  const struct { const char* in; const char* out; } cases[] = {
      {"Anna", "Anna"}, {"Анна", "Анна"}, {"a_b", "a_b"}, {"Mr. X", "Mr. X"},
      {".hidden", ".hidden"},
      {"../etc", "%2E%2E%2Fetc"}, {"a/b\\c", "a%2Fb%5Cc"}, {"C:x", "C%3Ax"},
      {"tab\there", "tab%09here"}, {"100%", "100%25"}, {"", "%"}, {".", "%2E"},
      {"a...b", "a%2E%2E%2Eb"},
  };
  for (const auto& c : cases) EXPECT_EQ(Files::SanitiseFileName(c.in), c.out) << c.in;
}

TEST(Files, DistinctPlayerNamesNeverShareAFileName) {
  // Names that an escaping or a replacing scheme easily folds together.
  const std::vector<std::string> names = {
      "a/b", "a_b", "a%2Fb", "a%b", "a%25b", "a\\b", "a:b", "a?b", "a*b", "..", ".", "",
      "%", "%2E", "%2E%2E", "_", "__", "a..b", "a.b", "a.%2Eb", std::string("a\0b", 3),
      "a\x7F", "a\x01", "a\x1F"};
  std::set<std::string> files;
  for (const std::string& name : names) {
    const std::string file = Files::SanitiseFileName(name);
    EXPECT_TRUE(files.insert(file).second) << "\"" << name << "\" shares " << file;
    EXPECT_EQ(std::string::npos, file.find_first_of("/\\:*?\"<>|")) << file;
    EXPECT_EQ(std::string::npos, file.find("..")) << file;
    EXPECT_NE(".", file);
  }
}

TEST(Cp1251, RoundTripsCyrillicAndDropsUnmappable) {
  std::string bytes = W("Ошибка! ёЁ №");
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xCE);
  EXPECT_EQ(Cp1251::ToUtf8(bytes), "Ошибка! ёЁ №");
  EXPECT_EQ(Cp1251::FromUtf8("a\xE2\x98\x83z"), "az");  // a snowman has no byte
}

}  // namespace
