// The worksheet PDFs of one sole and one shared case, byte for byte against
// the files in golden/ (only the creation date is set aside). A change to the
// layout records, the value map, the text fitting or the writer's libharu
// calls shows up here even when every value is still in the right place.
//
// After an intended change, write them anew and look at them before committing:
//   TESK_UPDATE_GOLDEN=1 build/tests/pdf/tesk_pdf_tests --gtest_filter='GoldenPdf.*'
// (golden/README.md says what to check).
//
// Below them, the caption of the same worksheets with a long defendant and a
// name beyond WinAnsi, checked by where poppler finds the words and by the
// text it extracts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>

#include "pdf/PDF.h"
#include "worksheet/Schedule.h"
#include "PdfSupport.h"
#include "worksheet/Worksheet.h"
#include "pdf/WorksheetValueMap.h"

namespace {

using worksheet::CaseRecord;
using worksheet::Field;

class NoAlerts : public worksheet::AlertSink {
 public:
  void showAlert(const std::string&, const std::string& message, const std::string&) override {
    ADD_FAILURE() << "unexpected alert: " << message;
  }
};

const worksheet::Schedule& mdSchedule() {
  static const worksheet::Schedule schedule =
      worksheet::Schedule::fromFile(std::string(TESK_TEST_RESOURCE_DIR) + "/mdtables2010decrypted.txt");
  return schedule;
}

// Every kind of value on the sheet: names, two children, incomes with cents,
// alimony, each expense line, a preparer and a date (no "today" anywhere).
CaseRecord goldenCase(int custody) {
  CaseRecord r;
  r.selectedIndexCustodyType = custody;
  r.strSharedType = worksheet::custodyTitles()[static_cast<std::size_t>(custody)];
  r.county = "Anne Arundel County, Maryland";
  r.circuitCourt = true;
  r[Field::tf_case_number] = "C-02-FM-25-001234";
  r[Field::tf_plaintiff_name] = "Jane Q. Sample";
  // Long enough to go over two lines in its box on both pages.
  r[Field::tf_defendant_name] = "Maximilian Alexander Bartholomew Featherstonehaugh-Worthington, Jr.";
  r[Field::txtFldChild1] = "Ann Sample";
  r[Field::tf_bdate1] = "01/02/2015";
  r[Field::txtFldChild2] = "Bo Sample";
  r[Field::tf_bdate2] = "12/31/2018";
  r[Field::tf_mother_monthly_income] = "6250.50";
  r[Field::tf_father_monthly_income] = "8125";
  r[Field::tf_mother_alimony_awarded] = "500";
  r[Field::tf_father_alimony_paid] = "500";
  r[Field::tf_mother_wrk_rltd_expense] = "450";
  r[Field::tf_father_health_insurance_payment] = "220.75";
  r[Field::tf_mother_extraordinary_medical_expense] = "35";
  r[Field::tf_cash_medical_support] = "94";
  r[Field::tf_father_additional_expense] = "60";
  if (worksheet::isSharedCustody(custody)) {
    r[Field::tf_mother_no_overnights] = "200";
    r[Field::tf_father_no_overnights] = "165";
  }
  r[Field::tf_preparer] = "Alex Preparer, Esq.";
  r[Field::tf_date] = "03/15/2025";
  return r;
}

std::string repeatableWorksheet(const CaseRecord& golden) {
  CaseRecord record = golden;
  NoAlerts alerts;
  worksheet::refreshUI(record, std::nullopt, mdSchedule(), alerts);
  const std::unique_ptr<PDF> writer = pdf::makeWorksheetPdf(record, mdSchedule(), alerts, "");
  writer->setOptions({.repeatable = true});
  return writer->saveToMemory();
}

// The file with its creation date's value blanked; nothing else is touched.
std::string withoutCreationDate(const std::string& pdf) {
  static const std::regex date(R"(/CreationDate \(D:[^)]*\))");
  return std::regex_replace(pdf, date, "/CreationDate ()", std::regex_constants::format_first_only);
}

struct Golden {
  const char* file;
  int custody;
};

class GoldenPdf : public testing::TestWithParam<Golden> {};

TEST_P(GoldenPdf, MatchesTheStoredFileByteForByte) {
  const Golden& golden = GetParam();
  const std::filesystem::path path = std::filesystem::path(TESK_GOLDEN_DIR) / golden.file;
  const std::string made = repeatableWorksheet(goldenCase(golden.custody));
  ASSERT_FALSE(made.empty());
  if (const char* update = std::getenv("TESK_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << made;
    GTEST_SKIP() << "wrote " << path;
  }
  ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing; see the comment at the top of this file";
  const std::string stored = testsupport::readFile(path.string());
  // A mismatch prints no megabyte of PDF: the first differing offset says where to look.
  const std::string a = withoutCreationDate(made), b = withoutCreationDate(stored);
  const auto differ = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  EXPECT_TRUE(differ.first == a.end() && differ.second == b.end())
      << golden.file << " differs from offset " << (differ.first - a.begin()) << " (made " << a.size()
      << " bytes, stored " << b.size() << ")";
}

// The stored files are sound PDFs as an independent reader sees them.
TEST_P(GoldenPdf, StoredFilePassesQpdfCheck) {
  if (std::system("qpdf --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "qpdf is not installed";
  const std::filesystem::path path = std::filesystem::path(TESK_GOLDEN_DIR) / GetParam().file;
  ASSERT_TRUE(std::filesystem::exists(path));
  const std::string report = testsupport::runCommand("qpdf --check '" + path.string() + "' 2>&1");
  EXPECT_NE(report.find("No syntax or stream encoding errors found"), std::string::npos) << report;
}

// Every page of a classic worksheet says what it is, in the line right under
// its title, and carries the restricted-information notice above the court line.
TEST_P(GoldenPdf, EveryClassicPageNamesItselfAndCarriesTheNotice) {
  const auto content = testsupport::readPdf(repeatableWorksheet(goldenCase(GetParam().custody)));
  ASSERT_TRUE(content.valid);
  ASSERT_EQ(content.pages, GetParam().custody == worksheet::kCustodyShared ? 2 : 1);
  for (int page = 0; page < content.pages; ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    const testsupport::Word* notice = content.find(page, "NOTICE:");
    const testsupport::Word* court = content.find(page, "Anne");
    const testsupport::Word* title = content.find(page, "WORKSHEET");
    const testsupport::Word* classic = content.find(page, "Classic");
    ASSERT_TRUE(notice && court && title && classic);
    EXPECT_LT(notice->bottom, court->top) << "the notice comes first";
    EXPECT_NE(content.texts[static_cast<std::size_t>(page)].find("restricted information"), std::string::npos);
    EXPECT_NE(content.texts[static_cast<std::size_t>(page)].find("(Md. Rule 20-201.1)"), std::string::npos);
    // Under the title (and its subtitle on the first page).
    EXPECT_GT(classic->top, title->bottom);
    EXPECT_LT(classic->top - title->bottom, 26);
    EXPECT_NE(content.texts[static_cast<std::size_t>(page)].find(
                  "Classic worksheet of earlier versions of this program: not the form for cases filed on or after "
                  "October 1, 2020."),
              std::string::npos)
        << content.texts[static_cast<std::size_t>(page)];
  }
}

INSTANTIATE_TEST_SUITE_P(Worksheets, GoldenPdf,
                         testing::Values(Golden{"sole-mother.pdf", worksheet::kCustodySoleMother},
                                         Golden{"shared.pdf", worksheet::kCustodyShared}),
                         [](const testing::TestParamInfo<Golden>& info) {
                           return info.param.custody == worksheet::kCustodyShared ? std::string("Shared")
                                                                                  : std::string("SoleMother");
                         });

// --- the caption, by position and as text

const std::string kPlaintiff = "Łukasz Nguyễn-Wiśniewski";
const std::string kDefendant = "Maximilian Alexander Bartholomew Featherstonehaugh-Worthington, Jr.";

testsupport::PdfContent captionWorksheet(int custody) {
  CaseRecord record = goldenCase(custody);
  record[Field::tf_plaintiff_name] = kPlaintiff;
  record[Field::tf_defendant_name] = kDefendant;
  return testsupport::readPdf(repeatableWorksheet(record));
}

// The words on `page` that spell `name` in reading order (blanks aside; a
// line may end after a hyphen), all in the column where it starts, or none.
std::vector<testsupport::Word> wordsOf(const testsupport::PdfContent& content, int page, const std::string& name) {
  std::string target = name;
  std::erase(target, ' ');
  std::vector<testsupport::Word> words = content.words[static_cast<std::size_t>(page)];
  std::stable_sort(words.begin(), words.end(), [](const auto& a, const auto& b) {
    return std::lround(a.top * 10) != std::lround(b.top * 10) ? a.top < b.top : a.left < b.left;
  });
  for (std::size_t start = 0; start < words.size(); ++start) {
    std::vector<testsupport::Word> found;
    std::size_t spelled = 0;
    for (std::size_t i = start; i < words.size(); ++i) {
      if (words[i].left < words[start].left - 0.5) continue;  // a label beside the column
      if (target.compare(spelled, words[i].text.size(), words[i].text) != 0) break;
      found.push_back(words[i]);
      spelled += words[i].text.size();
      if (spelled == target.size()) return found;
    }
  }
  return {};
}

struct CaptionPage {
  int custody;
  int page;
};

// On every page that has the caption the long defendant goes down over more
// lines inside its own room: all of it below the plaintiff with a clear gap,
// starting no higher than its label, ending above the worksheet's title and
// left of the case number, nothing cut.
TEST(WorksheetCaption, LongNamesWrapDownInsideTheirOwnParty) {
  const CaptionPage pages[] = {
      {worksheet::kCustodySoleMother, 0}, {worksheet::kCustodyShared, 0}, {worksheet::kCustodyShared, 1}};
  for (const CaptionPage& c : pages) {
    SCOPED_TRACE("custody " + std::to_string(c.custody) + ", page " + std::to_string(c.page + 1));
    const testsupport::PdfContent content = captionWorksheet(c.custody);
    ASSERT_TRUE(content.valid);
    const std::vector<testsupport::Word> plaintiff = wordsOf(content, c.page, kPlaintiff);
    const std::vector<testsupport::Word> defendant = wordsOf(content, c.page, kDefendant);
    // Each name is found whole: nothing of it is cut.
    ASSERT_FALSE(plaintiff.empty());
    ASSERT_FALSE(defendant.empty());
    const testsupport::Word* label = content.find(c.page, "Defendant");
    const testsupport::Word* caseNumber = content.find(c.page, "Case");
    const testsupport::Word* title = content.find(c.page, "WORKSHEET");
    ASSERT_TRUE(label && caseNumber && title);

    double plaintiffBottom = 0, defendantTop = 1e9, defendantBottom = 0;
    std::set<long> lines;
    for (const auto& word : plaintiff) plaintiffBottom = std::max(plaintiffBottom, word.bottom);
    for (const auto& word : defendant) {
      defendantTop = std::min(defendantTop, word.top);
      defendantBottom = std::max(defendantBottom, word.bottom);
      lines.insert(std::lround(word.top));
      EXPECT_LT(word.right, caseNumber->left) << word.text;
    }
    EXPECT_GT(defendantTop - plaintiffBottom, 4) << "the parties run together";
    EXPECT_EQ(lines.size(), 2u) << "the defendant should take two lines";
    EXPECT_GT(defendant.front().bottom, label->top) << "the name starts above its label";
    EXPECT_LT(defendantBottom, title->top);
  }
}

// A name beyond WinAnsi is set in the embedded face; its ToUnicode map lets
// every reader extract it as typed, without a complaint about the map.
TEST(WorksheetCaption, AUnicodeNameKeepsItsTextLayer) {
  for (int custody : {worksheet::kCustodySoleMother, worksheet::kCustodyShared}) {
    const testsupport::PdfContent content = captionWorksheet(custody);
    ASSERT_TRUE(content.valid);
    EXPECT_EQ(content.diagnostics, std::vector<std::string>{}) << custody;
    for (int page = 0; page < content.pages; ++page) {
      EXPECT_NE(content.texts[static_cast<std::size_t>(page)].find(kPlaintiff), std::string::npos)
          << custody << " page " << page + 1 << ":\n"
          << content.texts[static_cast<std::size_t>(page)];
    }
  }
  // pdftotext, as a user's search or copy would, with its warnings.
  CaseRecord record = goldenCase(worksheet::kCustodyShared);
  record[Field::tf_plaintiff_name] = kPlaintiff;
  const std::string path = testsupport::tempPath("unicode-caption.pdf");
  std::ofstream(path, std::ios::binary) << repeatableWorksheet(record);
  const std::string text = testsupport::runCommand("pdftotext '" + path + "' - 2>&1");
  EXPECT_NE(text.find(kPlaintiff), std::string::npos) << text;
  EXPECT_EQ(text.find("Warning"), std::string::npos) << text;
  EXPECT_EQ(text.find("Error"), std::string::npos) << text;
}

}  // namespace
