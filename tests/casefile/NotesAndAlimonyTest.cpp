/*
 * Checks that field tags are distinct, positive and fixed, that the two note maps store and read
 * texts by tag, and that alimony records survive a save and an open through casefile's writer and
 * reader. Each alimony test works in its own TempDir and writes or reads the fixed name
 * "Cal-Alominy.cml" there. filledRecord gives a record with every alimony key set, so a round trip
 * can be compared whole. Path and read cases are tables: each row pairs a path or a file body with
 * the status, record presence and alert title the reader must give for it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "casefile/AlimonyFile.h"
#include "casefile/FieldNotes.h"
#include "casefile/PropertyList.h"
#include "ReadFile.h"
#include "Succeeded.h"
#include "TempDir.h"

using worksheet::Field;

namespace {

using testsupport::readFile;

// ---- field tags --------------------------------------------------------

TEST(FieldTags, AreDistinctAndPositive) {
  // Each set's insert reports false in .second for a value already present, which is how a
  // repeated tag or a field tagged twice is caught.
  std::set<int> tags;
  std::set<Field> fields;
  for (const auto& entry : casefile::kFieldTags) {
    EXPECT_GT(entry.tag, 0);
    EXPECT_TRUE(tags.insert(entry.tag).second) << "tag " << entry.tag << " used twice";
    EXPECT_TRUE(fields.insert(entry.field).second) << worksheet::fieldName(entry.field) << " tagged twice";
  }
}

// Tags are stored in users' files: these values must never change.
TEST(FieldTags, FixedValues) {
  EXPECT_EQ(casefile::fieldTag(Field::tf_cash_medical_support), 1010);
  EXPECT_EQ(casefile::fieldTag(Field::tf_father_cash_medical_support), 1022);
  EXPECT_EQ(casefile::fieldTag(Field::tf_mother_monthly_income), 1001);
  EXPECT_EQ(casefile::fieldTag(Field::tf_father_monthly_income), 1013);
  EXPECT_EQ(casefile::fieldTag(Field::txtFldChild3), 103);
  EXPECT_EQ(casefile::fieldTag(Field::tf_case_number), 1);
  // No entry of kFieldTags can have tag 0, since every tag must be above zero, so 0 marks a field
  // outside the table.
  EXPECT_EQ(casefile::fieldTag(Field::combinedIncome), 0) << "labels carry no notes";
  // The decimal text of the tag is the key both note maps use, as "1001" below shows.
  EXPECT_EQ(casefile::noteKey(1010), "1010");
}

// ---- note maps ---------------------------------------------------------

TEST(FieldNotes, MissingNoteReadsEmptyAndDoneStoresEvenEmptyText) {
  casefile::FieldNotes notes;
  // Asking for a missing note gives "" without inserting a key, so merely showing a field's notes
  // leaves the maps unchanged.
  EXPECT_EQ(notes.text(casefile::NoteKind::Comment, 1001), "");
  EXPECT_TRUE(notes.dictCommentsNotes.empty()) << "reading does not create an entry";
  // The title string "Comment" picks the comment map, and even empty text is kept as an entry.
  notes.storeFromEditor("Comment", 1001, "");
  ASSERT_EQ(notes.dictCommentsNotes.count("1001"), 1u);
  EXPECT_EQ(notes.dictCommentsNotes.at("1001"), "");
  EXPECT_TRUE(notes.dictFootNotes.empty());
}

TEST(FieldNotes, FootnoteAndCommentOfAFieldAreIndependent) {
  casefile::FieldNotes notes;
  // noteTitle's text and the literal "Footnote" choose the same map, so the third store replaces
  // "foot" for tag 5 and leaves the comment alone.
  notes.storeFromEditor(casefile::noteTitle(casefile::NoteKind::Footnote), 5, "foot");
  notes.storeFromEditor(casefile::noteTitle(casefile::NoteKind::Comment), 5, "comment");
  notes.storeFromEditor("Footnote", 5, "foot again");
  EXPECT_EQ(notes.text(casefile::NoteKind::Footnote, 5), "foot again");
  EXPECT_EQ(notes.text(casefile::NoteKind::Comment, 5), "comment");
  // clear empties both maps at once.
  notes.clear();
  EXPECT_TRUE(notes.dictFootNotes.empty() && notes.dictCommentsNotes.empty());
}

// ---- alimony file -----------------------------------------------------------

casefile::AlimonyRecord filledRecord() {
  casefile::AlimonyRecord record;
  // Every key is first set to "1"; the two names then add a quote, an apostrophe and a comma, so
  // the writer's quoting is exercised.
  for (const auto& key : casefile::alimonyKeys()) record[std::string(key.key)] = "1";
  record["PlentifName"] = "Mary O'Hara \"Molly\"";
  record["CountyState"] = "Fairfax, VA";
  return record;
}

TEST(AlimonyFile, KeysAndPaths) {
  const auto& keys = casefile::alimonyKeys();
  std::set<std::string_view> names;
  for (const auto& key : keys) names.insert(key.key);
  // 29 distinct names; the writer test below counts one line per key against this.
  EXPECT_EQ(names.size(), 29u);
  EXPECT_EQ(casefile::alimonyValueExpression(keys.front()),
            "document.getElementById(\"headertable\").rows[0].cells[0].children[0].value");
  EXPECT_EQ(casefile::alimonyValueExpression(keys.back()),
            "document.getElementById(\"tblDurationFormula\").rows[8].cells[3].children[0].value");
}

TEST(AlimonyFile, SetValueScriptCannotBreakOutOfItsString) {
  const auto& key = casefile::alimonyKeys().front();
  EXPECT_EQ(casefile::alimonySetValueScript(key, "a\"); alert(1); (\"\\\n</script>\xC3\xA9"),
            casefile::alimonyValueExpression(key) +
                " = \"a\\u0022); alert(1); (\\u0022\\u005c\\u000a\\u003c/script>\\u00e9\";");
}

TEST(AlimonyFile, AllEmptyWritesTwentyNineQuotedEmptyEntries) {
  // An empty record still writes all 29 keys with empty values.
  const std::string text = casefile::writeAlimonyText({});
  EXPECT_EQ(text.rfind("{\n    AAMLh = \"\";\n    AAMLw = \"\";\n    AAMLwk = \"\";\n    AAMmDuration = \"\";\n", 0),
            0u)
      << "keys in UTF-16 order: AAMLh before AAMmDuration";
  // 30 newlines: one after "{" and one after each of the 29 entries, with the closing "}" last and
  // unterminated.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 30);
  EXPECT_EQ(text.back(), '}');
}

TEST(AlimonyFile, SaveThenOpenGivesTheSameTexts) {
  TempDir dir;
  // Given a folder, saveAlimonyFile writes Cal-Alominy.cml inside it.
  ASSERT_TRUE(testsupport::succeeded(casefile::saveAlimonyFile(dir.path(), filledRecord())));
  const auto path = dir.path() / "Cal-Alominy.cml";
  // The folder name "tesk-test-XXXXXX" holds no dot, so the path passes.
  const auto opened = casefile::readAlimonyFile(path).record;
  ASSERT_TRUE(opened);
  EXPECT_EQ(*opened, filledRecord());
  // A second save replaces the file without asking.
  auto changed = filledRecord();
  // Only one value differs, so reading it back shows the second file is the one now on disk.
  changed["YearsMrg"] = "12";
  ASSERT_TRUE(testsupport::succeeded(casefile::saveAlimonyFile(dir.path(), changed)));
  EXPECT_EQ(casefile::readAlimonyFile(path).record->at("YearsMrg"), "12");
}

TEST(AlimonyFile, ChoosingAFileInsteadOfAFolderFails) {
  TempDir dir;
  std::ofstream(dir.path() / "file") << "keep";
  // The target is an existing file, not a folder; the save must fail and leave its contents as
  // they were.
  EXPECT_FALSE(casefile::saveAlimonyFile(dir.path() / "file", filledRecord()).ok());
  EXPECT_EQ(readFile(dir.path() / "file"), "keep");
}

// The page's one-line fields drop line breaks, and the page hands a text back
// only up to a NUL: a round trip through the calculator would lose both
// unseen, so such texts are refused when saving and when opening.
TEST(AlimonyFile, TextsWithLineBreaksOrNulAreRefusedBothWays) {
  // The length-taking constructor keeps the NUL inside the string, which the const char*
  // constructor would stop at; a lone "\r" counts as a line break too.
  const std::string unkeepable[] = {std::string("Mary\0 O'Hara", 13), "Mary\nO'Hara", "Mary\r\nO'Hara", "Mary\r"};
  for (const std::string& text : unkeepable) {
    TempDir dir;
    auto record = filledRecord();
    record["PlentifName"] = text;
    const auto error = casefile::saveAlimonyFile(dir.path(), record);
    ASSERT_FALSE(error.ok()) << testing::PrintToString(text);
    EXPECT_NE(error.description().find("\u201CPlentifName\u201D holds a line break or a NUL character"),
              std::string::npos)
        << error.description();
    // The save is refused before anything reaches the folder.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Cal-Alominy.cml")) << "nothing is written";

    // A file written by another program: refused, not opened with the text cut.
    const auto path = dir.path() / "Cal-Alominy.cml";
    // writeAlimonyText skips the check saveAlimonyFile makes, so it can produce the refused file
    // the reader must reject.
    std::ofstream(path, std::ios::binary) << casefile::writeAlimonyText(record);
    const auto read = casefile::readAlimonyFile(path);
    EXPECT_EQ(read.status, casefile::AlimonyReadStatus::UnkeepableText) << testing::PrintToString(text);
    EXPECT_FALSE(read.record);
    EXPECT_NE(casefile::alimonyReadFailureAlert(read, path).message.find("\u201CPlentifName\u201D"), std::string::npos);
  }
  // A tab and every other character the page keeps survive the round trip.
  TempDir dir;
  auto record = filledRecord();
  // A tab, a two-byte UTF-8 character and the control byte 0x01 are all kept.
  record["PlentifName"] = "Mary\tO'Hara \xC3\xA9\x01";
  ASSERT_TRUE(testsupport::succeeded(casefile::saveAlimonyFile(dir.path(), record)));
  EXPECT_EQ(casefile::readAlimonyFile(dir.path() / "Cal-Alominy.cml").record, record);
}

// One path and whether the open rule should let it through.
struct PathCase {
  const char* path;
  bool accepted;
};
// The file's name split at every "." must give exactly two parts, the second
// "cml"; the folders do not count. The mended fault: the whole path was split,
// so a home folder such as "/home/j.smith" made every file unopenable.
const PathCase kPathCases[] = {
    {"/home/u/Cal-Alominy.cml", true},
    {"/home/u/x.cml", true},
    {"/home/u/my.cases/Cal-Alominy.cml", true},
    {"/home/j.smith/Cal-Alominy.cml", true},
    {"/home/u/.local/share/v1.2/Cal-Alominy.cml", true},
    {"Cal-Alominy.cml", true},
    // Refused by name, as earlier versions refused them.
    {"/home/u/Cal-Alominy.CML", false},
    {"/home/u/Cal-Alominy", false},
    {"/home/u/a.cml.bak", false},
    {"/home/u/a.b.cml", false},
    {"/home/j.smith/a.b.cml", false},
    {"/home/u/a.txt", false},
    {"/home/u.cml/notes", false},
};
class AlimonyOpenPath : public testing::TestWithParam<PathCase> {};
TEST_P(AlimonyOpenPath, FollowsTheOneDotRule) {
  // Only the path's text is judged here; no file is created.
  EXPECT_EQ(casefile::alimonyOpenPathAccepted(GetParam().path), GetParam().accepted) << GetParam().path;
}
INSTANTIATE_TEST_SUITE_P(AlimonyFile, AlimonyOpenPath, testing::ValuesIn(kPathCases));

// What Save writes into a folder with dots in its path, Open reads back.
TEST(AlimonyFile, SavedIntoADottedFolderOpensAgain) {
  TempDir dir;
  // Both folder names hold a dot, one of them leading, yet the file name itself keeps exactly one.
  const auto folder = dir.path() / "j.smith" / ".cases";
  std::filesystem::create_directories(folder);
  const auto record = filledRecord();
  ASSERT_TRUE(testsupport::succeeded(casefile::saveAlimonyFile(folder, record)));
  const auto read = casefile::readAlimonyFile(folder / "Cal-Alominy.cml");
  EXPECT_EQ(read.status, casefile::AlimonyReadStatus::Ok);
  EXPECT_EQ(read.record, record);
}

TEST(AlimonyFile, OpenNeedsADictionaryAndFillsMissingKeysEmpty) {
  TempDir dir;
  const auto path = dir.path() / "a.cml";
  // A parenthesised list reads as an array, not a dictionary, so no record comes back.
  std::ofstream(path) << "( not, a, dictionary )";
  EXPECT_FALSE(casefile::readAlimonyFile(path).record);
  // trunc replaces the earlier contents rather than appending to them.
  std::ofstream(path, std::ios::trunc) << "{ teskcalFromValue = teskcalFromValue; TXa = 12; }";
  const auto opened = casefile::readAlimonyFile(path).record;
  ASSERT_TRUE(opened);
  // The record comes back with exactly 29 keys: TXa keeps its text and any key the file lacks,
  // such as CaseNumber, reads as "".
  EXPECT_EQ(opened->size(), 29u);
  EXPECT_EQ(opened->at("TXa"), "12");
  EXPECT_EQ(opened->at("CaseNumber"), "");
  // A file that does not exist gives no record either.
  EXPECT_FALSE(casefile::readAlimonyFile(dir.path() / "missing.cml").record);
}

struct ReadCase {
  const char* name;
  // relativePath may include a folder, which the test creates before writing.
  const char* relativePath;  // under the test's folder; nullptr: not written
  const char* contents;
  casefile::AlimonyReadStatus status;
  // The empty title goes with Ok, the one status that raises no alert.
  const char* title;  // of the alert, for the failures
};
// What the calculator's Open makes of each kind of file it may be shown.
const ReadCase kReadCases[] = {
    {"alimony", "Cal-Alominy.cml", "{ YearsMrg = 12; PlentifName = \"O'Hara\"; }", casefile::AlimonyReadStatus::Ok, ""},
    {"dot folder", "my.cases/Cal-Alominy.cml", "{ YearsMrg = 12; }", casefile::AlimonyReadStatus::Ok, ""},
    {"two dots in the name", "Cal-Alominy.old.cml", "{ YearsMrg = 12; }", casefile::AlimonyReadStatus::PathNotAccepted,
     "Warning"},
    {"missing", nullptr, "", casefile::AlimonyReadStatus::Unreadable, "TESK Zizo"},
    {"not a property list", "a.cml", "{ YearsMrg = ", casefile::AlimonyReadStatus::NotPropertyList, "TESK Zizo"},
    {"array", "a.cml", "( YearsMrg, 12 )", casefile::AlimonyReadStatus::NotDictionary, "Warning"},
    {"worksheet case", "child_support.cml", "{ teskcalFromValue = teskcalFromValue; case_number = C1; }",
     casefile::AlimonyReadStatus::WorksheetCaseFile, "Warning"},
    {"other dictionary", "a.cml", "{ color = blue; }", casefile::AlimonyReadStatus::NoAlimonyFields, "Warning"},
    {"line break", "Cal-Alominy.cml", "{ YearsMrg = 12; PlentifName = \"Mary\\nO'Hara\"; }",
     casefile::AlimonyReadStatus::UnkeepableText, "Warning"},
};

TEST(AlimonyFile, ReadTellsEachKindOfFileApartAndNamesItInTheAlert) {
  for (const ReadCase& c : kReadCases) {
    TempDir dir;
    // Without a relativePath the default name is used but nothing is written there, so the file is
    // missing.
    const auto path = dir.path() / (c.relativePath ? c.relativePath : "Cal-Alominy.cml");
    if (c.relativePath) {
      std::filesystem::create_directories(path.parent_path());
      std::ofstream(path) << c.contents;
    }
    const casefile::AlimonyReadResult read = casefile::readAlimonyFile(path);
    EXPECT_EQ(read.status, c.status) << c.name;
    // A record comes back exactly for the three statuses where the file parsed as a dictionary;
    // every other status leaves it empty.
    EXPECT_EQ(read.record.has_value(), c.status == casefile::AlimonyReadStatus::Ok ||
                                           c.status == casefile::AlimonyReadStatus::WorksheetCaseFile ||
                                           c.status == casefile::AlimonyReadStatus::NoAlimonyFields)
        << c.name;
    const casefile::AlimonyAlertText alert = casefile::alimonyReadFailureAlert(read, path);
    EXPECT_EQ(alert.title, c.title) << c.name;
    if (c.status != casefile::AlimonyReadStatus::Ok) {
      // Each failure message quotes the full path between curly quotes.
      EXPECT_NE(alert.message.find("\u201C" + path.string() + "\u201D"), std::string::npos) << alert.message;
    }
  }
}

TEST(AlimonyFile, ReadGivesTheStoredTextsOfAnAlimonyFile) {
  TempDir dir;
  // The backslash-escaped quotes inside the quoted value must come back as plain quotes.
  std::ofstream(dir.path() / "Cal-Alominy.cml") << "{ YearsMrg = 12; PlentifName = \"O'Hara \\\"Molly\\\"\"; }";
  const auto read = casefile::readAlimonyFile(dir.path() / "Cal-Alominy.cml");
  ASSERT_TRUE(read);
  EXPECT_EQ(read.record->at("PlentifName"), "O'Hara \"Molly\"");
  EXPECT_EQ(read.record->at("YearsMrg"), "12");
  // TXa is absent from the file, so it reads back as "".
  EXPECT_EQ(read.record->at("TXa"), "");
}

TEST(AlimonyFile, SaveFailureNamesTheFileAndTheReason) {
  // The message joins the chosen folder with the fixed file name, then puts the system's reason on
  // the next line.
  EXPECT_EQ(casefile::alimonySaveFailureMessage("/home/u/file", "Not a directory"),
            "The alimony calculation was not saved to \u201C/home/u/file/Cal-Alominy.cml\u201D.\nNot a directory");
}

}  // namespace
