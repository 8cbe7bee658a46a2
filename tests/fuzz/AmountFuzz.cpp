// Fuzz target for the reading of amounts: any text in any money field (and
// the overnights) of any custody type reads to an amount within the largest
// the worksheets compute, and no derived field or worksheet line comes out
// infinite, not a number or wrapped round. The first byte picks the field and
// the custody type; the rest is the text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "worksheet/Guidelines2020.h"
#include "worksheet/ReadingRules.h"
#include "worksheet/Worksheet.h"

namespace {

struct NoAlerts : worksheet::AlertSink {
  void showAlert(const std::string&, const std::string&, const std::string&) override {}
};

// A schedule like the shipped one at its top row, so that large incomes are extrapolated.
const worksheet::Schedule& schedule() {
  static const worksheet::Schedule s =
      worksheet::Schedule::fromText("1250,200,300,350,400,450,500\n30000,3000,4000,5000,5500,6000,6500\n");
  return s;
}

void check(bool ok) {
  if (!ok) std::abort();
}

void checkText(const std::string& text) {
  check(text.find("inf") == std::string::npos && text.find("nan") == std::string::npos &&
        text.find("922337203685477") == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  constexpr auto kLargest = static_cast<float>(worksheet::kLargestAmount);

  const float amount = worksheet::amountValue(text);
  check(std::isfinite(amount) && std::fabs(amount) <= kLargest);
  bool beyond = false;
  const std::int64_t whole = worksheet::wholeDollarsValue(text, &beyond);
  check(whole >= -worksheet::kLargestAmount && whole <= worksheet::kLargestAmount);
  check(beyond == worksheet::isBeyondLargestAmount(text));
  if (!beyond) check(amount == worksheet::floatValue(text));
  const std::int64_t wholeAmount = worksheet::wholeAmountValue(text);
  check(wholeAmount >= -worksheet::kLargestAmount && wholeAmount <= worksheet::kLargestAmount);

  // The text in one money field (or an overnight count) of a case with a child and incomes.
  const auto& fields = worksheet::allFields();
  const std::size_t first = static_cast<std::size_t>(worksheet::Field::tf_mother_monthly_income);
  const std::size_t last = static_cast<std::size_t>(worksheet::Field::tf_father_no_overnights);
  const worksheet::Field field = fields[first + data[0] % (last - first + 1)];
  worksheet::CaseRecord r;
  r.selectedIndexCustodyType = (data[0] / 32) % 6;
  r[worksheet::Field::txtFldChild1] = "Ann";
  r[worksheet::Field::tf_mother_monthly_income] = "6000";
  r[worksheet::Field::tf_father_monthly_income] = "4000";
  r[worksheet::Field::tf_mother_no_overnights] = "237";
  r[worksheet::Field::tf_father_no_overnights] = "128";
  r[field] = text;
  NoAlerts alerts;
  worksheet::refreshUI(r, field, schedule(), alerts);
  // The overnight counts are whole numbers read as typed (saturating), and
  // under shared custody one is 365 less the other, unclamped: not amounts.
  for (worksheet::Field f : fields)
    if (f != field && f != worksheet::Field::tf_mother_no_overnights && f != worksheet::Field::tf_father_no_overnights)
      checkText(r[f]);
  const float B = worksheet::calculateBasicObligationIncome(r, schedule(), alerts);
  const worksheet::SharedLines shared = worksheet::computeSharedLines(r, B);
  const auto* lines = reinterpret_cast<const float*>(&shared);
  for (std::size_t i = 0; i < sizeof shared / sizeof(float); ++i) check(std::isfinite(lines[i]));
  for (auto custodian : {worksheet::Custodian::Mother, worksheet::Custodian::Father}) {
    const worksheet::SoleLines sole = worksheet::computeSoleLines(r, B, custodian);
    check(std::isfinite(sole.line5_c) && std::isfinite(sole.line6_m) && std::isfinite(sole.line6_f) &&
          std::isfinite(sole.line8_m.value_or(0)) && std::isfinite(sole.line8_f.value_or(0)));
  }
  const auto result = worksheet::guidelines2020::compute(r, schedule());
  checkText(result.motherRecommendation);
  checkText(result.fatherRecommendation);
  return 0;
}
