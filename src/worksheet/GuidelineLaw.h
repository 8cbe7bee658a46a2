#pragma once
// The numbers of Maryland's child support guidelines (Family Law §§ 12-201 to
// 12-204), written once. The engine, the hints, the overnights curve and its
// chart take a GuidelineLaw, Maryland's by default, so each can be shown to
// follow the law's numbers rather than a copy of them.

#include <array>
#include <cstdint>
#include <string>

namespace worksheet {

// The nights of a year, which the two parents' overnights share.
inline constexpr int kNightsPerYear = 365;

// A day the law changed, as the program names and shows it.
struct LawDate {
  int year = 0;
  int month = 1;  // 1 to 12
  int day = 1;
};

enum class DateStyle {
  Iso,         // "2025-10-01": how case files, settings and the command line name the rules
  Long,        // "October 1, 2025"
  Short,       // "Oct 1, 2025"
  DayFirst,    // "1 October 2020"
  MonthShort,  // "Jul 2022"
};
std::string formatDate(LawDate date, DateStyle style);
// The last day before `date`: the last day of the rules it replaced.
LawDate dayBefore(LawDate date);

// A multiplier the statute gives as a decimal, kept as a fraction so that the
// worksheet's whole-dollar arithmetic stays exact: 3/2 is the statute's 1.5.
struct Fraction {
  std::int64_t numerator = 1;
  std::int64_t denominator = 1;
};
// As the court's forms print it: 3/4 gives ".75", 3/2 gives "1.5".
std::string formatFraction(Fraction fraction);

// A band of the shared physical custody adjustment: a parent with from
// `firstNight` to `lastNight` overnights has line 9 (Worksheet B) raised by
// `factorPercent` %.
struct AdjustmentBand {
  int firstNight = 0;
  int lastNight = 0;
  int factorPercent = 0;
};

struct GuidelineLaw {
  // § 12-201: shared physical custody, each parent keeping the children
  // overnight for more than this share of the year...
  int sharedCustodyPercent = 0;
  // ...that is, at least this many overnights (Worksheet B; fewer, Worksheet A).
  int sharedCustodyOvernights = 0;
  // § 12-204(m)(2)(ii): the shared physical custody adjustment, by the
  // overnights of the parent it raises; none outside the bands.
  std::array<AdjustmentBand, 5> adjustmentBands{};
  // § 12-204(m): under shared physical custody the basic obligation is first
  // multiplied by this (Worksheet B line 5).
  Fraction sharedCustodyMultiplier;

  // § 12-204(e): the schedule of basic child support obligations, rows every
  // `scheduleRowStep` dollars of combined monthly income up to `scheduleTop`;
  // above it the court decides (§ 12-204(d)). An income between two rows
  // takes the next higher row (§ 12-204(c)).
  std::int64_t scheduleTop = 0;
  std::int64_t scheduleRowStep = 0;
  // The schedule's first row, combined incomes from 0 to `firstRowTop`, for
  // one to six or more children.
  std::int64_t firstRowTop = 0;
  std::array<std::int64_t, 6> firstRow{};

  // § 12-201(c)(1)(iii), (c)(2): the multifamily adjustment (line 1d), this
  // share of the basic obligation for the other children in a parent's home.
  Fraction multifamilyShare;

  // § 12-202(a)(2)(iii)3, with the self-support reserve of § 12-201(n): the
  // court may find the guidelines unjust where the order leaves the obligor
  // below `selfSupportPercent` % of the federal poverty guideline of
  // `povertyYear` for one person (`povertyAnnual` dollars a year), a month in cents.
  int selfSupportPercent = 0;
  int povertyYear = 0;
  std::int64_t povertyAnnual = 0;
  std::int64_t selfSupportMonthlyCents = 0;

  // When each part began, by the date a case was filed: shared physical
  // custody from 92 overnights with its adjustment; the schedule to $30,000
  // with the self-support reserve; the multifamily adjustment (Ch. 532 of 2025).
  LawDate sharedCustodySince;
  LawDate scheduleSince;
  LawDate multifamilySince;

  // The adjustment's first and last overnights, and the first night on which
  // a parent's time no longer raises the order.
  constexpr int adjustmentFirst() const { return adjustmentBands.front().firstNight; }
  constexpr int adjustmentLast() const { return adjustmentBands.back().lastNight; }
  constexpr int firstNightWithoutAdjustment() const { return adjustmentLast() + 1; }
};

// Maryland's law as in force for cases filed on or after 1 October 2025.
inline constexpr GuidelineLaw kMarylandLaw = {
    .sharedCustodyPercent = 25,
    .sharedCustodyOvernights = 92,
    .adjustmentBands = {{{92, 94, 10}, {95, 98, 8}, {99, 102, 6}, {103, 105, 4}, {106, 109, 2}}},
    .sharedCustodyMultiplier = {3, 2},
    .scheduleTop = 30000,
    .scheduleRowStep = 50,
    .firstRowTop = 1200,
    .firstRow = {50, 55, 57, 58, 59, 60},
    .multifamilyShare = {3, 4},
    .selfSupportPercent = 110,
    .povertyYear = 2019,
    .povertyAnnual = 12490,
    .selfSupportMonthlyCents = 114492,
    .sharedCustodySince = {2020, 10, 1},
    .scheduleSince = {2022, 7, 1},
    .multifamilySince = {2025, 10, 1},
};

// "More than 25 % of the year" is at least 92 of its 365 nights.
static_assert(kMarylandLaw.sharedCustodyOvernights * 100 > kMarylandLaw.sharedCustodyPercent * kNightsPerYear &&
              (kMarylandLaw.sharedCustodyOvernights - 1) * 100 <= kMarylandLaw.sharedCustodyPercent * kNightsPerYear);
// The adjustment begins where shared custody does.
static_assert(kMarylandLaw.adjustmentFirst() == kMarylandLaw.sharedCustodyOvernights);
// 110 % of $12,490 a year is $1,144.92 a month, to the cent.
static_assert((kMarylandLaw.povertyAnnual * kMarylandLaw.selfSupportPercent + 6) / 12 ==
              kMarylandLaw.selfSupportMonthlyCents);

}  // namespace worksheet
