// The help documents' writer (tools/document-pdf): pictures embedded as
// images, sections recorded with the page a reader finds them on, and sources
// it cannot print faithfully refused with the line that is wrong; the PDF
// writer on its own, fed blocks: long tables, page numbers and bookmarks.

#include <gtest/gtest.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-toc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "form/FieldHelp.h"
#include "DocumentPdfWriter.h"
#include "PdfSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::runCommand;
using testsupport::tempPath;

const std::string kTool = TESK_DOCUMENT_PDF_TOOL;
const std::string kFixtures = TESK_PDF_FIXTURES;

struct Written {
  int status = 0;
  std::string errors;
  fs::path pdf;
};

// Writes `source` as a document with the fixtures folder as its pictures.
Written writeDocument(const std::string& name, const std::string& source) {
  const fs::path txt = tempPath(name + ".txt"), pdf = tempPath(name + ".pdf"), log = tempPath(name + ".log");
  std::ofstream(txt) << source;
  const std::string command = "'" + kTool + "' '" + txt.string() + "' '" + TESK_TEST_RESOURCE_DIR +
                              "/mdtables2010decrypted.txt' '" + pdf.string() + "' '" + kFixtures + "' 2>'" +
                              log.string() + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(log), pdf};
}

TEST(DocumentPdf, EmbedsPicturesAndRecordsWhereEachSectionStarts) {
  std::string source = "# A Title\n\nOpening words.\n\n## First part {#first}\n";
  // Enough words to push the second part onto the next page.
  for (int i = 0; i < 40; ++i) source += "A sentence that fills the page line after line.\n\n";
  source +=
      "## Second part {#second}\n@image picture-40x20.png The caption under the picture\n\n"
      "### A step without an id\n1. Step one.\n| Line | Amount |\n|---|---|\n| 1 | 3,500 |\n";
  const Written written = writeDocument("pictures", source);
  ASSERT_EQ(written.status, 0) << written.errors;

  // One image, at the picture's own size in pixels.
  const std::string images = runCommand("pdfimages -list '" + written.pdf.string() + "'");
  EXPECT_TRUE(std::regex_search(images, std::regex(R"(\n\s+2\s+0\s+image\s+40\s+20\s)"))) << images;
  EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 3) << images;

  fs::path index = written.pdf;
  index.replace_extension(".sections");
  const auto places = form::parseSectionIndex(readFile(index));
  ASSERT_EQ(places.size(), 4u) << readFile(index);
  EXPECT_EQ(places.at("first").page, 1);
  EXPECT_EQ(places.at("second").page, 2);
  EXPECT_EQ(places.at("a-step-without-an-id").page, 2);
  EXPECT_GT(places.at("a-step-without-an-id").top, places.at("second").top);

  // A reader finds each heading on the page the index names, and the caption and table too.
  const auto pdf = testsupport::readPdf(readFile(written.pdf));
  ASSERT_TRUE(pdf.valid);
  EXPECT_NE(pdf.find(0, "First"), nullptr);
  ASSERT_NE(pdf.find(1, "Second"), nullptr);
  EXPECT_NEAR(pdf.find(1, "Second")->top, places.at("second").top, 4);
  EXPECT_NE(pdf.texts[1].find("The caption under the picture"), std::string::npos);
  EXPECT_NE(pdf.texts[1].find("3,500"), std::string::npos);
}

TEST(DocumentPdf, PrintsTheFieldHelpOfASection) {
  const Written written = writeDocument("fieldhelp", "## Income {#income}\n@fieldhelp income\n");
  ASSERT_EQ(written.status, 0) << written.errors;
  const std::string text = runCommand("pdftotext -raw '" + written.pdf.string() + "' -");
  const form::FieldHelp* help = form::fieldHelp("tf_mother_monthly_income");
  ASSERT_NE(help, nullptr);
  // The tooltip's words, as the manual prints them (lines may wrap).
  std::string words = std::string(help->label) + ": " + std::string(help->tip.substr(0, 30));
  std::string flat = std::regex_replace(text, std::regex(R"(\s+)"), " ");
  EXPECT_NE(flat.find(words), std::string::npos) << flat;
}

TEST(DocumentPdf, RefusesWhatItCannotPrintFaithfully) {
  struct Case {
    const char* source;
    const char* error;
  };
  const Case cases[] = {
      {"Fine.\n\n@image missing.png A caption\n", "line.txt:3: no picture"},
      {"Fine.\nA name: \xC5\x81ukasz.\n", "line.txt:2: the character U+0141 cannot be printed"},
      {"## One {#same}\n## Two {#same}\n", "line.txt:2: the section id \"same\" is used twice"},
      {"@fieldhelp no-such-section\n", "line.txt:1: no field help for the section \"no-such-section\""},
      {"@pictur missing.png\n", "line.txt:1: unknown directive \"@pictur\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const Written written = writeDocument("line", c.source);
    EXPECT_EQ(written.status, 1);
    EXPECT_NE(written.errors.find(c.error), std::string::npos) << written.errors;
    EXPECT_FALSE(fs::exists(written.pdf)) << "a refused document leaves no PDF behind";
  }
}

// The manual's pictures are there and show a window: not blank, not a sliver.
TEST(DocumentPdf, EveryPictureOfTheManualIsAWindow) {
  const std::string manual = readFile(std::string(TESK_TEST_SOURCE_RESOURCE_DIR) + "/documents/teskcal.txt");
  static const std::regex image(R"(^@image (\S+))", std::regex::multiline);
  int pictures = 0;
  for (auto it = std::sregex_iterator(manual.begin(), manual.end(), image); it != std::sregex_iterator(); ++it) {
    const std::string file = std::string(TESK_TEST_SOURCE_RESOURCE_DIR) + "/documents/pictures/" + (*it)[1].str();
    SCOPED_TRACE(file);
    ASSERT_TRUE(fs::exists(file));
    int width = 0, height = 0, colours = 0;
    std::istringstream(runCommand("identify -format '%w %h %k' '" + file + "'")) >> width >> height >> colours;
    EXPECT_GE(width, 200);
    EXPECT_GE(height, 100);
    EXPECT_GE(colours, 16) << "a blank or nearly blank picture";
    ++pictures;
  }
  EXPECT_GE(pictures, 10);
}

// The titles of the bookmarks beneath `item`, each followed by its own in brackets.
std::string bookmarks(const poppler::toc_item& item) {
  std::string titles;
  for (const poppler::toc_item* child : item.children()) {
    const poppler::byte_array title = child->title().to_utf8();
    titles += (titles.empty() ? "" : ", ") + std::string(title.begin(), title.end());
    if (!child->children().empty()) titles += " [" + bookmarks(*child) + "]";
  }
  return titles;
}

TEST(DocumentPdfWriter, LaysOutLongTablesPageNumbersAndBookmarks) {
  document::Rows schedule;
  for (int row = 1; row <= 80; ++row) schedule.push_back({std::to_string(row * 50), "1", "2", "3", "4", "5", "6"});
  document::DocumentPdfWriter writer;
  for (const document::Block& block : std::vector<document::Block>{
           document::Heading{1, "The Title", "title"}, document::Heading{2, "Chapter", "chapter"},
           document::Schedule{schedule}, document::Heading{3, "Section", "section"},
           document::Paragraph{"Under \xC2\xA7 12-201 \xE2\x80\x93 in WinAnsi."}})
    writer.add(block);
  const fs::path file = tempPath("writer.pdf");
  writer.save(file);

  const auto pdf = testsupport::readPdf(readFile(file));
  ASSERT_TRUE(pdf.valid);
  ASSERT_EQ(pdf.pages, 2);
  for (int page = 0; page < 2; ++page) {
    SCOPED_TRACE(page);
    // The schedule's heading row on each page it runs over.
    EXPECT_NE(pdf.texts[page].find("6 or more"), std::string::npos) << pdf.texts[page];
    // Below the bottom margin (60 points) only the page number, and none on the first page.
    std::string foot;
    for (const auto& word : pdf.words[page])
      if (word.top > 792 - 60) foot += word.text;
    EXPECT_EQ(foot, page == 0 ? "" : "2");
  }
  EXPECT_NE(pdf.texts[1].find("4000"), std::string::npos);
  EXPECT_NE(pdf.texts[1].find("Under \xC2\xA7 12-201 \xE2\x80\x93 in WinAnsi."), std::string::npos) << pdf.texts[1];

  const auto places = form::parseSectionIndex(writer.sections());
  ASSERT_EQ(places.size(), 3u) << writer.sections();
  EXPECT_EQ(places.at("chapter").page, 1);
  EXPECT_EQ(places.at("section").page, 2);
  ASSERT_NE(pdf.find(1, "Section"), nullptr);
  EXPECT_NEAR(pdf.find(1, "Section")->top, places.at("section").top, 4);

  // The chapters are bookmarks with their sections beneath; the title is none.
  const std::string bytes = readFile(file);
  const std::unique_ptr<poppler::document> document(poppler::document::load_from_raw_data(bytes.data(), bytes.size()));
  ASSERT_NE(document, nullptr);
  const std::unique_ptr<poppler::toc> toc(document->create_toc());
  ASSERT_NE(toc, nullptr);
  EXPECT_EQ(bookmarks(*toc->root()), "Chapter [Section]");
}

}  // namespace
