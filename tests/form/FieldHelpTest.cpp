// Every field of the worksheet form has its line of help, and every line of
// help leads to a section the manual has (its source and the section index the
// build wrote beside the manual's PDF).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "worksheet/CaseRecord.h"
#include "form/FieldHelp.h"

namespace form {
namespace {

namespace fs = std::filesystem;

// Reads a whole file into a string. A file that cannot be opened gives empty text, which the tests
// below then report as missing headings or an empty index.
std::string fileText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every field the record knows needs a help entry found by its name. The entry needs a non-empty
// tip with no line break and a section.
TEST(FieldHelp, EveryFieldOfTheFormHasAHelpLine) {
  for (worksheet::Field field : worksheet::allFields()) {
    const std::string_view name = worksheet::fieldName(field);
    const FieldHelp* help = fieldHelp(name);
    ASSERT_NE(help, nullptr) << name << " has no help line";
    EXPECT_FALSE(help->tip.empty()) << name;
    EXPECT_EQ(help->tip.find('\n'), std::string_view::npos) << name << ": a tooltip is one line";
    EXPECT_FALSE(help->section.empty()) << name;
  }
}

// Walks the whole table. An insert into seen that fails means a control already had a help line.
// Empty control names are skipped, but each entry must still name at least one real control.
// Unknown and empty names must find no entry.
TEST(FieldHelp, NoControlIsCoveredTwiceAndEveryLineReadsAsASentence) {
  std::set<std::string_view> seen;
  for (const FieldHelp& help : fieldHelpTable()) {
    EXPECT_FALSE(help.label.empty());
    // The manual prints "label: tip." itself.
    EXPECT_NE(help.tip.back(), '.') << help.label;
    // The tip's first character is cast to unsigned char before isupper, since a negative char
    // value there would be undefined.
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(help.tip.front()))) << help.label;
    bool any = false;
    for (std::string_view control : help.controls) {
      if (control.empty()) continue;
      any = true;
      EXPECT_TRUE(seen.insert(control).second) << control << " has two help lines";
    }
    EXPECT_TRUE(any) << help.label << " covers no control";
  }
  EXPECT_EQ(fieldHelp("noSuchControl"), nullptr);
  EXPECT_EQ(fieldHelp(""), nullptr);
}

TEST(FieldHelp, EverySectionIsAHeadingOfTheManual) {
  const std::string manual = fileText(fs::path(TESK_SOURCE_DIR) / "resources/documents/teskcal.txt");
  std::set<std::string> headings;
  // Matches lines that start with two or three '#', then a space, the heading text, and an {#id}
  // anchor at the end. It captures the id, so "## Income {#income}" yields "income". The multiline
  // flag makes ^ and $ match at each line.
  static const std::regex heading(R"(^#{2,3} .*\{#([a-z0-9-]+)\}\s*$)", std::regex::multiline);
  for (auto it = std::sregex_iterator(manual.begin(), manual.end(), heading); it != std::sregex_iterator(); ++it)
    headings.insert((*it)[1]);
  for (const FieldHelp& help : fieldHelpTable())
    EXPECT_TRUE(headings.count(std::string(help.section)))
        << help.label << ": the manual has no heading {#" << help.section << "}";
}

#ifdef TESK_TEST_MANUAL_SECTIONS
// Runs only when the build defines the index's path. Each section must begin after the title page,
// at a positive top.
TEST(FieldHelp, EverySectionHasItsPageInTheBuiltManual) {
  const auto places = parseSectionIndex(fileText(TESK_TEST_MANUAL_SECTIONS));
  ASSERT_FALSE(places.empty()) << "the build wrote no section index beside the manual";
  for (const FieldHelp& help : fieldHelpTable()) {
    const auto place = places.find(help.section);
    ASSERT_NE(place, places.end()) << help.section;
    EXPECT_GT(place->second.page, 1) << help.section << " starts on the title page";
    EXPECT_GT(place->second.top, 0) << help.section;
  }
}
#endif

TEST(FieldHelp, SectionIndexLinesAreReadAndBadOnesSkipped) {
  // Lines are tab-separated: id, page, top and title. Four lines are dropped: the one with an
  // empty page, the one with page 0, the one with no id, and "short", which has two fields. "last"
  // has no title and no final newline and is still kept, which leaves three entries.
  const auto places = parseSectionIndex(
      "quick-start\t2\t60\tQuick start\n"
      "income\t14\t412.5\tIncome\n"
      "no-page\t\t60\tNo page\n"
      "page-zero\t0\t60\tNo page\n"
      "\t3\t60\tNo id\n"
      "short\t3\n"
      "last\t20\t100");
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places.at("quick-start").page, 2);
  EXPECT_EQ(places.at("quick-start").top, 60);
  EXPECT_EQ(places.at("income").page, 14);
  // The top is kept as a fraction, not rounded.
  EXPECT_EQ(places.at("income").top, 412.5);
  EXPECT_EQ(places.at("last").page, 20);
}

}  // namespace
}  // namespace form
