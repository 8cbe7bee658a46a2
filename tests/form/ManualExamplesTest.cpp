// The user manual's worked examples are the program's own numbers: each table
// that follows "@example NAME" in resources/documents/teskcal.txt is compared,
// line by line and column by column, with the engine's worksheet for the
// sample case docs/manual/cases/NAME.cml. A change to the rules or to the
// manual that makes them disagree fails here.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "casefile/CaseFile.h"
#include "worksheet/Guidelines2020.h"
#include "WorksheetSupport.h"

namespace form {
namespace {

namespace fs = std::filesystem;
namespace g = worksheet::guidelines2020;

const fs::path kSource = TESK_SOURCE_DIR;

struct ExampleRow {
  std::string line;
  std::optional<std::int64_t> mother, father, combined;
  int sourceLine = 0;
};

struct Example {
  std::string name;
  std::vector<ExampleRow> rows;
};

std::string trim(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// "3,500" is 3500, "43.8%" is 438 (tenths), "-12" is -12, "" is no value.
std::optional<std::int64_t> amount(const std::string& cell) {
  std::string digits;
  bool negative = false;
  for (char c : cell) {
    if (c == '-') negative = true;
    if (c >= '0' && c <= '9') digits += c;
  }
  if (digits.empty()) return std::nullopt;
  const std::int64_t value = std::stoll(digits);
  return negative ? -value : value;
}

std::vector<Example> manualExamples() {
  std::ifstream manual(kSource / "resources/documents/teskcal.txt");
  std::vector<Example> examples;
  bool inTable = false;
  int number = 0;
  for (std::string line; std::getline(manual, line);) {
    ++number;
    if (line.rfind("@example ", 0) == 0) {
      examples.push_back({trim(line.substr(9)), {}});
      inTable = true;
      continue;
    }
    if (!inTable) continue;
    if (line.rfind('|', 0) != 0) {
      inTable = examples.back().rows.empty();  // the table follows its marker
      continue;
    }
    std::vector<std::string> cells;
    std::istringstream parts(line.substr(1));
    for (std::string cell; std::getline(parts, cell, '|');) cells.push_back(trim(cell));
    // Heading ("Line") and separator rows name no line of the form.
    if (cells.size() < 5 || cells[0].empty() || cells[0] == "Line" || cells[0].find_first_of("0123456789") != 0)
      continue;
    examples.back().rows.push_back({cells[0], amount(cells[2]), amount(cells[3]), amount(cells[4]), number});
  }
  return examples;
}

// The sample case as Open reads it, and the engine's worksheet for it.
g::Result computeCase(const std::string& name) {
  const fs::path file = kSource / "docs/manual/cases" / (name + ".cml");
  const casefile::PropertyListFile read = casefile::readPropertyListFile(file);
  EXPECT_EQ(read.status, casefile::CaseFileStatus::Ok) << file;
  const casefile::PlistDict* dict = read.value ? read.value->dict() : nullptr;
  if (!dict) return {};
  auto text = [&](const std::string& key) {
    const auto it = dict->find(key);
    return it != dict->end() && it->second.string() ? *it->second.string() : std::string();
  };
  EXPECT_EQ(text("guidelines"), worksheet::rulesName(worksheet::Rules::Guidelines2025))
      << name << " is not a case under the current guidelines";
  worksheet::CaseRecord record;
  for (const casefile::CaseFileFieldKey& key : casefile::kCaseFileFieldKeys)
    record[key.field] = text(std::string(key.key));
  const auto& titles = worksheet::custodyTitles();
  for (std::size_t i = 0; i < titles.size(); ++i)
    if (titles[i] == text("custody_type")) record.selectedIndexCustodyType = static_cast<int>(i);
  return g::compute(record, worksheet::test::shipped(), text("other_children_mther"), text("other_children_fther"));
}

std::string shown(const std::optional<std::int64_t>& v) { return v ? std::to_string(*v) : "(empty)"; }

TEST(ManualExamples, EveryLineOfEveryExampleIsTheEnginesNumber) {
  const std::vector<Example> examples = manualExamples();
  std::set<g::Form> forms;
  for (const Example& example : examples) {
    SCOPED_TRACE("@example " + example.name);
    const g::Result result = computeCase(example.name);
    ASSERT_TRUE(result.computed);
    forms.insert(result.form);
    std::map<std::string, const ExampleRow*> rows;
    for (const ExampleRow& row : example.rows) {
      EXPECT_TRUE(rows.emplace(row.line, &row).second) << "line " << row.line << " is in the table twice";
      const g::Line* line = result.line(row.line);
      ASSERT_NE(line, nullptr) << "teskcal.txt:" << row.sourceLine << ": the worksheet has no line " << row.line;
      EXPECT_EQ(shown(row.mother), shown(line->values.mother))
          << "teskcal.txt:" << row.sourceLine << ": line " << row.line << ", mother";
      EXPECT_EQ(shown(row.father), shown(line->values.father))
          << "teskcal.txt:" << row.sourceLine << ": line " << row.line << ", father";
      EXPECT_EQ(shown(row.combined), shown(line->values.combined))
          << "teskcal.txt:" << row.sourceLine << ": line " << row.line << ", combined";
    }
    // Every line of the worksheet is shown; Worksheet C only when an expense was entered.
    const bool anyExpense = result.line("C.k") && (result.line("C.k")->values.mother.value_or(0) != 0 ||
                                                   result.line("C.k")->values.father.value_or(0) != 0);
    for (const g::Line& line : result.lines) {
      if (line.number.rfind("C.", 0) != 0 || anyExpense) {
        EXPECT_TRUE(rows.count(line.number)) << "the manual leaves out line " << line.number;
      }
    }
  }
  // One example per worksheet.
  EXPECT_EQ(forms, (std::set<g::Form>{g::Form::A, g::Form::B}));
}

}  // namespace
}  // namespace form
