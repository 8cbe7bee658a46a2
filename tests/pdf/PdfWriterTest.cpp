// The PDF writer: its value map, the court line, the warning for unknown
// keys, saving, and what the drawing commands put on a real page.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "pdf/HaruSurface.h"
#include "pdf/LayoutRecord.h"
#include "pdf/LayoutRunner.h"
#include "pdf/PDF.h"
#include "pdf/Security.h"
#include "Succeeded.h"
#include "TempDir.h"
#include "pdf/TemplateKeys.h"
#include "PdfSupport.h"
#include "pdf/TextCodec.h"

namespace {

using testsupport::readPdf;

struct LabelCase {
  int mode;
  const wchar_t* plaintiff;
  const wchar_t* defendant;
  const wchar_t* parent1;
  const wchar_t* parent2;
};

// The party labels by mode; outside 1..6 the keys do not exist and read empty.
TEST(PdfValues, PartyLabelsFollowTheMode) {
  const LabelCase cases[] = {
      {1, L"Plaintiff", L"Defendant", L"Mother", L"Father"},
      {2, L"Plaintiff", L"Defendant", L"Mother", L"Father"},
      {5, L"Plaintiff", L"Defendant", L"Mother", L"Father"},
      {3, L"Plaintiff  (Parent 1)", L"Defendant (Parent 2)", L"Parent 1", L"Parent 2"},
      {4, L"Plaintiff  (Parent 1)", L"Defendant (Parent 2)", L"Parent 1", L"Parent 2"},
      {6, L"Plaintiff  (Parent 1)", L"Defendant (Parent 2)", L"Parent 1", L"Parent 2"},
      {0, L"", L"", L"", L""},
      {7, L"", L"", L"", L""},
  };
  for (const LabelCase& c : cases) {
    PDF pdf(static_cast<PDF::Mode>(c.mode), PDF::CircuitCourt, testsupport::tempPath("labels.pdf"));
    EXPECT_EQ(pdf.getValue(L"plaintiff_m"), c.plaintiff) << c.mode;
    EXPECT_EQ(pdf.getValue(L"defendant_d"), c.defendant) << c.mode;
    EXPECT_EQ(pdf.getValue(L"parent1_m"), c.parent1) << c.mode;
    EXPECT_EQ(pdf.getValue(L"parent2_d"), c.parent2) << c.mode;
    EXPECT_EQ(pdf.values().contains(L"parent1_m"), c.mode >= 1 && c.mode <= 6) << c.mode;
  }
}

struct CourtCase {
  int courtType;
  const char* county;  // as stored
  const wchar_t* line;
};

// The caption's court line: the Circuit Court "for <county>, Maryland", the
// District Court "of Maryland for <county>", the stored typos mended.
TEST(PdfValues, CourtLineByCourtType) {
  const CourtCase cases[] = {
      {1, "Howard County, Maryland", L"In the Circuit Court for Howard County, Maryland"},
      {2, "Howard County, Maryland", L"District Court of Maryland for Howard County"},
      {3, "Howard County, Maryland", L"In the  Court for Howard County, Maryland"},  // no court name: two blanks
      {1, "St.Mary 's County, Maryland", L"In the Circuit Court for St. Mary's County, Maryland"},
      {2, "St.Mary 's County, Maryland", L"District Court of Maryland for St. Mary's County"},
      {1, "Queen Anne's County Maryland", L"In the Circuit Court for Queen Anne's County, Maryland"},
      {2, "Queen Anne's County Maryland", L"District Court of Maryland for Queen Anne's County"},
      {1, "Baltimore City, Maryland", L"In the Circuit Court for Baltimore City, Maryland"},
      {2, "Baltimore City, Maryland", L"District Court of Maryland for Baltimore City"},
      {2, "", L"District Court of Maryland for "},
  };
  for (const CourtCase& c : cases) {
    PDF pdf(PDF::Shared, static_cast<PDF::CourtType>(c.courtType), testsupport::tempPath("court.pdf"));
    pdf.addValue("court", c.county);
    EXPECT_EQ(pdf.getValue(L"court"), c.line) << c.courtType << " " << c.county;
    EXPECT_EQ(pdf.values().at(L"court"), pdf::fromUtf8(c.county)) << "the stored title is kept";
  }
}

TEST(PdfValues, UnknownKeyIsReportedAndStoredAllTheSame) {
  PDF pdf(PDF::SoleMother, PDF::CircuitCourt, testsupport::tempPath("unknown.pdf"));
  testing::internal::CaptureStderr();
  pdf.addValue("line4_zz", "300");
  pdf.addValue("line4_zz", "301");  // known by now: no second warning
  pdf.addValue("line4_ca", "302");  // the sole worksheet's own line
  pdf.addValue("plaintiff", "José Núñez");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "WARNING!!! PDFDocument: trying to add unknown field: line4_zz\n");
  EXPECT_EQ(pdf.getValue(L"line4_zz"), L"301");
  EXPECT_EQ(pdf.getValue(L"line4_ca"), L"302");
  EXPECT_EQ(pdf.getValue(L"plaintiff"), L"José Núñez");
  EXPECT_EQ(pdf.getValue(L"no_such_key"), L"");
  EXPECT_EQ(pdf.getValue(L"fnn3"), L"");
}

// Both lists are filled for every mode; every stored record deciphers with
// the build's keys to a record the encipherer's checks accept, and fits the
// stored form's size (vector block plus 1 to 22 cipher blocks, in base64).
TEST(PdfTemplates, EveryStoredRecordDeciphersToAGoodRecord) {
  PDF pdf(static_cast<PDF::Mode>(0), PDF::CircuitCourt, testsupport::tempPath("templates.pdf"));
  ASSERT_FALSE(pdf.soleTemplate().empty());
  ASSERT_FALSE(pdf.sharedTemplate().empty());
  for (const auto* list : {&pdf.soleTemplate(), &pdf.sharedTemplate()}) {
    for (std::wstring_view stored : *list) {
      EXPECT_GE(stored.size(), 24u);
      EXPECT_LE(stored.size(), 248u);
      const std::wstring record = Security::decrypt(stored, pdf::kTemplateKey1, pdf::kTemplateKey2);
      ASSERT_FALSE(record.empty());
      EXPECT_FALSE(pdf::checkLayoutRecord(record).has_value()) << testsupport::utf8(record);
    }
  }
}

std::set<std::string> valueKeysOf(const std::vector<std::wstring_view>& list) {
  std::set<std::string> keys;
  for (std::wstring_view stored : list) {
    const auto fields = pdf::readLayoutFields(Security::decrypt(stored, pdf::kTemplateKey1, pdf::kTemplateKey2));
    if (fields.size() >= 11 && fields[9] == L"d") keys.insert(testsupport::utf8(fields[10]));
  }
  return keys;
}

// Every value the value map fills for a worksheet has a place on it.
TEST(PdfTemplates, EachWorksheetPrintsItsValues) {
  // clang-format off
  const std::set<std::string> common = {
      "court", "casenum", "plaintiff", "defendant", "plaintiff_m", "defendant_d", "parent1_m", "parent2_d",
      "childn1", "childn2", "childn3", "childn4", "childn5", "childn6", "bday1", "bday2", "bday3", "bday4",
      "bday5", "bday6", "monthly_income_m", "monthly_income_f", "existing_child_supp_pay_m",
      "existing_child_supp_pay_f", "alimony_paid_m", "alimony_paid_f", "alimony_awarded_m", "alimony_awarded_f",
      "line1_c", "line2_m", "line2_f", "line2_c", "line3_m", "line3_f", "line4_c", "line5_c", "line6_m",
      "line6_f", "line7_m", "line7_f", "line8_m", "line8_f", "work_related_child_exp_m",
      "work_related_child_exp_f", "health_ins_pay_m", "health_ins_pay_f", "extraordinary_m", "extraordinary_f",
      "cmedsup_m", "cmedsup_f", "add_expenses_m", "add_expenses_f", "prepost", "preparer", "date", "comments"};
  // clang-format on
  std::set<std::string> sole = common;
  sole.insert({"line4_ca", "line4_cb", "line4_cc", "line4_cd", "line4_ce", "line7a_m", "line7a_f"});
  std::set<std::string> shared = common;
  shared.insert({"line9_m", "line9_f", "line10_m", "line10_f", "line11_ca", "line11_cb", "line11_cc", "line11_cd",
                 "line11_ce", "line12_m", "line12_f", "line13_m", "line13_f", "line14_m", "line14_f"});
  for (const char* letter : {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"}) {
    shared.insert(std::string("line") + letter + "_m");
    shared.insert(std::string("line") + letter + "_f");
  }
  PDF pdf(PDF::Shared, PDF::CircuitCourt, testsupport::tempPath("keys.pdf"));
  EXPECT_EQ(valueKeysOf(pdf.soleTemplate()), sole);
  EXPECT_EQ(valueKeysOf(pdf.sharedTemplate()), shared);
}

TEST(PdfSave, ModeOutsideTheTableGivesOneBlankPage) {
  const std::string path = testsupport::tempPath("blank.pdf");
  PDF pdf(static_cast<PDF::Mode>(9), PDF::CircuitCourt, path);
  pdf.addValue("plaintiff", "Somebody");
  ASSERT_TRUE(pdf.save());
  testsupport::runCommand("qpdf --check '" + path + "' >/dev/null");
  const auto content = readPdf(testsupport::readFile(path));
  ASSERT_TRUE(content.valid);
  EXPECT_EQ(content.pages, 1);
  EXPECT_TRUE(content.words[0].empty());
}

TEST(PdfSave, FileThatCannotBeOpenedGivesFalse) {
  const std::string path = testsupport::tempPath("no-such-folder/client.pdf");
  PDF pdf(PDF::Shared, PDF::CircuitCourt, path);
  EXPECT_FALSE(pdf.save());
  EXPECT_FALSE(std::filesystem::exists(path));
}

// A failed save keeps the file's reason for the alert, as a failed case-file
// save shows it; the next save that succeeds forgets it. Each failure here
// fails for root too. The texts are the file writer's.
TEST(PdfSave, AFailedSaveKeepsItsReason) {
  TempDir dir;
  std::ofstream(dir.path() / "notes.txt") << "a file, not a folder";
  std::filesystem::create_directory(dir.path() / "client.pdf");
  const struct {
    const char* name;
    std::filesystem::path target;
    const char* reason;
  } rows[] = {
      {"a missing folder", dir.path() / "no-folder" / "client.pdf",
       "The file \u201Cclient.pdf\u201D couldn\u2019t be saved because the folder \u201Cno-folder\u201D doesn\u2019t "
       "exist."},
      {"a folder that is a file", dir.path() / "notes.txt" / "client.pdf",
       "The file \u201Cclient.pdf\u201D couldn\u2019t be saved because the folder \u201Cnotes.txt\u201D doesn\u2019t "
       "exist."},
      {"a folder in the way", dir.path() / "client.pdf",
       "The file \u201Cclient.pdf\u201D couldn\u2019t be saved because a folder has that name; it was left as it is."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PDF pdf(PDF::Shared, PDF::CircuitCourt, row.target.string());
    EXPECT_TRUE(testsupport::succeeded(pdf.lastError())) << "nothing has failed yet";
    EXPECT_FALSE(pdf.save());
    EXPECT_EQ(pdf.lastError().description(), row.reason);
    EXPECT_NE(pdf.saveToMemory(), "");
    EXPECT_TRUE(testsupport::succeeded(pdf.lastError()));
  }
}

// A value with a character the worksheet's fonts cannot draw once printed it
// as "?" (\u201C?ucja Wr\u00F3bel-Nguy?n\u201D without Liberation Sans) with no word to
// anyone. The worksheet is refused instead, naming the value and the character.
TEST(PdfSave, AValueTheFontsCannotDrawRefusesTheWorksheetNamingIt) {
  TempDir noFonts;
  const struct {
    const char* name;
    const char* value;
    bool withUnicodeFont;
    const char* refusal;  // nullptr: written
  } rows[] = {
      {"WinAnsi letters, no Unicode font", "Jos\u00E9 N\u00FA\u00F1ez", false, nullptr},
      {"Polish and Vietnamese, with the font", "\u0141ucja Wr\u00F3bel-Nguy\u1EC5n", true, nullptr},
      {"Polish and Vietnamese, without the font", "\u0141ucja Wr\u00F3bel-Nguy\u1EC5n", false,
       "\u201Cplaintiff\u201D holds the character \u201C\u0141\u201D (U+0141)"},
      {"a letter the font lacks", "Li \u6F22", true,
       "\u201Cplaintiff\u201D holds the character \u201C\u6F22\u201D (U+6F22)"},
      {"a character beyond the Basic Multilingual Plane", "Sam \U0001F600 Lee", true,
       "\u201Cplaintiff\u201D holds the character \u201C\U0001F600\u201D (U+1F600)"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (!row.withUnicodeFont) ::setenv("TESK_FONT_DIR", noFonts.path().c_str(), 1);
    const std::string path = testsupport::tempPath("undrawable.pdf");
    std::filesystem::remove(path);
    PDF pdf(PDF::SoleMother, PDF::CircuitCourt, path);
    pdf.addValue("plaintiff", row.value);
    const bool saved = pdf.save();
    const std::string inMemory = pdf.saveToMemory();
    ::unsetenv("TESK_FONT_DIR");
    EXPECT_EQ(saved, row.refusal == nullptr);
    EXPECT_EQ(inMemory.empty(), row.refusal != nullptr);
    EXPECT_EQ(std::filesystem::exists(path), row.refusal == nullptr);
    if (row.refusal) {
      EXPECT_NE(pdf.lastError().description().find(row.refusal), std::string::npos) << pdf.lastError().description();
    } else {
      EXPECT_TRUE(testsupport::succeeded(pdf.lastError()));
    }
  }
}

// The old worksheet survives a save that cannot finish: the writer never
// opens the target itself, it replaces it once the new file is complete.
TEST(PdfSave, FailedSaveLeavesTheOldFileByteForByte) {
  TempDir dir;
  const auto folder = dir.path() / "locked";
  std::filesystem::create_directory(folder);
  const auto path = folder / "client.pdf";
  const std::string old = "%PDF-1.3\n% the worksheet Preview wrote last time\n%%EOF\n";
  std::ofstream(path, std::ios::binary) << old;
  ::chmod(path.c_str(), 0666);  // the file itself stays writable
  ::chmod(folder.c_str(), 0555);
  const bool failed = runWithoutRootPrivileges([&] {
    PDF pdf(PDF::Shared, PDF::CircuitCourt, path.string());
    pdf.addValue("plaintiff", "Ann Example");
    return !pdf.save();
  });
  EXPECT_TRUE(failed);
  EXPECT_EQ(testsupport::readFile(path.string()), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1)
      << "no temporary file left behind";
}

TEST(PdfSave, LetterPagesWithUncompressedContent) {
  PDF pdf(PDF::SoleMother, PDF::CircuitCourt, "");
  const std::string bytes = pdf.saveToMemory();
  EXPECT_NE(bytes.find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);
  EXPECT_EQ(bytes.find("/Filter"), std::string::npos);
  EXPECT_NE(bytes.find("/BaseFont /Helvetica-Bold"), std::string::npos);
}

struct TitleCase {
  const char* caseNumber;
  const char* title;  // as pdfinfo prints it
};

// The text after "Name:" and its padding on pdfinfo's line for Name.
std::string infoEntry(const std::string& info, const std::string& name) {
  std::string line = testsupport::lineWith(info, name + ":");
  line.erase(0, line.find(':') + 1);
  return line.erase(0, line.find_first_not_of(' '));
}

// Readers show the worksheet's title (with the case number) and know its language.
TEST(PdfSave, DocumentInformation) {
  const TitleCase cases[] = {
      {"", "Child Support Guidelines Worksheet"},
      {"  \t ", "Child Support Guidelines Worksheet"},
      {"CAL-7", "Child Support Guidelines Worksheet, Case No. CAL-7"},
      {" C-15-FM-24-001234 ", "Child Support Guidelines Worksheet, Case No. C-15-FM-24-001234"},
      {"Nº 5 – Łódź", "Child Support Guidelines Worksheet, Case No. Nº 5 – Łódź"},
  };
  for (const TitleCase& c : cases) {
    const std::string path = testsupport::tempPath("info.pdf");
    PDF pdf(PDF::SoleMother, PDF::CircuitCourt, path);
    pdf.addValue("casenum", c.caseNumber);
    ASSERT_TRUE(pdf.save());
    const std::string info = testsupport::runCommand("pdfinfo '" + path + "'");
    EXPECT_EQ(infoEntry(info, "Title"), c.title) << info;
    EXPECT_EQ(infoEntry(info, "Creator"), "Tesk-Zizo Professional") << info;
    EXPECT_NE(testsupport::readFile(path).find("/Lang (en-US)"), std::string::npos);
  }
}

TEST(PdfSave, RepeatableOutputIsTheSameByteForByte) {
  const auto make = [](PDF::Options options) {
    PDF pdf(PDF::Shared, PDF::DistrictCourt, "", options);
    pdf.addValue("plaintiff", "Ann Example");
    return pdf.saveToMemory();
  };
  const std::string first = make({.repeatable = true});
  const std::string second = make({.repeatable = true});
  EXPECT_EQ(first, second);
  EXPECT_NE(first.find("/CreationDate (D:20000101000000Z"), std::string::npos);
  EXPECT_NE(first.find("/ID ["), std::string::npos);
  // Ordinary files get a new identifier each time, and so does a writer made
  // with the old constructor while a repeatable one exists: the option
  // belongs to its writer.
  EXPECT_NE(make({}), make({}));
  PDF repeatable(PDF::Shared, PDF::DistrictCourt, "", {.repeatable = true});
  PDF ordinary(PDF::Shared, PDF::DistrictCourt, "");
  EXPECT_FALSE(ordinary.options().repeatable);
  EXPECT_EQ(ordinary.saveToMemory().find("/CreationDate (D:20000101000000Z"), std::string::npos);
  // A writer made elsewhere takes the option before it saves.
  ordinary.setOptions({.repeatable = true});
  EXPECT_EQ(ordinary.saveToMemory(), repeatable.saveToMemory());
}

// --- drawing on a real page

class DrawnPage : public testing::Test {
 protected:
  testsupport::PdfContent draw(std::initializer_list<const wchar_t*> records) {
    pdf::HaruSurface surface(true);
    surface.addPage();
    for (const wchar_t* record : records) {
      pdf::runLayoutRecord(pdf::readLayoutFields(record), surface, [&](const std::wstring& key) {
        const auto found = values.find(key);
        return found == values.end() ? std::wstring() : found->second;
      });
    }
    const std::string path = testsupport::tempPath("drawn.pdf");
    EXPECT_TRUE(testsupport::succeeded(surface.saveAsFile(path)));
    testsupport::runCommand("qpdf --check '" + path + "' >/dev/null");
    testsupport::PdfContent content = readPdf(testsupport::readFile(path));
    // Fonts, maps and streams all read without a complaint.
    EXPECT_EQ(content.diagnostics, std::vector<std::string>{});
    return content;
  }
  std::map<std::wstring, std::wstring> values;
};

TEST_F(DrawnPage, TextSitsOnItsBaselineWithItsAlignmentAndWeight) {
  const auto content = draw({
      L"\"TB\",\"100\",\"100\",\"\",\"Left\",\"10\",\"b\",\"\",\"\",\"\"",
      L"\"TB\",\"300\",\"140\",\"\",\"Right\",\"10\",\"b \",\"\",\"br\",\"\"",
      L"\"TB\",\"306\",\"180\",\"\",\"Middle\",\"10\",\"\",\"\",\"bc\",\"\"",
      L"\"T\",\"50\",\"220\",\"Twelve\",\"30\",\"b\",\"\",\"br\"",
  });
  ASSERT_EQ(content.pages, 1);
  const auto* left = content.find(0, "Left");
  const auto* right = content.find(0, "Right");
  const auto* middle = content.find(0, "Middle");
  const auto* twelve = content.find(0, "Twelve");
  ASSERT_TRUE(left && right && middle && twelve);
  EXPECT_NEAR(left->left, 100, 0.5);
  EXPECT_LT(left->top, 100);
  EXPECT_GT(left->bottom, 100);  // the descent hangs below the baseline
  EXPECT_EQ(left->font, "Helvetica-Bold");
  EXPECT_NEAR(right->right, 300, 0.5);
  EXPECT_EQ(right->font, "Helvetica");  // "b " is not bold
  EXPECT_NEAR((middle->left + middle->right) / 2, 306, 0.5);
  EXPECT_NEAR(twelve->left, 50, 0.5);
  EXPECT_EQ(twelve->font, "Helvetica");
  EXPECT_DOUBLE_EQ(twelve->size, 12);
}

struct FaceCase {
  const wchar_t* value;
  std::vector<std::string> words;  // as a reader extracts them
  const char* font;                // the face every word is set in
};

// Text that WinAnsi holds stays in the core Helvetica; a value with anything
// else is set whole in the embedded Liberation Sans and reads back as typed.
// What that face lacks too prints as "?".
TEST_F(DrawnPage, TextPrintsAsTypedInTheFaceThatHoldsIt) {
  const FaceCase cases[] = {
      {L"(José) Núñez \\ Zoë € Œuvre", {"(José)", "Núñez", "\\", "Zoë", "€", "Œuvre"}, "Helvetica"},
      {L"Łukasz Nguyễn-Wiśniewski", {"Łukasz", "Nguyễn-Wiśniewski"}, "LiberationSans"},
      {L"Αλέξανδρος Дмитрий Zoë", {"Αλέξανδρος", "Дмитрий", "Zoë"}, "LiberationSans"},
      {L"Zoë 王 Ω", {"Zoë", "?", "Ω"}, "LiberationSans"},
      {L"王小明 Lee", {"???", "Lee"}, "Helvetica"},  // no face has these: WinAnsi as before
  };
  for (const FaceCase& c : cases) {
    values[L"plaintiff"] = c.value;
    const auto content = draw({L"\"DT\",\"40\",\"100\",\"\",\"\",\"10\",\"b\",\"\",\"\",\"d\",\"plaintiff\""});
    std::vector<std::string> words;
    for (const auto& word : content.words[0]) {
      words.push_back(word.text);
      EXPECT_NE(word.font.find(c.font), std::string::npos) << word.text << " in " << word.font;
      EXPECT_EQ(word.font.find("Bold") != std::string::npos, true) << word.text << " in " << word.font;
    }
    EXPECT_EQ(words, c.words) << testsupport::utf8(c.value);
  }
}

// The embedded face's ToUnicode map holds every character drawn: more lone
// characters than one block of the map takes (100), and a run across a high
// byte (þÿĀā), all read back as typed.
TEST_F(DrawnPage, EveryCharacterOfTheUnicodeFaceReadsBack) {
  std::wstring text = L"\u00FE\u00FF\u0100\u0101";
  for (wchar_t c = 0x0102; c < 0x0180; c += 2) text += c;
  for (wchar_t c = 0x0410; c < 0x0450; c += 2) text += std::wstring{L' ', c};
  values[L"plaintiff"] = text;
  const auto content = draw({L"\"DT\",\"40\",\"100\",\"\",\"\",\"6\",\"\",\"\",\"\",\"d\",\"plaintiff\""});
  std::string words;
  for (const auto& word : content.words[0]) words += (words.empty() ? "" : " ") + word.text;
  EXPECT_EQ(words, testsupport::utf8(text));
}

// Regular and bold values outside WinAnsi in one document: each style gets its face.
TEST_F(DrawnPage, BothStylesOfTheUnicodeFaceInOneDocument) {
  values[L"plaintiff"] = L"Łukasz";
  values[L"defendant"] = L"Дмитрий";
  const auto content = draw({L"\"DT\",\"40\",\"100\",\"\",\"\",\"10\",\"\",\"\",\"\",\"d\",\"plaintiff\"",
                             L"\"DT\",\"40\",\"150\",\"\",\"\",\"10\",\"b\",\"\",\"\",\"d\",\"defendant\""});
  const auto* regular = content.find(0, "Łukasz");
  const auto* bold = content.find(0, "Дмитрий");
  ASSERT_TRUE(regular && bold);
  EXPECT_NE(regular->font.find("LiberationSans"), std::string::npos) << regular->font;
  EXPECT_EQ(regular->font.find("Bold"), std::string::npos) << regular->font;
  EXPECT_NE(bold->font.find("LiberationSans-Bold"), std::string::npos) << bold->font;
}

// Without a usable Unicode face (none installed, or a damaged file) the
// writer prints what it always did, and the document is still written.
TEST_F(DrawnPage, WithoutTheUnicodeFaceOtherLettersPrintAsQuestionMarks) {
  const std::string realFont =
      testsupport::readFile("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
  const std::string damagedFonts[] = {"", "not a font", realFont.substr(0, 5000)};
  for (const std::string& font : damagedFonts) {
    const bool damaged = !font.empty();
    TempDir fonts;
    if (damaged) std::ofstream(fonts.path() / "LiberationSans-Regular.ttf", std::ios::binary) << font;
    ::setenv("TESK_FONT_DIR", fonts.path().c_str(), 1);
    values[L"plaintiff"] = L"Łukasz Zoë Ω";
    testing::internal::CaptureStderr();
    const auto content = draw({L"\"DT\",\"40\",\"100\",\"\",\"\",\"10\",\"\",\"\",\"\",\"d\",\"plaintiff\""});
    const std::string diagnostics = testing::internal::GetCapturedStderr();
    ::unsetenv("TESK_FONT_DIR");
    std::vector<std::string> words;
    for (const auto& word : content.words[0]) {
      words.push_back(word.text);
      EXPECT_EQ(word.font, "Helvetica");
    }
    EXPECT_EQ(words, (std::vector<std::string>{"?ukasz", "Zoë", "?"})) << damaged;
    EXPECT_EQ(std::count(diagnostics.begin(), diagnostics.end(), '\n'), damaged ? 1 : 0) << diagnostics;
  }
}

// libharu takes at most 65,535 bytes in one string and, refused once, refuses
// the whole document. A run that long lies far off the page: its end goes.
TEST_F(DrawnPage, TextBeyondTheLibrarysLimitIsDroppedNotAnError) {
  const std::wstring record = L"\"T\",\"40\",\"100\",\"" + std::wstring(70'000, L'x') + L" \"";
  values[L"plaintiff"] = L"Ann " + std::wstring(70'000, L'y');
  testing::internal::CaptureStderr();
  const auto content =
      draw({record.c_str(), L"\"DT\",\"40\",\"200\",\"\",\"\",\"10\",\"\",\"\",\"\",\"d\",\"plaintiff\""});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(content.valid);
  EXPECT_TRUE(content.find(0, "Ann"));
}

// A library failure fails the document, with one line for the diagnostics
// however many calls failed.
TEST(PdfSave, LibraryErrorsFailTheDocumentWithOneDiagnostic) {
  pdf::HaruSurface surface(true);
  surface.addPage();
  surface.libraryError(0x1051, 0);
  surface.libraryError(0x1051, 0);
  surface.libraryError(0x105B, 7);
  testing::internal::CaptureStderr();
  const std::string path = testsupport::tempPath("failed.pdf");
  EXPECT_FALSE(surface.saveAsFile(path).ok());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "PDF library error 0x1051 (detail 0), 3 in all: the document was not written\n");
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(surface.lastError().description(), "The PDF library couldn\u2019t make the document (error 0x1051).");
}

TEST_F(DrawnPage, TwoPageBreaksInARowLeaveAnEmptyPage) {
  const auto content = draw({L"\"TB\",\"40\",\"100\",\"\",\"one\",\"10\",\"\",\"\",\"\",\"\"", L"\"BPG\"", L"\"BPG\"",
                             L"\"TB\",\"40\",\"100\",\"\",\"three\",\"10\",\"\",\"\",\"\",\"\""});
  ASSERT_EQ(content.pages, 3);
  EXPECT_TRUE(content.find(0, "one"));
  EXPECT_TRUE(content.words[1].empty());
  EXPECT_TRUE(content.find(2, "three"));
}

// The comments paragraph: justified to the right margin (1 cm, less the
// cell's inner margin), its own line breaks kept, the last line of each
// paragraph flush left.
TEST_F(DrawnPage, CommentsAreAJustifiedParagraph) {
  values[L"comments"] =
      L"The parties agree that the father pays the child care directly to the provider and that "
      L"the mother keeps the children on the health insurance of her employer.\r\nSecond paragraph.";
  const auto content = draw({L"\"DT\",\"40\",\"600\",\"\",\"\",\"9\",\"\",\"\",\"\",\"d\",\"comments\""});
  const double textLeft = 40 + pdf::HaruSurface::kMargin / 10;
  const double textRight = 612 - pdf::HaruSurface::kMargin - pdf::HaruSurface::kMargin / 10;
  const auto* first = content.find(0, "The");
  const auto* second = content.find(0, "Second");
  const auto* last = content.find(0, "employer.");
  ASSERT_TRUE(first && second && last);
  EXPECT_NEAR(first->left, textLeft, 0.5);
  EXPECT_NEAR(second->left, textLeft, 0.5);
  EXPECT_GT(second->top, last->top + 8);  // the break starts a new line, 9 pt on
  double firstLineRight = 0;
  for (const auto& word : content.words[0]) {
    EXPECT_LE(word.right, textRight + 0.5) << word.text;
    if (std::abs(word.top - first->top) < 1) firstLineRight = std::max(firstLineRight, word.right);
  }
  EXPECT_NEAR(firstLineRight, textRight, 1.0);  // spread to the margin
  EXPECT_LT(last->right, textRight - 50);       // a paragraph's last line is not
}

TEST_F(DrawnPage, LongNamesStayInTheirColumn) {
  values[L"plaintiff"] = L"Maximiliana Wolfeschlegelsteinhausen-Bergerdorff de la Cruz Y";  // 60 characters
  values[L"casenum"] = L"C-15-FM-24-001234";
  const auto content = draw({L"\"DT\",\"40\",\"86\",\"\",\"\",\"11\",\"\",\"290\",\"\",\"d\",\"plaintiff\"",
                             L"\"DT\",\"364\",\"86\",\"\",\"\",\"11\",\"\",\"204\",\"\",\"d\",\"casenum\""});
  double right = 0;
  for (const auto& word : content.words[0]) {
    if (word.text != "C-15-FM-24-001234") right = std::max(right, word.right);
  }
  EXPECT_LE(right, 330.5);
  EXPECT_TRUE(content.find(0, "Y"));  // shrunk, not cut
}

}  // namespace
