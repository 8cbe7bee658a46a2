#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <vector>

#include "casefile/CaseFile.h"
#include "ReadFile.h"
#include "Succeeded.h"
#include "TempDir.h"

using casefile::CaseFileStatus;
using worksheet::Field;

namespace {

using testsupport::readFile;

// A shared case with a few awkward texts and notes on two fields.
worksheet::CaseRecord sampleRecord() {
  worksheet::CaseRecord r;
  r[Field::tf_case_number] = "CAL-24-0117";
  r[Field::tf_plaintiff_name] = "Zo\xC3\xAB O'Neil \"Jr.\"";
  r[Field::tf_defendant_name] = "Sam \xF0\x9F\x98\x80 Lee";
  r[Field::txtFldChild1] = "Ann";
  r[Field::tf_bdate1] = "01-02-2015";
  r[Field::tf_date] = "03-04-2024";
  // No preparer: the record then has exactly the keys earlier versions wrote.
  r[Field::tf_mother_monthly_income] = "4000";
  r[Field::tf_father_monthly_income] = "6000";
  r[Field::tf_mother_no_overnights] = "200";
  r[Field::tf_father_no_overnights] = "165";
  r[Field::tf_mother_adjusted_actual_income] = "4000";
  r[Field::tf_father_adjusted_actual_income] = "6000";
  r[Field::combinedIncome] = "10000";
  r[Field::adjustedCombinedIncome] = "10000";
  r[Field::lblPercentgAdjustedActIncomMother] = "40.0%";
  r[Field::lblPercentgAdjustedActIncomFather] = "60.0%";
  r.county = "Howard County, Maryland";
  r.selectedIndexCustodyType = 0;
  r.strSharedType = "Shared";
  r.circuitCourt = false;
  return r;
}

casefile::FieldNotes sampleNotes() {
  casefile::FieldNotes notes;
  notes.dictCommentsNotes["1001"] = "Salary\nplus bonus";
  notes.dictCommentsNotes["12"] = "Tab\there";
  notes.dictFootNotes["1010"] = "";
  return notes;
}

// About 20 KB of notes, as a paralegal's case collects them: a comment on
// every money field of both parents.
casefile::FieldNotes longNotes() {
  casefile::FieldNotes notes;
  const std::string paragraph =
      "Per the 2023 W-2 and the last three pay stubs (Exhibit 4), overtime varies by season; "
      "counsel to confirm with the employer before the hearing. ";
  for (int tag = 1001; tag <= 1024; ++tag)
    for (int i = 0; i < 6; ++i) notes.dictCommentsNotes[std::to_string(tag)] += paragraph;
  notes.dictFootNotes["1"] = "Case reopened after the modification motion of 02-11-2024.";
  return notes;
}

struct GoldenCase {
  const char* file;
  casefile::FieldNotes (*notes)();
};

// golden/shared-case.cml was checked by hand against the format: the marker
// first, then the keys in UTF-16 order, bare only for letters and digits,
// escapes, note maps at eight spaces, no line break after the last brace.
// golden/long-notes-case.cml is the same case with 20 KB of notes; the
// install test shows that the desktop still takes it for a case file.
const GoldenCase kGoldenCases[] = {
    {"golden/shared-case.cml", sampleNotes},
    {"golden/long-notes-case.cml", longNotes},
};

class GoldenFile : public testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenFile, ByteForByteWithTheMarkerOnTheFirstLine) {
  const casefile::FormData data = casefile::makeFormData(sampleRecord(), 1234.5f, GetParam().notes());
  const std::string text = casefile::caseFileText(data);
  if (std::getenv("TESK_WRITE_GOLDEN")) std::ofstream(GetParam().file, std::ios::binary) << text;
  const std::string expected = readFile(GetParam().file);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(text, expected);
  EXPECT_EQ(text.rfind("{\n    teskcalFromValue = teskcalFromValue;\n    \"add_expens_fther\" = \"\";\n", 0), 0u);
  const auto read = casefile::readPropertyList(text);
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(*read.value, casefile::formDataToPlist(data));
}
INSTANTIATE_TEST_SUITE_P(CaseFile, GoldenFile, testing::ValuesIn(kGoldenCases), [](const auto& info) {
  return std::string(info.index == 0 ? "SharedCase" : "LongNotesCase");
});

TEST(CaseFile, RecordHasTheFiftyFourKeys) {
  const casefile::PlistValue plist =
      casefile::formDataToPlist(casefile::makeFormData(sampleRecord(), 0.0f, casefile::FieldNotes{}));
  EXPECT_EQ(plist.dict()->size(), 54u);
  const auto& dict = *plist.dict();
  EXPECT_EQ(*dict.at("civil_no").string(), "CAL-24-0117");
  EXPECT_EQ(*dict.at("teskcalFromValue").string(), "teskcalFromValue");
  EXPECT_EQ(*dict.at("court_jurisdiction").string(), "distance");
  EXPECT_EQ(*dict.at("combinedBasicOblicgation").string(), "0");
  EXPECT_EQ(dict.count("tf_preparer"), 0u);
  EXPECT_NE(dict.at("commentNote").dict(), nullptr);
  EXPECT_NE(dict.at("footerNote").dict(), nullptr);
}

// The preparer's name goes into the file under "tf_preparer", only when there
// is one (earlier versions, which ignore keys they do not know, read the rest
// as before), and comes back as the case's preparer.
TEST(CaseFile, PreparerIsWrittenWhenThereIsOneAndReadBack) {
  for (const char* preparer : {"", "J. Smith", "Zo\xC3\xAB \"Z\" O'Neil"}) {
    worksheet::CaseRecord record = sampleRecord();
    record[Field::tf_preparer] = preparer;
    const casefile::FormData data = casefile::makeFormData(record, 0.0f, casefile::FieldNotes{});
    const auto read = casefile::readPropertyList(casefile::caseFileText(data));
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.value->dict()->size(), *preparer ? 55u : 54u) << preparer;
    const auto contents = casefile::caseFileContents(*read.value);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->preparer, *preparer ? std::optional<std::string>(preparer) : std::nullopt);
  }
}

// The keys of the newer rules: "guidelines" only under them, the other three
// only when they hold text, so a classic case writes exactly the 54 keys it
// always wrote.
struct NewerKeysCase {
  const char* name;
  worksheet::Rules rules;
  const char* otherChildrenFather;
  const char* comments;
  std::vector<const char*> added;
};
const NewerKeysCase kNewerKeys[] = {
    {"classic", worksheet::Rules::Classic, "", "", {}},
    {"classic with texts", worksheet::Rules::Classic, "2", "Note", {"other_children_fther", "worksheet_comments"}},
    {"current guidelines", worksheet::Rules::Guidelines2025, "", "", {"guidelines"}},
    {"guidelines of July 2022", worksheet::Rules::Guidelines2022, "", "", {"guidelines"}},
    {"current guidelines with texts",
     worksheet::Rules::Guidelines2025,
     "1",
     "Two\nlines",
     {"guidelines", "other_children_fther", "worksheet_comments"}},
};

TEST(CaseFile, NewerRulesKeysAreWrittenOnlyWhenTheyApply) {
  for (const NewerKeysCase& c : kNewerKeys) {
    worksheet::CaseRecord record = sampleRecord();
    record.rules = c.rules;
    record[Field::other_children_fther] = c.otherChildrenFather;
    record[Field::worksheet_comments] = c.comments;
    const casefile::PlistValue plist =
        casefile::formDataToPlist(casefile::makeFormData(record, 0.0f, casefile::FieldNotes{}));
    const auto& dict = *plist.dict();
    EXPECT_EQ(dict.size(), 54u + c.added.size()) << c.name;
    for (const char* key : c.added) EXPECT_EQ(dict.count(key), 1u) << c.name << ": " << key;
    if (worksheet::isGuidelines(c.rules)) {
      EXPECT_EQ(*dict.at("guidelines").string(), worksheet::rulesName(c.rules)) << c.name;
    }
    EXPECT_EQ(dict.count("other_children_mther"), 0u) << c.name;
  }
}

// The same case in the three forms the reader takes: old-style text (by hand),
// XML and binary (Python's plistlib).
class GuidelinesEncodings : public testing::TestWithParam<const char*> {};
TEST_P(GuidelinesEncodings, ReadTheRulesAndTheirFieldsAndWriteThemBack) {
  const auto read = casefile::readCaseFile(std::string("fixtures/") + GetParam());
  ASSERT_EQ(read.status, CaseFileStatus::Ok) << read.errorDescription;
  const auto& c = *read.contents;
  EXPECT_EQ(c.guidelines, "2020-10-01");
  EXPECT_EQ(c.fields.at(Field::other_children_fther), "1");
  EXPECT_EQ(c.fields.count(Field::other_children_mther), 0u);
  EXPECT_EQ(c.fields.at(Field::worksheet_comments),
            "The father's other child lives with him.\nNo third-party benefits.");

  // Written back by our writer and read again: the same texts, and the
  // previous version's name of the current guidelines written as today's.
  worksheet::CaseRecord record = sampleRecord();
  record.rules = *worksheet::rulesFromName(*c.guidelines);
  for (const auto& [field, text] : c.fields) record[field] = text;
  TempDir dir;
  const auto path = dir.path() / "again.cml";
  ASSERT_TRUE(testsupport::succeeded(
      casefile::writeCaseFile(path, casefile::makeFormData(record, 0.0f, casefile::FieldNotes{}))));
  const auto again = casefile::readCaseFile(path);
  ASSERT_EQ(again.status, CaseFileStatus::Ok);
  EXPECT_EQ(again.contents->guidelines, "2025-10-01");
  for (const auto& [field, text] : c.fields) EXPECT_EQ(again.contents->fields.at(field), text);
}
INSTANTIATE_TEST_SUITE_P(CaseFile, GuidelinesEncodings,
                         testing::Values("guidelines-oldstyle.cml", "guidelines-xml.cml", "guidelines-binary.cml"));

TEST(CaseFile, RulesNames) {
  // Each set by its own name; the previous version's "2020-10-01" is the current set.
  for (worksheet::Rules rules : worksheet::kAllRules)
    EXPECT_EQ(worksheet::rulesFromName(worksheet::rulesName(rules)), rules);
  EXPECT_EQ(worksheet::rulesName(worksheet::Rules::Guidelines2025), "2025-10-01");
  EXPECT_EQ(worksheet::rulesName(worksheet::Rules::Guidelines2022), "2022-07-01");
  EXPECT_EQ(worksheet::rulesName(worksheet::Rules::Classic), "classic");
  EXPECT_EQ(worksheet::rulesFromName("2020-10-01"), worksheet::Rules::Guidelines2025);
  for (const char* unknown : {"", "Classic", "2020-10-1", " 2020-10-01", "2024-08-01", "2022-07-1", "2025-10-01 "})
    EXPECT_EQ(worksheet::rulesFromName(unknown), std::nullopt) << unknown;
}

struct PercentCase {
  const char* overnights;
  const char* saved;
};
// 237 and 128 are the shared defaults quoted for the file; a text that is no
// number reads 0.
const PercentCase kPercentCases[] = {
    {"237", "64.93"}, {"128", "35.07"}, {"200", "54.79"}, {"165", "45.21"},  {"365", "100.00"},
    {"0", "0.00"},    {"", "0.00"},     {"abc", "0.00"},  {"400", "109.59"}, {"-35", "-9.59"},
};

class OvernightPercentage : public testing::TestWithParam<PercentCase> {};
TEST_P(OvernightPercentage, FormatsTheShareOfTheYear) {
  EXPECT_EQ(casefile::overnightPercentage(GetParam().overnights), GetParam().saved);
}
INSTANTIATE_TEST_SUITE_P(CaseFile, OvernightPercentage, testing::ValuesIn(kPercentCases));

TEST(CaseFile, AwkwardNamesSurviveSaveAndRead) {
  TempDir dir;
  const char* const names[] = {
      "O\"Brien", "back\\slash", "two\nlines",        "tab\there",           "Jos\xC3\xA9", "\xF0\x9F\x98\x80 smile",
      "",         "{ a = b; }",  "\\U00e9 literally", "/* not a comment */", "\r\n",
  };
  for (const char* name : names) {
    worksheet::CaseRecord record = sampleRecord();
    record[Field::tf_plaintiff_name] = name;
    record[Field::txtFldChild6] = name;
    casefile::FieldNotes notes;
    notes.dictFootNotes["2"] = name;
    const auto path = dir.path() / "names.cml";
    ASSERT_TRUE(testsupport::succeeded(casefile::writeCaseFile(path, casefile::makeFormData(record, 0.0f, notes))));
    const std::string text = readFile(path);
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return c == '\n' || (c >= 0x20 && c < 0x7F); }))
        << "the file should be plain ASCII";
    const auto read = casefile::readCaseFile(path);
    ASSERT_EQ(read.status, CaseFileStatus::Ok) << read.errorDescription;
    EXPECT_EQ(read.contents->fields.at(Field::tf_plaintiff_name), name);
    EXPECT_EQ(read.contents->fields.at(Field::txtFldChild6), name);
    EXPECT_EQ(read.contents->notes.dictFootNotes.at("2"), name);
  }
}

TEST(CaseFile, EveryStoredFieldAndNoteComesBack) {
  TempDir dir;
  worksheet::CaseRecord record = sampleRecord();
  for (const auto& entry : casefile::kCaseFileFieldKeys)
    record[entry.field] = std::string(worksheet::fieldName(entry.field)) + " text";
  const auto path = dir.path() / "all.cml";
  ASSERT_TRUE(
      testsupport::succeeded(casefile::writeCaseFile(path, casefile::makeFormData(record, 0.0f, sampleNotes()))));
  const auto read = casefile::readCaseFile(path);
  ASSERT_EQ(read.status, CaseFileStatus::Ok);
  for (const auto& entry : casefile::kCaseFileFieldKeys)
    EXPECT_EQ(read.contents->fields.at(entry.field), record[entry.field]) << entry.key;
  EXPECT_EQ(read.contents->county, "Howard County, Maryland");
  EXPECT_EQ(read.contents->custodyType, "Shared");
  EXPECT_EQ(read.contents->courtJurisdiction, "distance");
  EXPECT_EQ(read.contents->notes.dictCommentsNotes, sampleNotes().dictCommentsNotes);
  EXPECT_EQ(read.contents->notes.dictFootNotes, sampleNotes().dictFootNotes);
}

// Made with Python's plistlib (an independent writer) from the same dictionary.
class OtherEncodings : public testing::TestWithParam<const char*> {};
TEST_P(OtherEncodings, OpenAsACase) {
  const auto read = casefile::readCaseFile(std::string("fixtures/") + GetParam());
  ASSERT_EQ(read.status, CaseFileStatus::Ok) << read.errorDescription;
  const auto& c = *read.contents;
  EXPECT_EQ(c.fields.at(Field::tf_plaintiff_name), "Zo\xC3\xAB O'Neil \"Jr.\"");
  EXPECT_EQ(c.fields.at(Field::tf_defendant_name), "Sam \xF0\x9F\x98\x80 Lee");
  EXPECT_EQ(c.fields.at(Field::tf_mother_no_overnights), "200");
  EXPECT_EQ(c.fields.count(Field::txtFldChild2), 0u) << "a missing key stays absent";
  EXPECT_EQ(c.county, "Howard County, Maryland");
  EXPECT_EQ(c.courtJurisdiction, "distance");
  EXPECT_EQ(c.notes.dictCommentsNotes.at("1001"), "Salary\nplus bonus");
  EXPECT_EQ(c.notes.dictFootNotes.at("1010"), "");
}
INSTANTIATE_TEST_SUITE_P(CaseFile, OtherEncodings, testing::Values("case-xml.cml", "case-binary.cml"));

struct RefusedCase {
  const char* name;
  std::string contents;
  CaseFileStatus status;
};

class RefusedFile : public testing::TestWithParam<RefusedCase> {};
TEST_P(RefusedFile, GivesItsStatus) {
  TempDir dir;
  const auto path = dir.path() / "x.cml";
  std::ofstream(path, std::ios::binary) << GetParam().contents;
  const auto read = casefile::readCaseFile(path);
  EXPECT_EQ(read.status, GetParam().status);
  EXPECT_FALSE(read.contents.has_value());
  if (read.status == CaseFileStatus::NotPropertyList) {
    EXPECT_FALSE(read.errorDescription.empty());
  }
}
INSTANTIATE_TEST_SUITE_P(
    CaseFile, RefusedFile,
    testing::Values(
        RefusedCase{"NoMarker", "{ \"case_number\" = 12; }", CaseFileStatus::NotCaseFile},
        RefusedCase{"MarkerInANestedMap", "{ a = { teskcalFromValue = x; }; }", CaseFileStatus::NotCaseFile},
        RefusedCase{"NotADictionary", "( teskcalFromValue )", CaseFileStatus::NotCaseFile},
        RefusedCase{"BareWord", "teskcalFromValue", CaseFileStatus::NotCaseFile},
        RefusedCase{"Garbage", "%PDF-1.4 \x01\x02", CaseFileStatus::NotPropertyList},
        RefusedCase{"Truncated", "{ teskcalFromValue = teskcalFromValue; \"case_", CaseFileStatus::NotPropertyList},
        RefusedCase{"Empty", "", CaseFileStatus::NotPropertyList},
        // A NUL written as an old-style escape is refused, as XML and binary
        // lists refuse one; it once printed "SMITH?HIDDEN" and read "6\00000" as 6.
        RefusedCase{"NulEscapeInAName", R"({ teskcalFromValue = x; "plentiff_name" = "SMITH\000HIDDEN"; })",
                    CaseFileStatus::NotPropertyList},
        RefusedCase{"NulEscapeInOvernights", R"({ teskcalFromValue = x; "no_of_overnight_mther" = "6\00000"; })",
                    CaseFileStatus::NotPropertyList},
        RefusedCase{"NulUnicodeEscapeInANote", R"({ teskcalFromValue = x; footerNote = { 1010 = "a\U0000b"; }; })",
                    CaseFileStatus::NotPropertyList},
        RefusedCase{"NulEscapeInAKey", R"({ teskcalFromValue = x; "a\0" = b; })", CaseFileStatus::NotPropertyList}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CaseFile, MarkerWithAnyValueIsACaseFile) {
  const auto read = casefile::caseFileContents(*casefile::readPropertyList("{ teskcalFromValue = 1; }").value);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->fields.empty());
  EXPECT_FALSE(read->county);
}

TEST(CaseFile, MissingFileIsUnreadableWithADescription) {
  const auto read = casefile::readCaseFile("/nonexistent/folder/case.cml");
  EXPECT_EQ(read.status, CaseFileStatus::Unreadable);
  EXPECT_NE(read.errorDescription.find("case.cml"), std::string::npos);
  TempDir dir;
  EXPECT_EQ(casefile::readCaseFile(dir.path()).status, CaseFileStatus::Unreadable) << "a folder is not a file";
}

struct FilterCase {
  const char* name;
  bool shown;
};
const FilterCase kFilterCases[] = {
    {"a.cml", true},
    {"A.CML", true},
    {"case.Cml", true},
    {"notes", true},
    {"Cases", true},
    {"/home/u/My.Folder/x.cml", true},
    {"trailing.", true},
    {"a.pdf", false},
    {"a.cml.txt", false},
    {"a.cmlx", false},
    {"/home/u/dir.cml/notes.txt", false},
};
class OpenPanelFilter : public testing::TestWithParam<FilterCase> {};
TEST_P(OpenPanelFilter, ListsCaseFilesAndFolders) {
  EXPECT_EQ(casefile::shouldShowFilename(GetParam().name), GetParam().shown) << GetParam().name;
}
INSTANTIATE_TEST_SUITE_P(CaseFile, OpenPanelFilter, testing::ValuesIn(kFilterCases));

TEST(CaseFile, AlertTexts) {
  EXPECT_EQ(casefile::savingErrorMessage("X"), "Error saving document.\n X");
  EXPECT_EQ(casefile::openingErrorMessage("X"), "Error opening CML document.\n X");
  EXPECT_EQ(casefile::readingErrorMessage("X"), "Error reading CML document.\n X");
}

// Every prefix and many single-byte corruptions of a real case file either
// read or fail with an error; none crashes (the sanitizer build checks more).
TEST(CaseFile, TruncatedAndCorruptedFilesFailCleanly) {
  const std::string text = casefile::caseFileText(casefile::makeFormData(sampleRecord(), 1234.5f, sampleNotes()));
  for (std::size_t n = 0; n < text.size(); ++n) {
    const auto read = casefile::readPropertyList(std::string_view(text).substr(0, n));
    EXPECT_FALSE(read) << "a prefix of " << n << " bytes should not read";
  }
  std::size_t readable = 0;
  for (std::size_t i = 0; i < text.size(); i += 3) {
    for (const char replacement : {'\0', '"', '{', '}', ';', '\\', '\xFF'}) {
      std::string damaged = text;
      damaged[i] = replacement;
      const auto read = casefile::readPropertyList(damaged);
      if (read)
        ++readable;
      else
        EXPECT_FALSE(read.error.empty());
    }
  }
  EXPECT_GT(readable, 0u) << "some replacements land inside quoted text and still read";
}

}  // namespace
