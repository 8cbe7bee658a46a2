// The worksheet PDFs of one sole and one shared case, byte for byte against
// the files in golden/ (only the creation date is set aside). A change to the
// layout records, the value map, the text fitting or the writer's libharu
// calls shows up here even when every value is still in the right place.
//
// After an intended change, write them anew and look at them before committing:
//   TESK_UPDATE_GOLDEN=1 build/tests/pdf/tesk_pdf_tests --gtest_filter='GoldenPdf.*'
// (golden/README.md says what to check).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>

#include "PDF.h"
#include "Schedule.h"
#include "TestSupport.h"
#include "Worksheet.h"
#include "WorksheetValueMap.h"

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
  r[Field::tf_defendant_name] = "John R. Sample";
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

std::string repeatableWorksheet(int custody) {
  CaseRecord record = goldenCase(custody);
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
  const std::string made = repeatableWorksheet(golden.custody);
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

INSTANTIATE_TEST_SUITE_P(Worksheets, GoldenPdf,
                         testing::Values(Golden{"sole-mother.pdf", worksheet::kCustodySoleMother},
                                         Golden{"shared.pdf", worksheet::kCustodyShared}),
                         [](const testing::TestParamInfo<Golden>& info) {
                           return info.param.custody == worksheet::kCustodyShared ? std::string("Shared")
                                                                                  : std::string("SoleMother");
                         });

}  // namespace
