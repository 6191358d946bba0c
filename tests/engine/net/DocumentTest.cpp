// XML with XPath selection and strict attribute reading; malformed XML and JSON as error values.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/net/JsonDocument.h"
#include "engine/net/XmlDocument.h"

using namespace engine;

namespace {

// Some details matter to the tests: priority 3 stands before priority 1, so document order differs
// from priority order, and AppName holds an escaped ampersand.
constexpr const char* FEED = R"(<?xml version="1.0" encoding="utf-8"?>
<LOAD>
  <Img priority="3" scale="0.25" Align="topright" Imagelink="http://h/a.png" ImageClicklink="http://h/a"/>
  <Img priority="1" scale=" 0.5 " Align="bottomleft" Imagelink="http://h/b.png" ImageClicklink="http://h/b"/>
  <Icon>
    <Bottom Imagelink="http://h/i/one.png" ImageClicklink="market://details?id=one"/>
    <Bottom Imagelink="http://h/i/two.png" ImageClicklink="market://details?id=two"/>
  </Icon>
  <Link AppName="Trucks &amp; Cars" VideoLink="http://h/v.mp4" AppLink="market://details?id=v"/>
</LOAD>)";

TEST(XmlDocumentTest, SelectsByPathInDocumentOrder) {
  auto doc = XmlDocument::Parse(FEED);
  ASSERT_TRUE(doc) << doc.Error();
  auto imgs = doc.Select("LOAD/Img");
  // Fatal on a mismatch, as the next lines index both elements.
  ASSERT_EQ(imgs.size(), 2u);
  EXPECT_STREQ(imgs[0].node().attribute("Align").value(), "topright");
  EXPECT_STREQ(imgs[1].node().attribute("Align").value(), "bottomleft");
  auto bottoms = doc.Select("LOAD/Icon/Bottom");
  ASSERT_EQ(bottoms.size(), 2u);
  EXPECT_EQ(XmlDocument::Attribute(bottoms[1].node(), "ImageClicklink"), "market://details?id=two");
  // The parser has already turned &amp; into a plain ampersand when the attribute is read.
  EXPECT_EQ(XmlDocument::Attribute(doc.SelectNode("LOAD/Link"), "AppName"), "Trucks & Cars");
  EXPECT_TRUE(doc.Select("LOAD/Nothing").empty());
  EXPECT_TRUE(doc.Select("Img").empty());  // paths start at the document, not the root element
  // A leading // searches at every depth, so the elements inside Icon are found without naming
  // their parents.
  EXPECT_EQ(doc.Select("//Bottom").size(), 2u);
  EXPECT_STREQ(doc.Root().name(), "LOAD");
}

TEST(XmlDocumentTest, AttributesAreCaseSensitiveAndMissingOnesAreTold) {
  auto doc = XmlDocument::Parse(FEED);
  // Two Img elements match, and SelectNode gives the first in document order, the one aligned
  // topright.
  auto img = doc.SelectNode("LOAD/Img");
  EXPECT_EQ(XmlDocument::Attribute(img, "Align"), "topright");
  EXPECT_EQ(XmlDocument::Attribute(img, "align"), std::nullopt);
  EXPECT_EQ(XmlDocument::Attribute(img, "Priority"), std::nullopt);
  // A null node, as a failed selection gives, may be asked for attributes too and answers as if
  // the attribute were missing.
  EXPECT_EQ(XmlDocument::Attribute(pugi::xml_node(), "Align"), std::nullopt);
}

TEST(XmlDocumentTest, NumbersAreReadStrictly) {
  // whole is the expected answer of IntAttribute and number that of NumberAttribute. nullopt means
  // the text is refused.
  struct Case {
    const char* text;
    std::optional<int32_t> whole;
    std::optional<double> number;
  };
  // Blanks around a number and a leading plus are accepted, but text after it is not. 99999999999
  // is beyond the int32_t limit of 2147483647, so only the double reader takes it, and 1e2 counts
  // as a number but not as a whole one.
  Case cases[] = {
      {"3", 3, 3.0},
      {" 7 ", 7, 7.0},
      {"+2", 2, 2.0},
      {"-4", -4, -4.0},
      {"0.25", std::nullopt, 0.25},
      {"1e2", std::nullopt, 100.0},
      {"", std::nullopt, std::nullopt},
      {"abc", std::nullopt, std::nullopt},
      {"3x", std::nullopt, std::nullopt},
      {"0,5", std::nullopt, std::nullopt},
      {"99999999999", std::nullopt, 99999999999.0},
      {"nan", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    pugi::xml_document d;
    // The attribute is set directly in a new tree, so the text reaches the readers without passing
    // through the XML parser.
    d.append_child("X").append_attribute("v").set_value(c.text);
    EXPECT_EQ(XmlDocument::IntAttribute(d.first_child(), "v"), c.whole);
    EXPECT_EQ(XmlDocument::NumberAttribute(d.first_child(), "v"), c.number);
  }
}

TEST(XmlDocumentTest, MalformedInputIsAnErrorValue) {
  // In order: nothing at all, an element left open, a wrong end tag, text without markup, an
  // unclosed attribute value, and bytes that form no name.
  const char* inputs[] = {"", "<LOAD>", "<LOAD><Img></LOAD>", "not xml at all", "<a b=\"1></a>", "<\xff\xfe>"};
  for (const char* text : inputs) {
    SCOPED_TRACE(text);
    auto doc = XmlDocument::Parse(text);
    EXPECT_FALSE(doc.IsValid());
    EXPECT_FALSE(doc.Error().empty());
    // A failed document can still be queried and selects nothing.
    EXPECT_TRUE(doc.Select("LOAD/Img").empty());
  }
  auto missing = XmlDocument::Load("no/such/file.xml");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.Error().find("no/such/file.xml"), std::string::npos);
}

TEST(XmlDocumentTest, AMalformedPathSelectsNothingAndIsLogged) {
  LogCapture log;
  auto doc = XmlDocument::Parse(FEED);
  // The bracket opens a condition that never ends, so the path does not compile. The result looks
  // like a path without matches, and only the log tells them apart.
  EXPECT_TRUE(doc.Select("LOAD/[").empty());
  EXPECT_FALSE(doc.SelectNode("///"));
  EXPECT_TRUE(log.Contains("XPath \"LOAD/[\""));
}

TEST(JsonDocumentTest, ParsesValuesAndReportsMalformedText) {
  auto v = JsonDocument::Parse(R"({"sceneId":"Level","isAddressable":true,"data":{"car":"Red"}})");
  ASSERT_TRUE(v);
  EXPECT_EQ((*v)["data"]["car"], "Red");

  // The last entry is a complete object with one brace too many, so text left over after a valid
  // value is an error as well.
  const char* bad[] = {"", "{", "{\"a\":}", "[1,2", "nul", "{\"a\":1}}"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    std::string error;
    EXPECT_FALSE(JsonDocument::Parse(text, &error));
    EXPECT_FALSE(error.empty());
  }
  LogCapture log;
  // With no string to receive the reason, it is found in the log.
  EXPECT_FALSE(JsonDocument::Parse("{"));
  EXPECT_TRUE(log.Contains("JSON: "));
  std::string error;
  EXPECT_FALSE(JsonDocument::Load("no/such.json", &error));
  EXPECT_NE(error.find("no/such.json"), std::string::npos);
}

}  // namespace
