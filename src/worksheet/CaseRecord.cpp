#include "worksheet/CaseRecord.h"

namespace worksheet {
namespace {

constexpr std::array<std::string_view, kFieldCount> kFieldNames = {
#define TESK_NAME_ENTRY(name) #name,
    TESK_WORKSHEET_FIELDS(TESK_NAME_ENTRY)
#undef TESK_NAME_ENTRY
};

}  // namespace

std::string_view fieldName(Field field) { return kFieldNames[static_cast<std::size_t>(field)]; }

const std::array<Field, kFieldCount>& allFields() {
  static const std::array<Field, kFieldCount> fields = [] {
    std::array<Field, kFieldCount> all{};
    for (std::size_t i = 0; i < kFieldCount; ++i) all[i] = static_cast<Field>(i);
    return all;
  }();
  return fields;
}

namespace {

// Each rule set's names: in files and options, for people, and in short. The
// guidelines are named for the day the cases they serve begin.
struct RulesNames {
  Rules rules;
  std::string name, title, shortTitle;
};

const std::array<RulesNames, 3>& rulesNames() {
  static const std::array<RulesNames, 3> names = [] {
    const GuidelineLaw& law = kMarylandLaw;
    const LawDate current = law.multifamilySince;
    const LawDate earlier = law.scheduleSince;
    return std::array<RulesNames, 3>{{
        {Rules::Guidelines2025, formatDate(current, DateStyle::Iso),
         "Current guidelines (cases filed on or after " + formatDate(current, DateStyle::Short) + ")",
         "Current guidelines"},
        {Rules::Guidelines2022, formatDate(earlier, DateStyle::Iso),
         "Cases filed " + formatDate(earlier, DateStyle::Short) + " \u2013 " +
             formatDate(dayBefore(current), DateStyle::Short),
         "Guidelines of " + formatDate(earlier, DateStyle::MonthShort)},
        {Rules::Classic, "classic", "Classic worksheet (earlier versions of this program)", "Classic worksheet"},
    }};
  }();
  return names;
}

const RulesNames& namesOf(Rules rules) {
  for (const RulesNames& names : rulesNames())
    if (names.rules == rules) return names;
  return rulesNames()[2];
}

}  // namespace

std::string_view rulesName(Rules rules) { return namesOf(rules).name; }
std::string_view rulesTitle(Rules rules) { return namesOf(rules).title; }
std::string_view rulesShortTitle(Rules rules) { return namesOf(rules).shortTitle; }

std::optional<Rules> rulesFromName(std::string_view name) {
  // What the previous version wrote for the same computation: the day the shared custody rules began.
  if (name == formatDate(kMarylandLaw.sharedCustodySince, DateStyle::Iso)) return Rules::Guidelines2025;
  for (const RulesNames& names : rulesNames())
    if (name == names.name) return names.rules;
  return std::nullopt;
}

const std::vector<std::string>& custodyTitles() {
  static const std::vector<std::string> titles = {
      "Shared",
      "Sole Mother",
      "Sole Father",
      "Shared (P1 & P2)---(Same Sex Parents)",
      "Sole Parent 1-------(Same Sex Parents)",
      "Sole Parent 2-------(Same Sex Parents)",
  };
  return titles;
}

const std::vector<std::string>& countyTitles() {
  static const std::vector<std::string> titles = {
      "Allegany County, Maryland",   "Anne Arundel County, Maryland",    "Baltimore City, Maryland",
      "Baltimore County, Maryland",  "Calvert County, Maryland",         "Caroline County, Maryland",
      "Carroll County, Maryland",    "Cecil County, Maryland",           "Charles County, Maryland",
      "Dorchester County, Maryland", "Frederick County, Maryland",       "Garrett County, Maryland",
      "Harford County, Maryland",    "Howard County, Maryland",          "Kent County, Maryland",
      "Montgomery County, Maryland", "Prince George's County, Maryland", "Queen Anne's County Maryland",
      "Somerset County, Maryland",   "St.Mary 's County, Maryland",      "Talbot County, Maryland",
      "Washington County, Maryland", "Wicomico County, Maryland",        "Worcester County, Maryland",
  };
  return titles;
}

std::string countyDisplayTitle(std::string_view storedTitle) {
  static constexpr std::pair<std::string_view, std::string_view> kCorrected[] = {
      {"Queen Anne's County Maryland", "Queen Anne's County, Maryland"},
      {"St.Mary 's County, Maryland", "St. Mary's County, Maryland"},
  };
  for (const auto& [stored, shown] : kCorrected) {
    if (storedTitle == stored) return std::string(shown);
  }
  return std::string(storedTitle);
}

bool isSharedCustody(int custodyIndex) {
  return custodyIndex == kCustodyShared || custodyIndex == kCustodySharedSameSex;
}
bool isMotherCustodial(int custodyIndex) {
  return custodyIndex == kCustodySoleMother || custodyIndex == kCustodySoleParent1;
}
bool isFatherCustodial(int custodyIndex) {
  return custodyIndex == kCustodySoleFather || custodyIndex == kCustodySoleParent2;
}

Overnights defaultOvernights(int custodyIndex) {
  if (isMotherCustodial(custodyIndex)) return {"365", "0"};
  if (isFatherCustodial(custodyIndex)) return {"0", "365"};
  return {"237", "128"};
}

}  // namespace worksheet
