// The plain XML reader against TinyXML: whatever it accepts, TinyXML reads without error and
// to the same elements and attribute values; what it declines is left to TinyXML.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "kernel/PlainXml.h"

namespace {

// Elements in document order as "depth name a=v b=w".
std::vector<std::string> PlainElements(const std::string& text, bool& accepted) {
  std::vector<std::string> out;
  accepted = PlainXml::Read(text, [&](const PlainXml::Element& element) {
    std::string line = std::to_string(element.depth) + " " + std::string(element.name);
    for (const PlainXml::Attribute& a : element.attributes)
      line += " " + std::string(a.name) + "=" + std::string(a.value);
    out.push_back(line);
  });
  return out;
}

void AddTinyElements(const TiXmlElement* element, int depth, std::vector<std::string>& out) {
  std::string line = std::to_string(depth) + " " + element->ValueStr();
  for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
    line += " " + a->NameTStr() + "=" + a->ValueStr();
  out.push_back(line);
  for (const TiXmlElement* child = element->FirstChildElement(); child;
       child = child->NextSiblingElement())
    AddTinyElements(child, depth + 1, out);
}

// TinyXML's reading as the game loads files; false on a parse error or without a root.
bool TinyElements(const std::string& text, std::vector<std::string>& out) {
  TiXmlDocument document;
  document.Parse(text.c_str(), nullptr, TIXML_ENCODING_LEGACY);
  if (document.Error() || !document.RootElement()) return false;
  AddTinyElements(document.RootElement(), 0, out);
  return true;
}

// Accepted text must read as TinyXML reads it.
void ExpectSameAsTiny(const std::string& text, bool& accepted) {
  const std::vector<std::string> plain = PlainElements(text, accepted);
  if (!accepted) return;
  std::vector<std::string> tiny;
  ASSERT_TRUE(TinyElements(text, tiny)) << "TinyXML refuses accepted text:\n" << text;
  EXPECT_EQ(plain, tiny) << text;
}

const char kSample[] =
    "<?xml version=\"1.0\" encoding=\"windows-1251\" ?>\n"
    "<Animations>\n"
    "  <Animation length=\"2.5\" name='Idle'>\n"
    "    <Pose xOffset=\"0\" yOffset=\"-1.5e1\"><bone name=\"Pelvis\" angle=\"0\" param=\"1\" />\n"
    "      <bone name=\"Body\"\tangle = \"-0.7\"/></Pose >\n"
    "    <Pose/>\n"
    "  </Animation>\n"
    "  <Other a=\"x y\"><Deep>text > <Deeper b=\"\"/>\n more </Deep></Other>\n"
    "</Animations>\n";

TEST(PlainXml, PlainDocumentsReadAsTinyXmlReadsThem) {
  const std::vector<std::string> accepted = {
      kSample,
      "<a/>",
      "  \r\n<a></a>\n\n",
      "<a b=\"1\" c='2' ></a >",
      "<?xml version=\"1.0\" standalone='yes'?><r x=\"1\"/>",
      "<a b=\">/'\"/>",                          // markup characters inside a value
      "<a><!-- note --></a>",
      "<a><![CDATA[x]]></a>",
      "<!DOCTYPE a><a/>",
      "<Levels><Level n=\"1\"><Style>Gnome</Style><Line>..11.\n</Line>x</Level></Levels>",
      "<_x.y-z:w q=\"\x80\xff\"/>",              // code page 1251 bytes in a value
  };
  for (const std::string& text : accepted) {
    bool ok = false;
    ExpectSameAsTiny(text, ok);
    EXPECT_TRUE(ok) << text;
  }
  bool ok = false;
  const std::vector<std::string> sample = PlainElements(kSample, ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(sample.size(), 9u);
  EXPECT_EQ(sample[1], "1 Animation length=2.5 name=Idle");
  EXPECT_EQ(sample[3], "3 bone name=Pelvis angle=0 param=1");
  EXPECT_EQ(sample[4], "3 bone name=Body angle=-0.7");
  EXPECT_EQ(sample[8], "3 Deeper b=");
}

TEST(PlainXml, AnythingElseIsDeclinedForTinyXml) {
  const std::vector<std::string> declined = {
      "",
      "   ",
      "<a>x &amp; y</a>",               // text with an entity
      "<a>text",
      "<a>x<</a>",
      "<a b=\"&lt;\"/>",                 // an entity
      "<a b=c/>",                       // a bare value
      "<a b=\"1\" b=\"2\"/>",           // a repeated attribute (TinyXML's error)
      "<a></b>",                        // end tag of another element
      "<a><b></a>",                     // unclosed child
      "<a>",                            // unclosed root
      "<a/><b/>",                       // two roots
      "<a/>trailing",
      "< a/>",
      "<\xC0/>",                        // a name beyond ASCII
      "<a / >",
      "<?xml version=\"1.0\"?><?xml version=\"1.0\"?><a/>",
      "<?xml-stylesheet href=\"x\"?><a/>",
      "<?xml versionx=\"1\"?><a/>",     // TinyXML ends such a document early, without error
      "<?xml version=1.0?><a/>",
      "\xEF\xBB\xBF<a/>",               // a byte order mark (TinyXML refuses it)
      "<a b=\"1\"c='2'/>",                // attributes not apart (TinyXML reads them)
      "<a b=\"<\"/>",                     // "<" inside a value (TinyXML reads it)
      std::string("<a b=\"x\0y\"/>", 11),
  };
  for (const std::string& text : declined) {
    bool ok = true;
    PlainElements(text, ok);
    EXPECT_FALSE(ok) << text;
  }
}

// Every one-byte change of the sample, and every cut: whatever the reader still accepts
// reads as TinyXML reads it.
TEST(PlainXml, DamagedSamplesReadAsTinyXmlOrAreDeclined) {
  const std::string sample = kSample;
  const std::string replacements = std::string(" \t\n<>/=\"'&?!-_a1\xC0", 17) + std::string(1, '\0');
  int acceptedDamaged = 0;
  for (size_t at = 0; at < sample.size(); ++at) {
    std::vector<std::string> variants = {sample.substr(0, at), sample.substr(0, at) + sample.substr(at + 1)};
    for (char c : replacements) variants.push_back(sample.substr(0, at) + c + sample.substr(at + 1));
    for (const std::string& text : variants) {
      bool ok = false;
      ExpectSameAsTiny(text, ok);
      if (ok && text != sample) ++acceptedDamaged;
      if (::testing::Test::HasFailure()) return;
    }
  }
  EXPECT_GT(acceptedDamaged, 100);  // the sweep did reach accepted variants
}

}  // namespace
