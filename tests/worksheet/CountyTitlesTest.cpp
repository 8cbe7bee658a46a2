// County titles: what case files store, and what the form and the worksheet show.
#include <gtest/gtest.h>

#include <regex>

#include "worksheet/CaseRecord.h"

namespace worksheet {
namespace {

// Stored title -> shown title. The two typos are the titles case files have
// always stored; everything else shows as stored.
TEST(CountyTitles, DisplayTitleMendsTheStoredTypos) {
  const std::pair<const char*, const char*> cases[] = {
      {"St.Mary 's County, Maryland", "St. Mary's County, Maryland"},
      {"Queen Anne's County Maryland", "Queen Anne's County, Maryland"},
      {"Prince George's County, Maryland", "Prince George's County, Maryland"},
      {"Baltimore City, Maryland", "Baltimore City, Maryland"},
      {"", ""},
      {"Atlantis", "Atlantis"},
      {"st.mary 's county, maryland", "st.mary 's county, maryland"},  // only the exact stored text
  };
  for (const auto& [stored, shown] : cases) EXPECT_EQ(countyDisplayTitle(stored), shown) << stored;
}

TEST(CountyTitles, TheStoredListKeepsItsTitlesAndEveryOneDisplaysWell) {
  const auto& titles = countyTitles();
  ASSERT_EQ(titles.size(), 24u);
  EXPECT_EQ(titles[17], "Queen Anne's County Maryland");
  EXPECT_EQ(titles[19], "St.Mary 's County, Maryland");
  const std::regex wellFormed("[A-Z][a-z]+(\\.? [A-Z][a-z]+)*('s)? (County|City), Maryland");
  for (const std::string& title : titles) {
    EXPECT_TRUE(std::regex_match(countyDisplayTitle(title), wellFormed)) << countyDisplayTitle(title);
  }
}

}  // namespace
}  // namespace worksheet
