// The help documents' reader (tools/document-pdf): each kind of source line
// into its block, what the directives bring in from beside the source, and
// blocks handed on as they end.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "form/FieldHelp.h"
#include "DocumentParser.h"

namespace document {

// Failures show a block's words rather than its bytes.
void PrintTo(const Heading& b, std::ostream* os) { *os << b.level << ' ' << b.words << " {#" << b.id << '}'; }
void PrintTo(const Paragraph& b, std::ostream* os) { *os << b.words; }
void PrintTo(const Bullet& b, std::ostream* os) { *os << "- " << b.words; }
void PrintTo(const Step& b, std::ostream* os) { *os << b.number << ". " << b.words; }
void PrintTo(const Table& b, std::ostream* os) { *os << testing::PrintToString(b.rows) << " example " << b.example; }
void PrintTo(const Picture& b, std::ostream* os) { *os << b.file << ' ' << b.name << ' ' << b.caption; }

namespace {

const std::filesystem::path kFixtures = TESK_PDF_FIXTURES;
const std::filesystem::path kScheduleFile = std::filesystem::path(TESK_TEST_RESOURCE_DIR) / "mdtables2010decrypted.txt";
const DocumentSources kSources{"t.txt", kScheduleFile, kFixtures};

struct ParseCase {
  const char* what;
  const char* source;
  std::vector<Block> blocks;
};

// The expected blocks follow the markup as DocumentParser.h describes it.
const ParseCase kParseCases[] = {
    {"headings, their ids given or made of the words",
     "# A Title & more\n## First part {#first}\n### A step, without an id!\n",
     {Heading{1, "A Title & more", "a-title-more"}, Heading{2, "First part", "first"},
      Heading{3, "A step, without an id!", "a-step-without-an-id"}}},
    {"lines join into their paragraph until a blank line; Windows line ends too",
     "One\r\n  two  \n\n\nThree\n",
     {Paragraph{"One two"}, Paragraph{"Three"}}},
    {"bullets and steps are a block each, a step's number as written; a year opens no step",
     "- a bullet \n- another\n3. Step three.\n10. Step ten.\n2020 rules apply.\n",
     {Bullet{"a bullet"}, Bullet{"another"}, Step{"3", "Step three."}, Step{"10", "Step ten."},
      Paragraph{"2020 rules apply."}}},
    {"a table ends at a line that is no row; its separator row is skipped",
     "Before.\n| Line | Amount |\n|---|:--:|\n| 1 | 3,500 |\nAfter.\n",
     {Paragraph{"Before."}, Table{{{"Line", "Amount"}, {"1", "3,500"}}, ""}, Paragraph{"After."}}},
    {"an example names the next table, however far, and no other",
     "@example sample\nWords.\n\n| a | 1 |\n\n| b | 2 |\n",
     {Paragraph{"Words."}, Table{{{"a", "1"}}, "sample"}, Table{{{"b", "2"}}, ""}}},
    {"a picture from the pictures folder, with or without a caption",
     "@image picture-40x20.png  The caption \n@image picture-40x20.png\n",
     {Picture{kFixtures / "picture-40x20.png", "picture-40x20.png", "The caption"},
      Picture{kFixtures / "picture-40x20.png", "picture-40x20.png", ""}}},
};

TEST(DocumentParser, ReadsEachKindOfLineIntoItsBlock) {
  for (const ParseCase& c : kParseCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(parseDocument(c.source, kSources), c.blocks);
  }
}

TEST(DocumentParser, BringsInTheFieldHelpAndTheSchedule) {
  const std::vector<Block> blocks = parseDocument("@fieldhelp income\n@schedule\n", kSources);
  ASSERT_EQ(blocks.size(), 2u);

  const form::FieldHelp* help = form::fieldHelp("tf_mother_monthly_income");
  ASSERT_NE(help, nullptr);
  const auto& lines = std::get<FieldHelpList>(blocks[0]).lines;
  EXPECT_NE(std::find(lines.begin(), lines.end(), FieldHelpLine{std::string(help->label), std::string(help->tip)}),
            lines.end());

  // The statute's first row (Guidelines2020.h), then the table file's rows as it writes them.
  const Rows& rows = std::get<Schedule>(blocks[1]).rows;
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"0 to 1200", "50", "55", "57", "58", "59", "60"}));
  std::ifstream file(kScheduleFile);
  std::string first;
  std::getline(file, first);
  std::string cells;
  for (const std::string& cell : rows[1]) cells += (cells.empty() ? "" : ",") + cell;
  EXPECT_EQ(cells, first);
}

// A writer's fault stops the reading at its block, so the first fault in the
// source is the one reported: each block is handed on before the next line.
TEST(DocumentParser, HandsOnEachBlockBeforeReadingOn) {
  std::istringstream source("## Part\nWords.\n\n@bogus\nMore words.\n");
  std::vector<Block> seen;
  try {
    parseDocument(source, kSources, [&](Block block) { seen.push_back(std::move(block)); });
    ADD_FAILURE() << "an unknown directive was read";
  } catch (const DocumentError& error) {
    EXPECT_STREQ(error.what(), "t.txt:4: unknown directive \"@bogus\"");
  }
  EXPECT_EQ(seen, (std::vector<Block>{Heading{2, "Part", "part"}, Paragraph{"Words."}}));
}

}  // namespace
}  // namespace document
