/*
 * Holds the value keys that layout records may name and hands them out as spans. The fixed default
 * lists are constant arrays built from three shared macro blocks, so the list with party labels
 * and the one without differ only in the party block. The 2020 worksheet keys are built once, on
 * first call, from the line and text tables below. Lookups here are linear scans over these
 * arrays.
 */
#include "pdf/LayoutKeys.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pdf {
namespace {

// Each block is written once and spliced into several arrays; the macros are undefined after their
// last use in worksheet2020ValueKeys.
#define TESK_KEYS_HEAD "court", "casenum", "plaintiff", "defendant"
#define TESK_KEYS_PARTY "plaintiff_m", "defendant_d", "parent1_m", "parent2_d"
#define TESK_KEYS_TAIL                                                                                                 \
  "childn1", "bday1", "childn2", "bday2", "childn3", "bday3", "childn4", "bday4", "childn5", "bday5", "childn6",       \
      "bday6", "monthly_income_m", "monthly_income_f", "existing_child_supp_pay_m", "existing_child_supp_pay_f",       \
      "alimony_paid_m", "alimony_paid_f", "alimony_awarded_m", "alimony_awarded_f", "line1_c", "fnn1", "fnn2", "fnn3", \
      "fnn4", "fnn5", "fnn6", "fnn7", "fnn8", "line2_m", "line2_f", "line2_c", "line3_m", "line3_f", "line4_c",        \
      "line5_c", "line6_m", "line6_f", "line7_m", "line7_f", "line7a_m", "line7a_f", "line8_m", "line8_f", "line9_m",  \
      "line9_f", "line10_m", "line10_f", "line11_c", "work_related_child_exp_m", "fnn9", "work_related_child_exp_f",   \
      "fnn10", "line11_ca", "health_ins_pay_m", "fnn11", "health_ins_pay_f", "fnn12", "line11_cb", "extraordinary_m",  \
      "fnn13", "extraordinary_f", "fnn14", "line11_cc", "cmedsup_m", "fnn15", "cmedsup_f", "fnn16", "line11_cd",       \
      "add_expenses_m", "fnn17", "add_expenses_f", "line11_ce", "line12_m", "line12_f", "line13_m", "line13_f",        \
      "line14_m", "line14_f", "lineA_m", "lineA_f", "lineB_m", "lineB_f", "lineC_m", "lineC_f", "lineD_m", "lineD_f",  \
      "lineE_m", "lineE_f", "lineF_m", "lineF_f", "lineG_m", "lineG_f", "lineH_m", "lineH_f", "lineI_m", "lineI_f",    \
      "lineJ_m", "lineJ_f", "lineK_m", "lineK_f", "lineL_m", "lineL_f", "prepost", "preparer", "date", "comments"

// The party block sits between head and tail, giving 115 keys, so "plaintiff_m" follows
// "defendant" in creation order.
constexpr std::string_view kKeysWithLabels[] = {TESK_KEYS_HEAD, TESK_KEYS_PARTY, TESK_KEYS_TAIL};
constexpr std::string_view kKeysWithoutLabels[] = {TESK_KEYS_HEAD, TESK_KEYS_TAIL};
constexpr std::string_view kPartyLabelKeys[] = {TESK_KEYS_PARTY};
constexpr std::string_view kSoleOnlyKeys[] = {"line4_ca", "line4_cb", "line4_cc", "line4_cd", "line4_ce"};

// Adding or removing a key in the head or tail block changes this count and stops the build until
// the count is updated.
static_assert(std::size(kKeysWithoutLabels) == 111);

// Worksheet A's lines 1 to 9 and Worksheet B's 1 to 16 together (line 13 is
// B's heading over 13a to 13e), then Worksheet C's.
constexpr std::string_view kWorksheet2020Lines[] = {
    "1",  "1a", "1b",  "1c",  "1d",  "2",   "3",   "4",   "4a",  "4b",  "4c",  "4d",  "4e",  "5",
    "6",  "7",  "8",   "9",   "10",  "11",  "12",  "13",  "13a", "13b", "13c", "13d", "13e", "14",
    "15", "16", "C.a", "C.b", "C.c", "C.d", "C.e", "C.f", "C.g", "C.h", "C.i", "C.j", "C.k", "C.l"};

// The texts of the 2020 worksheets around their lines (see Worksheet2020ValueMap).
constexpr std::string_view kWorksheet2020Texts[] = {"children_count",
                                                    "custody_line",
                                                    "other_children_m",
                                                    "other_children_f",
                                                    "factor_m",
                                                    "factor_f",
                                                    "order_note",
                                                    "rules_line",
                                                    "line1d_title",
                                                    "footer_a",
                                                    "footer_b",
                                                    "footer_c",
                                                    "page_number",
                                                    "plaintiff_address",
                                                    "plaintiff_city_state_zip",
                                                    "plaintiff_telephone",
                                                    "plaintiff_email",
                                                    "defendant_address",
                                                    "defendant_city_state_zip",
                                                    "defendant_telephone",
                                                    "defendant_email",
                                                    "line1d_schedule_m",
                                                    "line1d_schedule_f",
                                                    "comparison_custody",
                                                    "comparison_note",
                                                    "footer_limit"};

// The lines of the Worksheet A that limits line 16 of Worksheet B ("cmp_4a_m"):
// lines 1 to 4 are Worksheet B's own.
constexpr std::string_view kWorksheetALimitLines[] = {"4a", "4b", "4c", "4d", "4e", "5", "6", "7", "8", "9"};

}  // namespace

std::span<const std::string_view> worksheet2020Lines() { return kWorksheet2020Lines; }

std::span<const std::string_view> worksheetALimitLines() { return kWorksheetALimitLines; }

// The result is 205 keys: 4 head, 4 party, 12 children, 42 lines by 3 columns, 10 limit lines by 3
// columns, 26 texts and 3 closing keys.
std::span<const std::string_view> worksheet2020ValueKeys() {
  // A function-local static is initialised once, on the first call, and the language makes that
  // initialisation thread-safe.
  static const std::vector<std::string> owned = [] {
    std::vector<std::string> keys;
    // Only the head and party blocks are reused; the tail's worksheet keys do not belong to the
    // 2020 forms, so its child keys are rebuilt by the loop below.
    for (std::string_view key : {TESK_KEYS_HEAD, TESK_KEYS_PARTY}) keys.emplace_back(key);
    // Pairs come in the tail's order: "childn1", "bday1", then "childn2", "bday2", and so on up to
    // 6.
    for (int i = 1; i <= 6; ++i) {
      keys.push_back("childn" + std::to_string(i));
      keys.push_back("bday" + std::to_string(i));
    }
    for (std::string_view line : kWorksheet2020Lines) {
      // For line "4a" this adds "ws_4a_m", "ws_4a_f" and "ws_4a_c", in that order.
      for (const char* column : {"_m", "_f", "_c"}) keys.push_back("ws_" + std::string(line) + column);
    }
    for (std::string_view line : kWorksheetALimitLines) {
      // Same three columns under a "cmp_" prefix, e.g. "cmp_9_c" for the last limit line.
      for (const char* column : {"_m", "_f", "_c"}) keys.push_back("cmp_" + std::string(line) + column);
    }
    for (std::string_view key : kWorksheet2020Texts) keys.emplace_back(key);
    for (std::string_view key : {"preparer", "date", "comments"}) keys.emplace_back(key);
    return keys;
  }();
  // The views point into the strings of `owned`, which is declared first and never changed, so
  // they stay valid for the rest of the program.
  static const std::vector<std::string_view> keys(owned.begin(), owned.end());
  return keys;
}

#undef TESK_KEYS_HEAD
#undef TESK_KEYS_PARTY
#undef TESK_KEYS_TAIL

// Spans over constant arrays: 115 keys with the party labels, 111 without.
std::span<const std::string_view> defaultValueKeys(bool withPartyLabels) {
  if (withPartyLabels) return kKeysWithLabels;
  return kKeysWithoutLabels;
}

std::span<const std::string_view> soleOnlyValueKeys() { return kSoleOnlyKeys; }

// Only the four keys of the party block count; other keys ending in "_m" or "_d" do not.
bool isPartyLabelKey(std::string_view key) {
  return std::find(std::begin(kPartyLabelKeys), std::end(kPartyLabelKeys), key) != std::end(kPartyLabelKeys);
}

}  // namespace pdf
