/*
 * Answers what a control of the form is for and where the manual describes a topic. One static
 * table pairs each label and tip with a key such as "court" and the names of the controls it
 * covers; fieldHelp finds a control's entry in it and fieldHelpTable hands it out whole. Two
 * parsers read tab-separated lines of id, page and top, then optionally title and level:
 * parseSectionIndex into a map by id, parseSectionList into an ordered list. The list reads each
 * line through the index parser, so both accept exactly the same lines.
 */
#include "form/FieldHelp.h"

#include <charconv>

namespace form {

namespace {

// The manual's words: each tip is printed there as "label: tip", so change it
// here and both the tooltip and the manual follow.
constexpr FieldHelp kFieldHelp[] = {
    {"Rules",
     "Choose by the date the case was filed: the current guidelines from October 1, 2025; July 1, 2022 to "
     "September 30, 2025 the same without the multifamily adjustment; the classic worksheet (the worksheet of earlier "
     "versions of this program, not the law before October 2020) only to reproduce such a worksheet",
     "rules",
     {"popup_guidelines"}},
    {"Circuit Court, District Court",
     "The court the worksheet is for; it is printed at the top of the worksheet",
     "court",
     {"btnCircuitRadio", "btnDistanceRadio"}},
    {"County", "The county of the court, printed at the top of the worksheet", "court", {"countryPopUp"}},
    {"Schedule...",
     "Shows the Maryland schedule of basic child support obligations the program uses",
     "schedule",
     {"btnStatute"}},
    {"Case number", "The court's case number, as on the court's papers", "caption", {"tf_case_number"}},
    {"Plaintiff", "The plaintiff's full name, as on the court's papers", "caption", {"tf_plaintiff_name"}},
    {"Defendant", "The defendant's full name, as on the court's papers", "caption", {"tf_defendant_name"}},
    {"Address...",
     "The party's address, city, state and ZIP, telephone and e-mail, printed in the caption of the worksheet",
     "caption",
     {"btnPlaintiffDetails", "btnDefendantDetails"}},
    {"Address",
     "The party's street address, printed in the worksheet's caption as the court's form has it (optional)",
     "caption",
     {"tf_plaintiff_address", "tf_defendant_address"}},
    {"City, state, ZIP",
     "The party's city, state and ZIP code, printed in the caption (optional)",
     "caption",
     {"tf_plaintiff_city_state_zip", "tf_defendant_city_state_zip"}},
    {"Telephone",
     "The party's telephone number, printed in the caption (optional)",
     "caption",
     {"tf_plaintiff_telephone", "tf_defendant_telephone"}},
    {"E-mail",
     "The party's e-mail address, printed in the caption (optional)",
     "caption",
     {"tf_plaintiff_email", "tf_defendant_email"}},
    {"Child's name",
     "The full name of a child this order is for; the number of names chooses the schedule's column",
     "children",
     {"txtFldChild1", "txtFldChild2", "txtFldChild3", "txtFldChild4", "txtFldChild5", "txtFldChild6"}},
    {"Date of birth",
     "That child's date of birth, for example 03/14/2015",
     "children",
     {"tf_bdate1", "tf_bdate2", "tf_bdate3", "tf_bdate4", "tf_bdate5", "tf_bdate6"}},
    {"Custody",
     "Sole custody with one parent (Worksheet A) or shared custody (Worksheet B); same-sex parents are Parent 1 and "
     "Parent 2",
     "custody",
     {"popup_custody_type"}},
    {"More...",
     "Your relationship to the children and your state (kept for your notes; not used in the numbers)",
     "relationship",
     {"btnMore"}},
    {"Rate Converter...",
     "Turns a weekly, bi-weekly, twice-monthly or yearly amount into a monthly one",
     "rate-converter",
     {"btnRateConverter"}},
    {"Monthly actual income",
     "This parent's monthly income before taxes from every source the law counts; leave out means-tested benefits",
     "income",
     {"tf_mother_monthly_income", "tf_father_monthly_income"}},
    {"Pre-existing child support paid",
     "Child support this parent actually pays each month for other children under an earlier order",
     "deductions",
     {"tf_mother_childsupport_payment", "tf_father_childsupport_payment"}},
    {"Alimony actually paid",
     "Alimony this parent actually pays each month under an earlier order or agreement",
     "deductions",
     {"tf_mother_alimony_paid", "tf_father_alimony_paid"}},
    {"Alimony awarded in this case",
     "Monthly alimony awarded in this case, entered for the parent who receives it; the other field shows it as minus",
     "deductions",
     {"tf_mother_alimony_awarded", "tf_father_alimony_awarded"}},
    {"Other children in the home",
     "For the multifamily adjustment (line 1d, cases filed on or after October 1, 2025): children who live in this "
     "parent's home more than 92 overnights a year, whom this parent owes support and whom no support order covers "
     "(0 to 6)",
     "other-children",
     {"other_children_mther", "other_children_fther"}},
    {"Dependency benefits",
     "Benefits paid to or for the children because of this parent's disability, retirement or compensable claim; "
     "set off against this parent's order (section 12-204(j))",
     "dependency-benefits",
     {"dependency_benefits_mther", "dependency_benefits_fther"}},
    {"Multifamily adjustment (line 1d)",
     "Computed under the current guidelines: what line 1d takes off this parent's income for the other children at "
     "home",
     "other-children",
     {"line1dMother", "line1dFather"}},
    {"Adjusted actual income",
     "Computed: the monthly actual income after the deductions above (line 2 of the worksheet)",
     "adjusted-income",
     {"tf_mother_adjusted_actual_income", "tf_father_adjusted_actual_income"}},
    {"Share of combined income",
     "Computed: this parent's percentage of the combined adjusted actual income (line 3)",
     "adjusted-income",
     {"lblPercentgAdjustedActIncomMother", "lblPercentgAdjustedActIncomFather"}},
    {"Overnights",
     "Nights a year the children spend with this parent; under a shared type the other count follows to make 365",
     "overnights",
     {"tf_mother_no_overnights", "tf_father_no_overnights"}},
    {"Work-related child care",
     "What this parent pays each month for child care needed to work or to look for work",
     "child-care",
     {"tf_mother_wrk_rltd_expense", "tf_father_wrk_rltd_expense"}},
    {"Health insurance for the children",
     "What this parent pays each month for the children's part of the health insurance premium",
     "health-insurance",
     {"tf_mother_health_insurance_payment", "tf_father_health_insurance_payment"}},
    {"Extraordinary medical expenses",
     "What this parent pays each month for the children's uninsured medical costs above $250 a year",
     "extraordinary-medical",
     {"tf_mother_extraordinary_medical_expense", "tf_father_extraordinary_medical_expense"}},
    {"Cash medical support",
     "Cash medical support this parent pays each month (a child support agency case); % offers a share of income",
     "cash-medical",
     {"tf_cash_medical_support", "tf_father_cash_medical_support"}},
    {"%",
     "Lists cash medical support as a percentage of this parent's monthly income; pick one to fill the field",
     "cash-medical",
     {"btnMotherMed", "btnFatherMed", "motherMedSupportList", "fatherMedSupportList"}},
    {"Additional expenses",
     "What this parent pays each month for the children's school or for transport between the homes",
     "additional-expenses",
     {"tf_mother_additional_expense", "tf_father_additional_expense"}},
    {"Recommended child support",
     "Computed: what each parent pays each month; the parent who does not pay shows 0",
     "recommended",
     {"tf_mother_recomend_child_support", "tf_father_recomend_child_support"}},
    {"Combined monthly income",
     "Computed: the two parents' monthly actual incomes added together",
     "adjusted-income",
     {"combinedIncome"}},
    {"Combined adjusted actual income",
     "Computed: the two adjusted actual incomes added together, the income the schedule is read at",
     "adjusted-income",
     {"adjustedCombinedIncome"}},
    {"Comments",
     "Anything the court should know, such as benefits paid to the children by a third party; printed on the worksheet",
     "comments",
     {"worksheet_comments"}},
    {"Prepared by", "Your name, printed as the worksheet's preparer", "prepared-by", {"tf_preparer"}},
    {"Date", "The date printed on the worksheet; Calendar... picks one", "prepared-by", {"tf_date"}},
    {"Calendar...", "Picks the worksheet's date from a calendar", "prepared-by", {"btnCalendar"}},
    {"Fn", "The footnote of the field you are in (saved with the case)", "field-notes", {"btnFootNote"}},
    {"Cm", "The comment of the field you are in (saved with the case)", "field-notes", {"btnComment"}},
    {"$",
     "Turns a weekly, bi-weekly, twice-monthly or yearly amount into this field's monthly amount",
     "rate-converter",
     {"btnCalculator"}},
};

}  // namespace

// The span points into the static table, so it stays valid for the whole run and keeps the table's
// order.
std::span<const FieldHelp> fieldHelpTable() { return kFieldHelp; }

const FieldHelp* fieldHelp(std::string_view control) {
  // An empty name is refused up front and so never matches any entry.
  if (control.empty()) return nullptr;
  // A linear search over every entry and its control names; if a name appeared in two entries, the
  // earlier one would win.
  for (const FieldHelp& help : kFieldHelp)
    for (std::string_view name : help.controls)
      if (name == control) return &help;
  // A control the table does not list gets no help, the same as an empty name.
  return nullptr;
}

// Maps each line's first column to its page and top; std::less<> lets a caller look up an id by
// string_view without building a string.
std::map<std::string, SectionPlace, std::less<>> parseSectionIndex(std::string_view text) {
  std::map<std::string, SectionPlace, std::less<>> places;
  // Each pass cuts one line off the front of text; the loop ends when nothing is left.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line need not end in a newline; a text ending in one stops there without an extra
    // empty line.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    const std::size_t tab1 = line.find('\t');
    // Looks for the second tab only after a first one was found, so a line with no tab keeps both
    // positions at npos.
    const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    // A line needs at least two tabs and a non-empty id; blank lines and lines with fewer columns
    // are passed over.
    if (tab2 == std::string_view::npos || tab1 == 0) continue;
    SectionPlace place;
    const std::string_view page = line.substr(tab1 + 1, tab2 - tab1 - 1);
    std::string_view top = line.substr(tab2 + 1);
    // The top column ends at the next tab, so a title and level after it are ignored here.
    // Example: "fees\t3\t120\tFees\t1" gives page 3 and top 120.
    top = top.substr(0, top.find('\t'));
    const auto pageRead = std::from_chars(page.data(), page.data() + page.size(), place.page);
    const auto topRead = std::from_chars(top.data(), top.data() + top.size(), place.top);
    // from_chars takes no leading space or plus sign and fails on an empty column, which drops the
    // line, as does a page below 1; it reads only the leading digits of a column.
    if (pageRead.ec != std::errc() || topRead.ec != std::errc() || place.page < 1) continue;
    // emplace keeps the first place given for an id; a later line with the same id is dropped.
    places.emplace(std::string(line.substr(0, tab1)), place);
  }
  return places;
}

// Keeps every accepted line, in the text's order and with repeated ids, unlike the index, which
// keeps one entry per id.
std::vector<SectionEntry> parseSectionList(std::string_view text) {
  std::vector<SectionEntry> entries;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // The line's place is read as the index reads it, so both agree on every line.
    const auto place = parseSectionIndex(line);
    // An empty map means the index would have rejected this line too.
    if (place.empty()) continue;
    // Starts from the id and place the index read, with no title yet and level 2.
    SectionEntry entry{place.begin()->first, {}, 2, place.begin()->second};
    std::vector<std::string_view> columns;
    // Splits the whole line at every tab; a line always gives at least one column, and the first
    // three are id, page and top.
    for (std::string_view rest = line;;) {
      const std::size_t tab = rest.find('\t');
      columns.push_back(rest.substr(0, tab));
      if (tab == std::string_view::npos) break;
      rest = rest.substr(tab + 1);
    }
    // The fourth column, when there is one, is the title; an empty one leaves the title empty
    // until the fallback below.
    if (columns.size() > 3) entry.title = std::string(columns[3]);
    // level stays 0 unless parsing succeeds, and 0 is outside 1..3, so a failed read never changes
    // the default.
    int level = 0;
    // A level is taken only when column 5 is a number from 1 to 3; anything else, such as 5 or
    // text, keeps the default 2.
    if (columns.size() > 4 &&
        std::from_chars(columns[4].data(), columns[4].data() + columns[4].size(), level).ec == std::errc() &&
        level >= 1 && level <= 3)
      entry.level = level;
    // With no title given, the id stands in: "fees\t3\t120" is listed as "fees" at level 2.
    if (entry.title.empty()) entry.title = entry.id;
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace form
