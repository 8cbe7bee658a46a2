#include "worksheet/Worksheet.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "worksheet/Format.h"
#include "worksheet/ReadingRules.h"

namespace worksheet {
namespace {

using F = Field;

float readFloat(const CaseRecord& r, Field f) { return floatValue(r[f]); }
// A money field: floatValue held to the largest amount the worksheet computes,
// so that no sum or product of the lines below overflows to infinity.
float readAmount(const CaseRecord& r, Field f) { return amountValue(r[f]); }
// An overnight count read with floatValue, held to the range intValue reads.
float readNights(const CaseRecord& r, Field f) {
  constexpr auto kMost = static_cast<float>(std::numeric_limits<std::int32_t>::max());
  return std::clamp(floatValue(r[f]), -kMost, kMost);
}

// The ten expense amounts of the printed worksheets, cents included.
struct Expenses {
  float mw, fw, mh, fh, me, fe, mc, fc, ma, fa;
};

// The five kinds' totals, the mother's amount plus the father's: line 11 of
// the shared worksheet and line 4 of the sole one print the same sums.
struct ExpenseTotals {
  float childCare, healthInsurance, extraordinary, cashMedical, additional;
};
ExpenseTotals expenseTotals(const Expenses& e) {
  return {e.mw + e.fw, e.mh + e.fh, e.me + e.fe, e.mc + e.fc, e.ma + e.fa};
}
Expenses readExpenses(const CaseRecord& r) {
  return {readAmount(r, F::tf_mother_wrk_rltd_expense),
          readAmount(r, F::tf_father_wrk_rltd_expense),
          readAmount(r, F::tf_mother_health_insurance_payment),
          readAmount(r, F::tf_father_health_insurance_payment),
          readAmount(r, F::tf_mother_extraordinary_medical_expense),
          readAmount(r, F::tf_father_extraordinary_medical_expense),
          readAmount(r, F::tf_cash_medical_support),
          readAmount(r, F::tf_father_cash_medical_support),
          readAmount(r, F::tf_mother_additional_expense),
          readAmount(r, F::tf_father_additional_expense)};
}

// The year the overnights are shares of, as the float the time shares divide by.
constexpr float kYear = kNightsPerYear;

// lrintf's whole number, used as a float (ties to even), with its zero
// unsigned as lrintf's is. Rounded in float, so that a value beyond the range
// of long stays itself instead of wrapping.
float lrint32(float x) {
  const float whole = std::rintf(x);
  return whole == 0.0f ? 0.0f : whole;
}

// A negated amount whose zero stays a plain zero, so the printed line shows "0", not "-0".
float negated(float x) { return x == 0.0f ? 0.0f : -x; }

bool isTrimmedSpace(std::string_view s, std::size_t i, std::size_t& length) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
    length = 1;
    return true;
  }
  // The Unicode white space and line breaks a name field can carry (NBSP, U+2000..U+200A, ...).
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  if (c == 0xC2 && i + 1 < s.size() && (at(i + 1) == 0x85 || at(i + 1) == 0xA0)) {
    length = 2;
    return true;
  }
  if (c == 0xE1 && i + 2 < s.size() && at(i + 1) == 0x9A && at(i + 2) == 0x80) {
    length = 3;
    return true;
  }
  if (c == 0xE2 && i + 2 < s.size() && at(i + 1) == 0x80 &&
      ((at(i + 2) >= 0x80 && at(i + 2) <= 0x8A) || at(i + 2) == 0xA8 || at(i + 2) == 0xA9 || at(i + 2) == 0xAF)) {
    length = 3;
    return true;
  }
  if (c == 0xE2 && i + 2 < s.size() && at(i + 1) == 0x81 && at(i + 2) == 0x9F) {
    length = 3;
    return true;
  }
  if (c == 0xE3 && i + 2 < s.size() && at(i + 1) == 0x80 && at(i + 2) == 0x80) {
    length = 3;
    return true;
  }
  return false;
}

bool isBlank(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t length = 0;
    if (!isTrimmedSpace(s, i, length)) return false;
    i += length;
  }
  return true;
}

std::int64_t complementOf365(std::int64_t nights) {
  std::int64_t result = 0;
  if (__builtin_sub_overflow(std::int64_t{kNightsPerYear}, nights, &result))
    return nights < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
  return result;
}

void mirrorAlimonyAwarded(CaseRecord& r, Field edited, Field other) {
  const float amount = readAmount(r, edited);
  r[other] = amount == 0.0f ? "0" : format0f(-amount);
}

// Sole custody on the form: F as the paying parent's share of B and of the
// expenses, each term (percentage / +-100) x amount in the worksheet's order.
void soleRecommendation(CaseRecord& r, float B, bool motherCustodial) {
  const float Pm = floatValue(r.strLblAdualMotherPercentage);
  const float Pf = floatValue(r.strLblAdualFatherPercentage);
  // Whole dollars only; an amount enters when it is above zero.
  auto amount = [&](Field f, float& out) {
    const std::int64_t v = wholeAmountValue(r[f]);
    if (v <= 0) return false;
    out = static_cast<float>(v);
    return true;
  };
  struct Term {
    Field field;
    float percentage;
    float divisor;
  };
  // Mother custodial: the father pays his share of everything the mother pays and of
  // both cash medical amounts, less the mother's share of what he pays directly.
  const std::array<Term, 10> fatherPays = {{
      {F::tf_mother_wrk_rltd_expense, Pf, 100.0f},
      {F::tf_mother_health_insurance_payment, Pf, 100.0f},
      {F::tf_mother_extraordinary_medical_expense, Pf, 100.0f},
      {F::tf_cash_medical_support, Pf, 100.0f},
      {F::tf_mother_additional_expense, Pf, 100.0f},
      {F::tf_father_wrk_rltd_expense, Pm, -100.0f},
      {F::tf_father_health_insurance_payment, Pm, -100.0f},
      {F::tf_father_extraordinary_medical_expense, Pm, -100.0f},
      {F::tf_father_cash_medical_support, Pf, 100.0f},
      {F::tf_father_additional_expense, Pm, -100.0f},
  }};
  // Father custodial: the same with the parents' places exchanged.
  const std::array<Term, 10> motherPays = {{
      {F::tf_mother_wrk_rltd_expense, Pf, -100.0f},
      {F::tf_mother_health_insurance_payment, Pf, -100.0f},
      {F::tf_mother_extraordinary_medical_expense, Pf, -100.0f},
      {F::tf_cash_medical_support, Pm, 100.0f},
      {F::tf_mother_additional_expense, Pf, -100.0f},
      {F::tf_father_wrk_rltd_expense, Pm, 100.0f},
      {F::tf_father_health_insurance_payment, Pm, 100.0f},
      {F::tf_father_extraordinary_medical_expense, Pm, 100.0f},
      {F::tf_father_cash_medical_support, Pm, 100.0f},
      {F::tf_father_additional_expense, Pm, 100.0f},
  }};
  float Fv = (B * (motherCustodial ? Pf : Pm)) / 100.0f;
  for (const Term& t : motherCustodial ? fatherPays : motherPays) {
    float a;
    if (amount(t.field, a)) Fv = Fv + (t.percentage / t.divisor) * a;
  }

  // A negative result is owed by the custodial parent and shown, with its sign, on that side.
  if (motherCustodial) {
    const float rounded = lrint32(Fv);
    r[F::tf_mother_recomend_child_support] = Fv < 0.0f ? format0f(rounded) : "0";
    r[F::tf_father_recomend_child_support] = Fv < 0.0f ? "0" : format0f(rounded);
  } else {
    // Half away from zero here, unlike the mother-custodial side.
    const float rounded = std::roundf(Fv);
    r[F::tf_mother_recomend_child_support] = Fv < 0.0f ? "0" : format0f(rounded);
    r[F::tf_father_recomend_child_support] = Fv < 0.0f ? format0f(rounded) : "0";
  }
}

// One kind of expense on the form: each parent's credit for what he or she
// pays beyond his or her share (not rounded).
struct Credits {
  float mother = 0.0f;
  float father = 0.0f;
};
Credits expenseCredits(float mPaid, float fPaid, float pm, float pf, bool fatherShareIsRemainder) {
  const float total = mPaid + fPaid;
  const float mShare = lrint32(pm * total);
  const float fShare = fatherShareIsRemainder ? lrint32(total - mShare) : lrint32(total * pf);
  Credits c;
  c.father = fPaid >= fShare ? fPaid - fShare : 0.0f;
  c.mother = mPaid >= mShare ? mPaid - mShare : 0.0f;
  return c;
}

// Lines 13 and 14 of the shared worksheet, and the same decision on the form:
// the net basic obligations (Nm, Nf) set against the expense balances (Lm, Lf).
struct Decision {
  float line13_m = 0, line13_f = 0, line14_m = 0, line14_f = 0;
};
Decision decide(float Nm, float Nf, float Lm, float Lf) {
  if (Nf > 0 && Lf > 0) return {0, Nf, 0, Nf + Lf};
  if (Nm > 0 && Lm > 0) return {Nm, 0, Nm + Lm, 0};
  if (Nf - Lm > 0) return {0, Nf, 0, Nf - Lm};
  if (Nm - Lf > 0) return {Nm, 0, Nm - Lf, 0};
  if (Nf - Lm < 0) return {0, Nf, Lm - Nf, 0};
  if (Nm - Lf < 0) return {Nm, 0, 0, Lf - Nm};
  return {};
}

}  // namespace

int findNumberOfChild(const CaseRecord& record) {
  int count = 0;
  for (Field f : kChildNameFields) {
    if (!isBlank(record[f])) ++count;
  }
  return count;
}

void calculateTheActualAdjustedPercentage(CaseRecord& r) {
  r[F::lblPercentgAdjustedActIncomMother] = "0";
  r[F::lblPercentgAdjustedActIncomFather] = "0";
  const float m = readFloat(r, F::tf_mother_adjusted_actual_income);
  const float f = readFloat(r, F::tf_father_adjusted_actual_income);
  const float s = m + f;
  // A share is capped at the whole; a parent without positive income keeps the bare "0".
  if (m > 0.0f && s > 0.0f) r[F::lblPercentgAdjustedActIncomMother] = formatPercent1(std::min(1.0f, m / s) * 100.0f);
  if (f > 0.0f && s > 0.0f) r[F::lblPercentgAdjustedActIncomFather] = formatPercent1(std::min(1.0f, f / s) * 100.0f);
  r[F::adjustedCombinedIncome] = format0f(s);
}

void recomputeDerivedFields(CaseRecord& r, std::optional<Field> currentField) {
  if (currentField == F::tf_mother_alimony_awarded)
    mirrorAlimonyAwarded(r, F::tf_mother_alimony_awarded, F::tf_father_alimony_awarded);
  else if (currentField == F::tf_father_alimony_awarded)
    mirrorAlimonyAwarded(r, F::tf_father_alimony_awarded, F::tf_mother_alimony_awarded);

  // Line 2: ((income - child support paid) - alimony paid) + alimony awarded.
  const float mIncome = readAmount(r, F::tf_mother_monthly_income);
  r[F::tf_mother_adjusted_actual_income] = format0f(
      ((mIncome - readAmount(r, F::tf_mother_childsupport_payment)) - readAmount(r, F::tf_mother_alimony_paid)) +
      readAmount(r, F::tf_mother_alimony_awarded));
  const float fIncome = readAmount(r, F::tf_father_monthly_income);
  r[F::tf_father_adjusted_actual_income] = format0f(
      ((fIncome - readAmount(r, F::tf_father_childsupport_payment)) - readAmount(r, F::tf_father_alimony_paid)) +
      readAmount(r, F::tf_father_alimony_awarded));

  // Under shared custody the two overnight counts keep summing to 365; no clamping.
  if (isSharedCustody(r.selectedIndexCustodyType)) {
    if (currentField == F::tf_mother_no_overnights)
      r[F::tf_father_no_overnights] = formatLong(complementOf365(integerValue(r[F::tf_mother_no_overnights])));
    else if (currentField == F::tf_father_no_overnights)
      r[F::tf_mother_no_overnights] = formatLong(complementOf365(integerValue(r[F::tf_father_no_overnights])));
  }

  r[F::combinedIncome] = format0f(mIncome + fIncome);
  calculateTheActualAdjustedPercentage(r);
}

float calculateBasicObligationIncome(const CaseRecord& r, const Schedule& schedule, AlertSink& alerts) {
  float t = readFloat(r, F::adjustedCombinedIncome);
  t = std::max(1250.0f, t);
  // Round up to a multiple of 50; the addition is made to t itself.
  const double remainder = std::fmod(std::trunc(static_cast<double>(t)), 50.0);
  if (remainder != 0.0) t = t + static_cast<float>(50.0 - remainder);

  const int children = findNumberOfChild(r);
  if (children == 0) {
    alerts.showAlert(std::string(kWarningTitle), kNoChildrenMessage, std::string(kOkButton));
    return 0.0f;
  }
  if (t > static_cast<float>(Schedule::kTopIncome))
    return static_cast<float>(static_cast<double>(t) * schedule.fractionAboveTable(children));
  return schedule.lookup(t, children);
}

void getCharedRecomdedValue(CaseRecord& r, float B) {
  const float T = lrint32(B * 1.5f);
  const std::int32_t nightsM = intValue(r[F::tf_mother_no_overnights]);
  const std::int32_t nightsF = intValue(r[F::tf_father_no_overnights]);
  const float pm = floatValue(r.strLblAdualMotherPercentage) / 100.0f;
  const float pf = floatValue(r.strLblAdualFatherPercentage) / 100.0f;
  const float om = static_cast<float>(nightsM) / kYear;
  const float of = static_cast<float>(nightsF) / kYear;

  const float Sm = std::rintf(T * pm);
  const float Sf = std::rintf(T * pf);
  // Each parent's share is charged for the time the children spend with the other parent.
  const float Xm = std::rintf(Sm * of);
  const float Xf = std::rintf(Sf * om);
  const float NetF = Xm < Xf ? Xf - Xm : 0.0f;
  const float NetM = Xf < Xm ? Xm - Xf : 0.0f;

  const Credits W = expenseCredits(readAmount(r, F::tf_mother_wrk_rltd_expense),
                                   readAmount(r, F::tf_father_wrk_rltd_expense), pm, pf, false);
  const Credits H = expenseCredits(readAmount(r, F::tf_mother_health_insurance_payment),
                                   readAmount(r, F::tf_father_health_insurance_payment), pm, pf, false);
  const Credits E = expenseCredits(readAmount(r, F::tf_mother_extraordinary_medical_expense),
                                   readAmount(r, F::tf_father_extraordinary_medical_expense), pm, pf, true);
  const Credits A = expenseCredits(readAmount(r, F::tf_mother_additional_expense),
                                   readAmount(r, F::tf_father_additional_expense), pm, pf, false);

  // Cash medical support is a charge on the parent with fewer overnights (the mother when equal).
  const float CM = readAmount(r, F::tf_cash_medical_support) + readAmount(r, F::tf_father_cash_medical_support);
  float cashM = 0.0f;
  float cashF = 0.0f;
  if (om > of)
    cashF = negated(lrint32(CM * pf));
  else
    cashM = negated(lrint32(CM * pm));

  const float TotF = W.father + H.father + E.father + cashF + A.father;
  const float TotM = W.mother + H.mother + E.mother + cashM + A.mother;
  const float Dm = TotF <= TotM ? TotM - TotF : 0.0f;  // the father owes it
  const float Df = TotM < TotF ? TotF - TotM : 0.0f;   // the mother owes it

  const Decision d = decide(NetM, NetF, Df, Dm);
  r[F::tf_mother_recomend_child_support] = format0f(d.line14_m);
  r[F::tf_father_recomend_child_support] = format0f(d.line14_f);
}

void calculateForRecommendedChildSupport(CaseRecord& r, const Schedule& schedule, AlertSink& alerts) {
  r.strLblAdualMotherPercentage = r[F::lblPercentgAdjustedActIncomMother];
  r.strLblAdualFatherPercentage = r[F::lblPercentgAdjustedActIncomFather];
  const float B = calculateBasicObligationIncome(r, schedule, alerts);
  const int custody = r.selectedIndexCustodyType;
  if (isSharedCustody(custody))
    getCharedRecomdedValue(r, B);
  else if (isMotherCustodial(custody))
    soleRecommendation(r, B, true);
  else if (isFatherCustodial(custody))
    soleRecommendation(r, B, false);
}

void refreshUI(CaseRecord& r, std::optional<Field> currentField, const Schedule& schedule, AlertSink& alerts) {
  recomputeDerivedFields(r, currentField);
  calculateForRecommendedChildSupport(r, schedule, alerts);
}

Shares worksheetShares(const CaseRecord& r) {
  const float am = readFloat(r, F::tf_mother_adjusted_actual_income);
  const float af = readFloat(r, F::tf_father_adjusted_actual_income);
  const float s = am + af;
  Shares shares;
  if (am > 0.0f && s > 0.0f) shares.sm = std::min(1.0f, std::roundf(am * 1000.0f / s) / 1000.0f);
  if (af > 0.0f && s > 0.0f) shares.sf = std::min(1.0f, std::roundf(af * 1000.0f / s) / 1000.0f);
  return shares;
}

SharedLines computeSharedLines(const CaseRecord& r, float B) {
  SharedLines L;
  const Shares shares = worksheetShares(r);
  const float sm = shares.sm;
  const float sf = shares.sf;
  L.line3_m = sm;
  L.line3_f = sf;
  L.line4_c = B;
  const float T = lrint32(1.5f * B);
  L.line5_c = T;
  const float om = readNights(r, F::tf_mother_no_overnights) / kYear;
  const float of = readNights(r, F::tf_father_no_overnights) / kYear;
  L.line7_m = om;
  L.line7_f = of;

  L.line8_m = lrint32(sm * T);
  L.line8_f = lrint32(T * sf);
  L.line9_m = lrint32(L.line8_m * of);
  L.line9_f = lrint32(L.line8_f * om);
  L.line10_m = L.line9_f < L.line9_m ? L.line9_m - L.line9_f : 0.0f;
  L.line10_f = L.line9_m < L.line9_f ? L.line9_f - L.line9_m : 0.0f;

  const Expenses expenses = readExpenses(r);
  const auto [mw, fw, mh, fh, me, fe, mc, fc, ma, fa] = expenses;
  const ExpenseTotals totals = expenseTotals(expenses);
  L.line11_ca = totals.childCare;
  L.line11_cb = totals.healthInsurance;
  L.line11_cc = totals.extraordinary;
  L.line11_cd = totals.cashMedical;
  L.line11_ce = totals.additional;

  // Each kind: the shares of its total, then each parent's payment beyond his or her share.
  auto shareAndCredit = [&](float total, float paidM, float paidF, float& shareM, float& shareF, float& creditM,
                            float& creditF) {
    shareM = lrint32(sm * total);
    shareF = lrint32(sf * total);
    creditM = paidM >= shareM ? lrint32(paidM - shareM) : 0.0f;
    creditF = paidF >= shareF ? lrint32(paidF - shareF) : 0.0f;
  };
  shareAndCredit(L.line11_ca, mw, fw, L.lineA_m, L.lineA_f, L.lineB_m, L.lineB_f);
  shareAndCredit(L.line11_cb, mh, fh, L.lineC_m, L.lineC_f, L.lineD_m, L.lineD_f);
  shareAndCredit(L.line11_cc, me, fe, L.lineE_m, L.lineE_f, L.lineF_m, L.lineF_f);
  shareAndCredit(L.line11_ce, ma, fa, L.lineI_m, L.lineI_f, L.lineJ_m, L.lineJ_f);
  // Cash medical support: the parent with fewer overnights (the mother when equal) carries the charge.
  L.lineG_m = lrint32(sm * L.line11_cd);
  L.lineG_f = lrint32(sf * L.line11_cd);
  L.lineH_m = of < om ? 0.0f : negated(L.lineG_m);
  L.lineH_f = om > of ? negated(L.lineG_f) : 0.0f;

  L.lineK_m = L.lineB_m + L.lineD_m + L.lineF_m + L.lineH_m + L.lineJ_m;
  L.lineK_f = L.lineB_f + L.lineD_f + L.lineF_f + L.lineH_f + L.lineJ_f;
  L.lineL_m = L.lineK_m < L.lineK_f ? L.lineK_f - L.lineK_m : 0.0f;
  L.lineL_f = L.lineK_f <= L.lineK_m ? L.lineK_m - L.lineK_f : 0.0f;
  L.line12_m = L.lineL_m;
  L.line12_f = L.lineL_f;

  const Decision d = decide(L.line10_m, L.line10_f, L.lineL_m, L.lineL_f);
  L.line13_m = d.line13_m;
  L.line13_f = d.line13_f;
  L.line14_m = d.line14_m;
  L.line14_f = d.line14_f;
  return L;
}

SoleLines computeSoleLines(const CaseRecord& r, float B, Custodian custodian) {
  SoleLines L;
  const Shares shares = worksheetShares(r);
  const Expenses expenses = readExpenses(r);
  const auto [mw, fw, mh, fh, me, fe, mc, fc, ma, fa] = expenses;

  const ExpenseTotals totals = expenseTotals(expenses);
  L.line4_ca = totals.childCare;
  L.line4_cb = totals.healthInsurance;
  L.line4_cc = totals.extraordinary;
  L.line4_cd = totals.cashMedical;
  L.line4_ce = totals.additional;

  const float TM = (mc + ((mw + mh) + me)) + ma;
  const float TF = (fc + ((fw + fh) + fe)) + fa;
  L.line5_c = (B + TM) + TF;
  L.line6_m = lrint32(shares.sm * L.line5_c);
  L.line6_f = lrint32(shares.sf * L.line5_c);

  L.M7 = ((mw + mh) + me) + ma;
  L.F7 = ((fw + fh) + fe) + fa;
  L.line7a_m = negated(L.M7);
  L.line7a_f = negated(L.F7);

  if (custodian == Custodian::Mother) {
    L.line7_m = 0.0f;
    L.line7_f = L.line6_f;
    if (L.line6_f > L.F7)
      L.line8_f = L.line6_f - L.F7;
    else
      L.line8_m = L.F7 - L.line6_f;
  } else {
    L.line7_m = L.line6_m;
    L.line7_f = 0.0f;
    if (L.line6_m > L.M7)
      L.line8_m = L.line6_m - L.M7;
    else
      L.line8_f = L.M7 - L.line6_m;
  }
  return L;
}

}  // namespace worksheet
