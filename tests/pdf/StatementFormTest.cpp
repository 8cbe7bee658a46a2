// The financial statement worksheets: the description reader, and the two
// forms the build writes, read back by independent readers (poppler-glib for
// the fields, qpdf --check for the file, pdftotext for what a reader sees).

#include <gtest/gtest.h>
#include <poppler.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "worksheet/CaseRecord.h"
#include "StatementForm.h"
#include "StatementFormPdf.h"
#include "PdfSupport.h"

namespace statement {
namespace {

// --- the description reader --------------------------------------------------

ParseResult parse(const std::string& text, std::map<std::string, std::string> includes = {}) {
  // The include map is captured by value, so each lookup sees the cases given to this call. A name
  // it lacks yields std::nullopt, which the reader turns into "cannot read <name>". Every message
  // is prefixed with the source name "t.form".
  return parseDescription(text, "t.form", [includes](const std::string& name) -> std::optional<std::string> {
    const auto found = includes.find(name);
    if (found == includes.end()) return std::nullopt;
    return found->second;
  });
}

// One malformed description: note names the case in failure output, text is the whole description,
// and error must equal the reader's first message character for character.
struct BadDescription {
  const char* note;
  const char* text;
  const char* error;  // the first message, exactly
};

// Each bad line is named by file and line, so the build log points at it.
const BadDescription kBadDescriptions[] = {
    {"unknown command", "title T\nbox a A", "t.form:2: unknown command \"box\""},
    {"a name used twice", "title T\namount a One\n\namount a Two", "t.form:4: the field name a is used twice"},
    {"a table cell's name taken by a field", "title T\ntable t 2 Things | text x X\nfields t_2_x Again",
     "t.form:3: the field name t_2_x is used twice"},
    {"capital letters in a name", "title T\namount Wages Wages",
     "t.form:2: \"Wages\" is not a field name (a-z, 0-9, _)"},
    {"a name starting with a digit", "title T\nfields 1st First",
     "t.form:2: \"1st\" is not a field name (a-z, 0-9, _)"},
    {"weight too large", "title T\nfields a:13 A", "t.form:2: a weight is a whole number from 1 to 12"},
    {"weight not a number", "title T\nfields a:x A", "t.form:2: a weight is a whole number from 1 to 12"},
    {"weight on an amount", "title T\namount a:2 A", "t.form:2: a weight is only given in a row of fields or a table"},
    {"field without a label", "title T\nfields a | b B", "t.form:2: the field a needs a label"},
    {"table with no rows", "title T\ntable t 0 Things | text x X", "t.form:2: a table has 1 to 20 rows, not \"0\""},
    {"table with too many rows", "title T\ntable t 21 Things | text x X",
     "t.form:2: a table has 1 to 20 rows, not \"21\""},
    {"table rows not a number", "title T\ntable t 3x Things | text x X",
     "t.form:2: a table has 1 to 20 rows, not \"3x\""},
    {"table without caption", "title T\ntable t 3 | text x X", "t.form:2: the table t needs a caption"},
    {"table without columns", "title T\ntable t 3 Things", "t.form:2: a table needs at least one column"},
    {"unknown column kind", "title T\ntable t 3 Things | date d Day",
     "t.form:2: unknown column kind \"date\" (text, amount or check)"},
    {"checks without a box", "title T\nchecks You are", "t.form:2: checks needs a label and at least one box"},
    {"a choice of one answer", "title T\nchoice role You are | plaintiff Plaintiff",
     "t.form:2: a choice needs at least two answers"},
    {"a choice without its question", "title T\nchoice role | a A | b B", "t.form:2: the choice role needs a label"},
    {"an answer given twice", "title T\nchoice role You are | a A | a B",
     "t.form:2: the choice role has the answer a twice"},
    {"an answer without a label", "title T\nchoice role You are | a A | b", "t.form:2: the answer b needs a label"},
    {"an answer's name in capitals", "title T\nchoice role You are | Yes Yes | no No",
     "t.form:2: \"Yes\" is not an answer's name (a-z, 0-9, _)"},
    {"a choice named like a field", "title T\namount role Role\nchoice role You are | a A | b B",
     "t.form:3: the field name role is used twice"},
    {"text the core font cannot print", "title T\ntext \xC5\x81\xC3\xB3\x64\xC5\xBA",
     "t.form:2: \"\xC5\x81\xC3\xB3\x64\xC5\xBA\" has a character the form's font cannot print"},
    {"a line that is not UTF-8", "title T\ntext caf\xE9", "t.form:2: the line is not UTF-8"},
    {"title given twice", "title T\ntitle U", "t.form:2: title is given twice"},
    {"no title at all", "text Hello", "the form has no title"},
    {"an include that is not there", "title T\ninclude gone.part", "t.form:2: cannot read gone.part"},
    {"an include that includes itself", "title T\ninclude loop.part", "loop.part:1: includes nest deeper than 4"},
};

// Every case gets a "loop.part" that includes itself, so only the self-include case reaches the
// nesting limit; that message is attributed to loop.part:1 rather than t.form. The other cases
// never name loop.part. Only the first error is compared, so follow-on messages may change freely.
TEST(StatementDescription, BadLinesAreNamedByFileAndLine) {
  for (const BadDescription& c : kBadDescriptions) {
    const ParseResult r = parse(c.text, {{"loop.part", "include loop.part"}});
    ASSERT_FALSE(r.errors.empty()) << c.note;
    EXPECT_EQ(r.errors.front(), c.error) << c.note;
  }
}

// The include is expanded where it stands, so its section, field row and amount come before the
// table. Each table row expands to <table>_<row>_<column>. A choice lists its name once per
// answer. A signature line adds a name field and a date field.
TEST(StatementDescription, IncludesAndTablesGiveEveryFieldInPageOrder) {
  const ParseResult r = parse(
      "# a comment\n"
      "title Worksheet\n"
      "include you.part\n"
      "table asset 2 Assets | text what:3 What | check you You | amount value:2 Value\n"
      "checks You are | plaintiff Plaintiff | defendant Defendant\n"
      "choice role In this case you are the | plaintiff Plaintiff | defendant Defendant\n"
      "signature True and complete.\n",
      {{"you.part", "section 1. You\nfields name:3 Your name | phone Telephone\namount wages Wages\n"}});
  // The streamed front() is evaluated only when the assertion fails, which means errors is
  // non-empty, so it never reads an empty vector.
  ASSERT_TRUE(r.errors.empty()) << r.errors.front();
  std::vector<std::string> names;
  // allFields flattens elements in page order: 3 from you.part, 2 rows × 3 columns = 6 asset
  // cells, 2 check boxes, 2 "role" buttons and 2 signature fields, 15 in all.
  for (const FieldSpec& f : allFields(r.description)) names.push_back(f.name);
  EXPECT_EQ(names, (std::vector<std::string>{"name", "phone", "wages", "asset_1_what", "asset_1_you", "asset_1_value",
                                             "asset_2_what", "asset_2_you", "asset_2_value", "plaintiff", "defendant",
                                             "role", "role", "signature_name", "signature_date"}));
  // Seven elements: section, fields row and amount from you.part, then table, checks, choice and
  // signature. The comment line and the title add no elements.
  ASSERT_EQ(r.description.elements.size(), 7u);
  EXPECT_EQ(r.description.elements[0].source, "you.part:1");  // included lines keep their own file and line
  // Element 1 is the "fields" row; "name:3" gives its first field a weight of 3.
  EXPECT_EQ(r.description.elements[1].fields[0].weight, 3);
  EXPECT_EQ(r.description.elements[3].text, "Assets");
  // A choice's buttons share its name and stand each for one answer.
  const Element& choice = r.description.elements[5];
  EXPECT_EQ(choice.type, Element::Type::choice);
  EXPECT_EQ(choice.text, "In this case you are the");
  ASSERT_EQ(choice.fields.size(), 2u);
  EXPECT_EQ(choice.fields[1].value, "defendant");
  EXPECT_EQ(choice.fields[1].label, "Defendant");
}

// --- the two forms the build writes ------------------------------------------

struct FormCase {
  // File name of the built form without ".pdf", looked up in TESK_TEST_RESOURCE_DIR.
  const char* resource;
  // Description file under forms/ in the source tree that the form is built from.
  const char* source;
  // Expected page count; it also picks the instantiation's test name.
  int pages;
  std::vector<std::string> mustHave;     // field names a user of the form needs
  std::vector<std::string> mustNotHave;  // what belongs to the other form only
};

// The short form is for child support only; the long form adds expenses, assets and debts.
const FormCase kForms[] = {
    {"Short Form Financial 2016",
     "short-financial.form",
     2,
     {"party_name", "case_number", "child_1_name", "child_6_name", "child_6_birth", "income_wages",
      "income_self_employment", "income_total", "adjust_child_support", "child_care", "child_health_insurance",
      "child_extraordinary_medical", "child_school", "child_transportation", "party_role", "party_relation",
      "signature_name", "signature_date"},
     {"housing_rent", "asset_1_value", "liability_1_balance", "child_7_name", "party_plaintiff", "party_mother"}},
    {"Long Form Financial 2016",
     "long-financial.form",
     5,
     {"party_name",        "income_wages",   "child_care",          "housing_rent",          "utility_electricity",
      "food_groceries",    "transport_fuel", "insurance_life",      "medical_prescriptions", "children_clothing",
      "debt_credit_cards", "expenses_total", "asset_1_description", "asset_1_you",           "asset_1_other",
      "asset_1_both",      "asset_10_value", "liability_8_balance", "liability_8_payment",   "signature_date",
      "child_6_name",      "party_role"},
     {"child_7_name"}},
};

// Lets gtest print a failing parameter by its resource name instead of a byte dump of the struct.
void PrintTo(const FormCase& form, std::ostream* out) { *out << form.resource; }

// The built, committed PDF that the description should reproduce exactly.
std::string formPath(const FormCase& form) {
  return std::string(TESK_TEST_RESOURCE_DIR) + "/" + form.resource + ".pdf";
}
// The description in the source tree, parsed again by several tests to compare against the PDF.
std::filesystem::path descriptionPath(const FormCase& form) {
  return std::filesystem::path(TESK_TEST_SOURCE_RESOURCE_DIR) / "forms" / form.source;
}

// Holds one GObject reference and releases it on destruction; null is allowed and skipped. Copying
// is deleted, and no move is declared, so the reference is released exactly once.
template <typename T>
struct GObjectPtr {
  T* p = nullptr;
  explicit GObjectPtr(T* object) : p(object) {}
  ~GObjectPtr() {
    if (p) g_object_unref(p);
  }
  GObjectPtr(const GObjectPtr&) = delete;
  GObjectPtr& operator=(const GObjectPtr&) = delete;
  T* operator->() const { return p; }
  T* get() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

// poppler_document_new_from_file takes a URI, hence the conversion. An open error records a
// non-fatal failure and the holder comes back empty, so callers must ASSERT_TRUE on it before use.
GObjectPtr<PopplerDocument> openWithPoppler(const std::string& path) {
  GError* error = nullptr;
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  PopplerDocument* doc = poppler_document_new_from_file(uri, nullptr, &error);
  g_free(uri);
  if (error) {
    ADD_FAILURE() << path << ": " << error->message;
    g_error_free(error);
  }
  return GObjectPtr<PopplerDocument>(doc);
}

// A field as poppler sees it on its page.
struct SeenField {
  std::string name;
  PopplerFormFieldType type;
  // Zero-based page index, used to compare a field only with others on its own page.
  int page;
  PopplerRectangle area;  // points from the page's bottom left
  std::string tooltip;
};

// Walks every page's widget mapping and copies each field's name, type, page, area and alternate
// UI name (the tooltip). A missing name or tooltip becomes an empty string.
std::vector<SeenField> fieldsOf(PopplerDocument* doc) {
  std::vector<SeenField> seen;
  for (int i = 0; i < poppler_document_get_n_pages(doc); ++i) {
    // The page reference is dropped at the end of each iteration.
    GObjectPtr<PopplerPage> page(poppler_document_get_page(doc, i));
    // Marks where this page's entries begin, so the reversal below touches only them and leaves
    // earlier pages in order.
    const std::size_t first = seen.size();
    GList* mapping = poppler_page_get_form_field_mapping(page.get());
    for (GList* l = mapping; l; l = l->next) {
      auto* m = static_cast<PopplerFormFieldMapping*>(l->data);
      gchar* name = poppler_form_field_get_name(m->field);
      gchar* tip = poppler_form_field_get_alternate_ui_name(m->field);
      seen.push_back({name ? name : "", poppler_form_field_get_field_type(m->field), i, m->area, tip ? tip : ""});
      g_free(name);
      g_free(tip);
    }
    // Safe to free here because every string was already copied into std::string.
    poppler_page_free_form_field_mapping(mapping);
    // poppler lists a page's fields last first.
    std::reverse(seen.begin() + static_cast<std::ptrdiff_t>(first), seen.end());
  }
  return seen;
}

// The widgets of the field of that full name, in page order: one, or a
// choice's buttons.
std::vector<std::unique_ptr<GObjectPtr<PopplerFormField>>> widgetsNamed(PopplerDocument* doc, const std::string& name) {
  // GObjectPtr can be neither copied nor moved, so the vector holds it through unique_ptr. A
  // choice yields one entry per button, all sharing the one name.
  std::vector<std::unique_ptr<GObjectPtr<PopplerFormField>>> found;
  for (int i = 0; i < poppler_document_get_n_pages(doc); ++i) {
    GObjectPtr<PopplerPage> page(poppler_document_get_page(doc, i));
    GList* mapping = poppler_page_get_form_field_mapping(page.get());
    const std::size_t first = found.size();
    for (GList* l = mapping; l; l = l->next) {
      auto* m = static_cast<PopplerFormFieldMapping*>(l->data);
      gchar* fieldName = poppler_form_field_get_name(m->field);
      if (fieldName && name == fieldName)
        found.push_back(std::make_unique<GObjectPtr<PopplerFormField>>(POPPLER_FORM_FIELD(g_object_ref(m->field))));
      g_free(fieldName);
    }
    poppler_page_free_form_field_mapping(mapping);
    std::reverse(found.begin() + static_cast<std::ptrdiff_t>(first), found.end());  // last first, as above
  }
  return found;
}

// The field of that full name (a reference the caller releases), or nullptr.
PopplerFormField* fieldNamed(PopplerDocument* doc, const std::string& name) {
  // Returns the first widget with one added reference. The vector's own references are released on
  // return, so the caller holds exactly one and must g_object_unref it, as the filling test does.
  auto widgets = widgetsNamed(doc, name);
  return widgets.empty() ? nullptr : POPPLER_FORM_FIELD(g_object_ref(widgets.front()->get()));
}

// Runs each test once per form in kForms.
class BuiltForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(BuiltForm, ListsEveryDescribedFieldOnLetterPagesInReadingOrder) {
  const FormCase& form = GetParam();
  auto doc = openWithPoppler(formPath(form));
  ASSERT_TRUE(doc);
  ASSERT_EQ(poppler_document_get_n_pages(doc.get()), form.pages);
  for (int i = 0; i < form.pages; ++i) {
    GObjectPtr<PopplerPage> page(poppler_document_get_page(doc.get(), i));
    double w = 0, h = 0;
    poppler_page_get_size(page.get(), &w, &h);
    // US Letter in points (8.5 × 11 inches at 72 per inch), compared exactly.
    EXPECT_EQ(w, 612) << "page " << i + 1;
    EXPECT_EQ(h, 792) << "page " << i + 1;
  }

  // The fields are the description's, in its order: the order a reader tabs through them.
  const ParseResult parsed = parseDescriptionFile(descriptionPath(form));
  ASSERT_TRUE(parsed.errors.empty());
  const std::vector<FieldSpec> described = allFields(parsed.description);
  const std::vector<SeenField> seen = fieldsOf(doc.get());
  // Counts match one-to-one because a choice appears once per button both in the description and
  // among poppler's widgets.
  ASSERT_EQ(seen.size(), described.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].name, described[i].name);
    // Check boxes and choice answers must come out as button fields; every other kind is a text
    // field.
    const bool button = described[i].kind == FieldKind::check || described[i].kind == FieldKind::choice;
    const auto expected = button ? POPPLER_FORM_FIELD_BUTTON : POPPLER_FORM_FIELD_TEXT;
    EXPECT_EQ(seen[i].type, expected) << seen[i].name;
    EXPECT_FALSE(seen[i].tooltip.empty()) << seen[i].name;
  }
  std::set<std::string> names;
  for (const SeenField& f : seen) names.insert(f.name);
  for (const std::string& name : form.mustHave) EXPECT_TRUE(names.count(name)) << name;
  for (const std::string& name : form.mustNotHave) EXPECT_FALSE(names.count(name)) << name;

  // Down the page, left to right within a row; inside the margins; no two fields overlap.
  for (std::size_t i = 0; i < seen.size(); ++i) {
    const PopplerRectangle& a = seen[i].area;
    EXPECT_GE(a.x1, 36) << seen[i].name;
    EXPECT_LE(a.x2, 612 - 36) << seen[i].name;
    EXPECT_GE(a.y1, 50) << seen[i].name;
    EXPECT_LE(a.y2, 792 - 36) << seen[i].name;
    // The first field of each page has no predecessor to compare with.
    if (i == 0 || seen[i - 1].page != seen[i].page) continue;
    const PopplerRectangle& b = seen[i - 1].area;
    // Rows are found by overlapping vertical extents. y grows upward, so a field on a later row
    // must have its top at or below the previous field's bottom. Example: previous 700–718 and
    // next 680–698 are not one row, and 698 ≤ 700 passes.
    const bool sameRow = a.y2 > b.y1 && a.y1 < b.y2;
    if (sameRow) {
      EXPECT_GE(a.x1, b.x2) << seen[i - 1].name << " then " << seen[i].name;
    } else {
      EXPECT_LE(a.y2, b.y1) << seen[i - 1].name << " then " << seen[i].name;
    }
  }
}

TEST_P(BuiltForm, SaysItIsAWorksheetNotACourtForm) {
  // Checks the text a reader sees, not the field data: the heading, the disclaimer and the page
  // footer.
  const std::string text = testsupport::pdfTextLayout(formPath(GetParam()));
  EXPECT_NE(text.find("Financial Statement Worksheet"), std::string::npos);
  EXPECT_NE(text.find("is a worksheet of Tesk-Zizo Professional, not a court form"), std::string::npos);
  EXPECT_NE(text.find("this form does no arithmetic"), std::string::npos);
  EXPECT_NE(text.find("Page 1 of"), std::string::npos);
  // runCommand's handling of qpdf's result decides this check; stdout is discarded.
  testsupport::runCommand("qpdf --check '" + formPath(GetParam()) + "' >/dev/null");
}

TEST_P(BuiltForm, FilledFieldsSurviveASaveAndARead) {
  const FormCase& form = GetParam();
  auto doc = openWithPoppler(formPath(form));
  ASSERT_TRUE(doc);
  // The values include an apostrophe, a hyphen, a comma and slashes, to check they round-trip
  // unchanged.
  const std::map<std::string, std::string> typed = {{"party_name", "Ann O'Neil-Brown"},
                                                    {"income_wages", "4,250.00"},
                                                    {"child_care", "612"},
                                                    {"signature_date", "03/14/2016"}};
  for (const auto& [name, value] : typed) {
    PopplerFormField* field = fieldNamed(doc.get(), name);
    ASSERT_NE(field, nullptr) << name;
    poppler_form_field_text_set_text(field, value.c_str());
    g_object_unref(field);
  }
  // The second answer of "In this case you are the": Defendant.
  auto role = widgetsNamed(doc.get(), "party_role");
  ASSERT_EQ(role.size(), 2u);
  poppler_form_field_button_set_state(role[1]->get(), TRUE);

  // The saved name contains a space, which also exercises the URI conversion.
  const std::string saved = testsupport::tempPath(std::string("filled ") + form.resource + ".pdf");
  gchar* uri = g_filename_to_uri(saved.c_str(), nullptr, nullptr);
  GError* error = nullptr;
  // The error text is read only when the save fails.
  ASSERT_TRUE(poppler_document_save(doc.get(), uri, &error)) << (error ? error->message : "");
  g_free(uri);

  // Reopening from disk proves the values live in the saved file, not just in the open document.
  auto again = openWithPoppler(saved);
  ASSERT_TRUE(again);
  for (const auto& [name, value] : typed) {
    PopplerFormField* field = fieldNamed(again.get(), name);
    ASSERT_NE(field, nullptr) << name;
    gchar* text = poppler_form_field_text_get_text(field);
    EXPECT_EQ(std::string(text ? text : ""), value) << name;
    g_free(text);
    g_object_unref(field);
  }
  role = widgetsNamed(again.get(), "party_role");
  ASSERT_EQ(role.size(), 2u);
  // Turning on the second button must leave the first off after the round trip.
  EXPECT_FALSE(poppler_form_field_button_get_state(role[0]->get())) << "Plaintiff";
  EXPECT_TRUE(poppler_form_field_button_get_state(role[1]->get())) << "Defendant";
  // A second reader agrees, and the saved file is still sound.
  const std::string json = testsupport::runCommand("qpdf --json --json-key=acroform '" + saved + "'");
  EXPECT_NE(json.find("4,250.00\""), std::string::npos);  // poppler saves text as UTF-16: "u:4,250.00"
  // The radio field's value is the picked answer's name as a PDF name, so the description's answer
  // names are what the file stores.
  EXPECT_NE(json.find("\"value\": \"/defendant\""), std::string::npos);
  testsupport::runCommand("qpdf --check '" + saved + "' >/dev/null");
}

// Every stream decodes: mutool says "premature end of data in flate filter"
// for a stream marked as deflated that is not, which qpdf --check lets pass.
TEST_P(BuiltForm, EveryStreamDecodesCleanly) {
  const std::string decoded = testsupport::tempPath(std::string("decoded ") + GetParam().resource + ".pdf");
  // "mutool clean -d" decompresses every stream. 2>&1 folds any complaint into the captured
  // output, so empty output means every stream decoded.
  const std::string said =
      testsupport::runCommand("mutool clean -d '" + formPath(GetParam()) + "' '" + decoded + "' 2>&1");
  EXPECT_EQ(said, "");
}

// A choice is one radio button field: its buttons are the widgets of one
// field, each with its own answer, and picking one clears the others.
TEST_P(BuiltForm, EachChoiceIsOneRadioGroup) {
  // The description says which elements are choices and what their answers are.
  const ParseResult parsed = parseDescriptionFile(descriptionPath(GetParam()));
  ASSERT_TRUE(parsed.errors.empty());
  const auto json =
      nlohmann::json::parse(testsupport::runCommand("qpdf --json --json-key=acroform '" + formPath(GetParam()) + "'"));
  auto doc = openWithPoppler(formPath(GetParam()));
  ASSERT_TRUE(doc);
  int choices = 0;
  for (const Element& e : parsed.description.elements) {
    if (e.type != Element::Type::choice) continue;
    ++choices;
    const std::string& name = e.fields.front().name;
    std::set<std::string> parents, states;
    for (const auto& field : json["acroform"]["fields"]) {
      // Only the acroform entries whose full name is this choice's name are its buttons.
      if (field["fullname"] != name) continue;
      EXPECT_TRUE(field["isradiobutton"].get<bool>()) << name;
      EXPECT_EQ(field["value"], "/Off") << name;
      // A null parent is recorded as "none", so a button standing alone as its own field fails the
      // checks below.
      parents.insert(field["parent"].is_null() ? "none" : field["parent"].get<std::string>());
      states.insert(field["annotation"]["appearancestate"].get<std::string>());
    }
    EXPECT_EQ(parents.size(), 1u) << name << ": its buttons belong to one field";
    EXPECT_FALSE(parents.count("none")) << name;
    // Each button's appearance state must be /Off, so the blank form starts with nothing picked.
    EXPECT_EQ(states, std::set<std::string>{"/Off"}) << name << ": nothing is picked in the blank form";

    auto buttons = widgetsNamed(doc.get(), name);
    ASSERT_EQ(buttons.size(), e.fields.size()) << name;
    // Each button is picked in turn, and after every pick only that one reads as on.
    for (std::size_t picked = 0; picked < buttons.size(); ++picked) {
      EXPECT_EQ(poppler_form_field_button_get_button_type(buttons[picked]->get()), POPPLER_FORM_BUTTON_RADIO);
      poppler_form_field_button_set_state(buttons[picked]->get(), TRUE);
      for (std::size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(poppler_form_field_button_get_state(buttons[i]->get()), i == picked)
            << name << ": " << e.fields[picked].label << " picked, " << e.fields[i].label;
    }
  }
  // Both forms must contain exactly two choices.
  EXPECT_EQ(choices, 2) << "plaintiff or defendant; mother, father, parent or guardian";
}

// The children's table has a row for each child the worksheet takes.
TEST_P(BuiltForm, HasARowForEachChildOfTheWorksheet) {
  const ParseResult parsed = parseDescriptionFile(descriptionPath(GetParam()));
  ASSERT_TRUE(parsed.errors.empty());
  // The children's table is found by its table name, not its position.
  const auto table = std::find_if(parsed.description.elements.begin(), parsed.description.elements.end(),
                                  [](const Element& e) { return e.tableName == "child"; });
  ASSERT_NE(table, parsed.description.elements.end());
  // Ties the form's row count to the worksheet's child-name fields, so the two cannot drift apart.
  EXPECT_EQ(static_cast<std::size_t>(table->rows), worksheet::kChildNameFields.size());
}

TEST_P(BuiltForm, TheSameDescriptionGivesTheSameBytes) {
  const ParseResult parsed = parseDescriptionFile(descriptionPath(GetParam()));
  ASSERT_TRUE(parsed.errors.empty());
  // Two writes from one parsed description must give identical bytes, so nothing varies between
  // runs.
  const StatementPdf first = writeStatementPdf(parsed.description);
  const StatementPdf second = writeStatementPdf(parsed.description);
  EXPECT_EQ(first.bytes, second.bytes);
  // What the build wrote is what the description gives now, and read-only: a
  // reader that saves in place cannot fill in the blank form.
  EXPECT_EQ(first.bytes, testsupport::readFile(formPath(GetParam())));
  // Masked to the permission bits, the file must be read-only for owner, group and others, and
  // nothing more.
  const auto perms = std::filesystem::status(formPath(GetParam())).permissions();
  EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::group_read |
                                                     std::filesystem::perms::others_read);
}

// Tests are named by page count, 2 for Short and any other count for Long, so each form's results
// are labelled by name.
INSTANTIATE_TEST_SUITE_P(Forms, BuiltForm, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.pages == 2 ? "Short" : "Long"); });

}  // namespace
}  // namespace statement
