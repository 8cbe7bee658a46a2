// make_bench_cases N DIR: writes N case files DIR/case00000.cml ... for timing
// `teskcalc-cli compute` and `pdf` over a large docket. The cases vary custody,
// county, court, number of children and every money field, drawn from a fixed
// seed so two runs write the same files.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "casefile/CaseFile.h"
#include "worksheet/CaseRecord.h"

namespace {

using worksheet::Field;

// The whole part is uniform in [low, high]; cents are 10 to 99, so always two digits. For example,
// 1234 with a draw of 27 after the modulo gives "1234.37".
std::string money(std::mt19937& random, int low, int high, bool cents) {
  std::uniform_int_distribution<int> whole(low, high);
  std::string text = std::to_string(whole(random));
  if (cents) text += "." + std::to_string(10 + random() % 90);
  return text;
}

worksheet::CaseRecord generatedCase(int index) {
  // Each case seeds its own generator from its index alone, so case i gets the same contents on
  // every run and whatever N is.
  std::mt19937 random(static_cast<unsigned>(index) * 2654435761u + 17u);
  worksheet::CaseRecord r;
  // One of six custody indices, 0 to 5, which also picks the matching custody title.
  r.selectedIndexCustodyType = static_cast<int>(random() % 6);
  r.strSharedType = worksheet::custodyTitles()[static_cast<std::size_t>(r.selectedIndexCustodyType)];
  const auto& counties = worksheet::countyTitles();
  r.county = counties[random() % counties.size()];
  // Three draws in four give a circuit court case.
  r.circuitCourt = random() % 4 != 0;
  r[Field::tf_case_number] = "C-" + std::to_string(100000 + index);
  r[Field::tf_plaintiff_name] = "Plaintiff " + std::to_string(index);
  r[Field::tf_defendant_name] = "Defendant " + std::to_string(index);
  // One to four children fill the first name and birth date fields in order.
  const int children = 1 + static_cast<int>(random() % 4);
  for (int c = 0; c < children; ++c) {
    r[worksheet::kChildNameFields[static_cast<std::size_t>(c)]] = "Child " + std::to_string(c + 1);
    // Child c is born in month c+1, day 1c, year 201c. For c = 3 that is "04/13/2013".
    r[worksheet::kBirthDateFields[static_cast<std::size_t>(c)]] =
        "0" + std::to_string(1 + c) + "/1" + std::to_string(c) + "/20" + std::to_string(10 + c);
  }
  // The cents flag is drawn before money's own draws, because arguments are evaluated before the
  // call runs.
  r[Field::tf_mother_monthly_income] = money(random, 800, 16000, random() % 2 == 0);
  r[Field::tf_father_monthly_income] = money(random, 800, 16000, random() % 2 == 0);
  if (random() % 3 == 0) r[Field::tf_mother_alimony_awarded] = money(random, 100, 900, false);
  if (random() % 3 == 0) r[Field::tf_father_childsupport_payment] = money(random, 100, 700, false);
  if (random() % 2 == 0) r[Field::tf_mother_wrk_rltd_expense] = money(random, 50, 900, true);
  if (random() % 2 == 0) r[Field::tf_father_health_insurance_payment] = money(random, 40, 400, true);
  if (random() % 4 == 0) r[Field::tf_mother_extraordinary_medical_expense] = money(random, 10, 300, false);
  if (random() % 4 == 0) r[Field::tf_cash_medical_support] = money(random, 10, 200, false);
  if (random() % 4 == 0) r[Field::tf_father_additional_expense] = money(random, 10, 200, false);
  if (worksheet::isSharedCustody(r.selectedIndexCustodyType)) {
    // The mother gets 128 to 237 nights and the father the rest of 365. For example, 200 gives the
    // father 165.
    const int mother = 128 + static_cast<int>(random() % 110);
    r[Field::tf_mother_no_overnights] = std::to_string(mother);
    r[Field::tf_father_no_overnights] = std::to_string(365 - mother);
  }
  r[Field::tf_preparer] = "Bench Preparer";
  r[Field::tf_date] = "03/15/2025";
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_bench_cases N DIR\n");
    return 2;
  }
  // Text that is not a number gives 0. Zero or a negative count writes no files and still exits
  // with 0.
  const int count = std::atoi(argv[1]);
  const std::filesystem::path dir = argv[2];
  std::filesystem::create_directories(dir);
  for (int i = 0; i < count; ++i) {
    char name[32];
    // The index is zero-padded to five digits, so 42 gives "case00042.cml".
    std::snprintf(name, sizeof name, "case%05d.cml", i);
    // The stored basic obligation is informational; Open recomputes it.
    const casefile::FormData data = casefile::makeFormData(generatedCase(i), 0.0f, {});
    // The first failed write stops with exit code 1, and the files already written stay in the
    // directory.
    if (const io::Status written = casefile::writeCaseFile(dir / name, data); !written.ok()) {
      std::fprintf(stderr, "make_bench_cases: %s: %s\n", name, written.description().c_str());
      return 1;
    }
  }
  return 0;
}
