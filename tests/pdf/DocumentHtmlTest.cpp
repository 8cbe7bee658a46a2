// The help documents as web pages (tools/document-pdf --html): the same
// source as the PDF, well-formed, every picture and link found, every section
// the program opens the manual at an anchor, and the worked examples' numbers
// as the manual's source gives them (which ManualExamples checks against the
// engine); and the page writer on its own, fed blocks.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "form/FieldHelp.h"
#include "DocumentHtmlWriter.h"
#include "PdfSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::runCommand;
using testsupport::tempPath;
using Rows = std::vector<std::vector<std::string>>;

// The build's resource folder: the pages the package installs, the manual's .sections index, the
// pictures folder and the schedule file the tool is given; kSources is where the documents' source
// text and pictures sit.
const fs::path kBuilt = TESK_TEST_RESOURCE_DIR;
const fs::path kSources = fs::path(TESK_TEST_SOURCE_RESOURCE_DIR) / "documents";

// status is the tool's exit code, or -1 when it did not exit normally; errors is what it wrote to
// standard error; html stays empty when no page was written, while path still names where it would
// be.
struct Page {
  int status = 0;
  std::string errors, html;
  fs::path path;
};

// Writes `source` as a PDF and a page, with the fixtures folder as its pictures.
Page writePage(const std::string& name, const std::string& source) {
  // Each file is named after `name`, so two calls with the same name overwrite each other's files.
  const fs::path txt = tempPath(name + ".txt"), pdf = tempPath(name + ".pdf"), html = tempPath(name + ".html"),
                 log = tempPath(name + ".log");
  std::ofstream(txt) << source;
  // The tool's arguments, in order: the source, the schedule table file, the PDF, the pictures
  // folder, then --html with the page; standard error goes to the log.
  const std::string command = "'" TESK_DOCUMENT_PDF_TOOL "' '" + txt.string() + "' '" + kBuilt.string() +
                              "/mdtables2010decrypted.txt' '" + pdf.string() + "' '" TESK_PDF_FIXTURES "' --html '" +
                              html.string() + "' 2>'" + log.string() + "'";
  const int status = std::system(command.c_str());
  // A tool killed by a signal gives -1, and a refused source gives empty html, so a caller checks
  // the file itself through path.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(log), fs::exists(html) ? readFile(html) : "", html};
}

// Well-formed as XML, which is stricter than HTML: every element closed, every
// character escaped, the bytes valid UTF-8.
std::string xmlErrors(const fs::path& file) { return runCommand("xmllint --noout '" + file.string() + "' 2>&1"); }

// &amp; is replaced last, so text that reads "&lt;" in the page comes back as "&lt;" rather than
// "<"; each entity is searched again from the start after every replacement.
std::string unescape(std::string text) {
  static const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
  for (const auto& [entity, character] : entities)
    for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
      text.replace(at, std::strlen(entity), character);
  return text;
}

// std::regex's "." does not match a newline, so a pattern here finds only matches that lie on one
// line; every captured group is unescaped before it is returned.
std::vector<std::string> matches(const std::string& text, const std::regex& pattern, int group = 1) {
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
    found.push_back(unescape((*it)[group].str()));
  return found;
}

// The cells of the page's table with this id, row by row, heading first.
Rows htmlTable(const std::string& html, const std::string& id) {
  // Only the exact opening tag the writer emits for a worked example is found; with no such table
  // the result is empty, and it then differs from the source's rows.
  const std::size_t start = html.find("<table class=\"example\" id=\"" + id + "\">");
  if (start == std::string::npos) return {};
  // With no closing tag, find gives npos, and substr then takes the rest of the page.
  const std::string table = html.substr(start, html.find("</table>", start) - start);
  Rows rows;
  for (const std::string& row : matches(table, std::regex("<tr>(.*?)</tr>")))
    rows.push_back(matches(row, std::regex("<t[hd][^>]*>(.*?)</t[hd]>")));
  return rows;
}

// Only spaces and tabs are removed, not a carriage return; an all-blank string gives an empty one.
std::string trim(const std::string& s) {
  const std::size_t first = s.find_first_not_of(" \t");
  return first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// The table after each "@example NAME" of the manual's source, as written there.
std::vector<std::pair<std::string, Rows>> sourceExamples() {
  // Each "@example" line opens a named entry and marks the table as not yet found; until then
  // blank lines and words are passed over, so the next table however far belongs to it. The first
  // non-row line after some rows ends it, and later tables are ignored.
  std::ifstream manual(kSources / "teskcal.txt");
  std::vector<std::pair<std::string, Rows>> examples;
  bool inTable = false;
  for (std::string line; std::getline(manual, line);) {
    if (line.rfind("@example ", 0) == 0) {
      examples.push_back({trim(line.substr(9)), {}});
      inTable = true;
    } else if (inTable && line.rfind('|', 0) == 0) {
      std::string body = trim(line);
      // The outer bars are dropped before splitting: "| 1. Income | 3,500 | 2,000 |" gives the
      // body " 1. Income | 3,500 | 2,000 " and the cells "1. Income", "3,500" and "2,000".
      body = body.substr(1, body.size() - 2);
      std::vector<std::string> cells;
      std::size_t from = 0;
      for (std::size_t bar; (bar = body.find('|', from)) != std::string::npos; from = bar + 1)
        cells.push_back(trim(body.substr(from, bar - from)));
      cells.push_back(trim(body.substr(from)));
      // A separator row such as "|---|:--:|" has only dashes, colons and blanks in its first cell
      // and is skipped.
      if (cells[0].find_first_not_of("-: ") != std::string::npos) examples.back().second.push_back(cells);
    } else if (inTable && !examples.back().second.empty()) {
      inTable = false;
    }
  }
  return examples;
}

TEST(DocumentHtml, WritesEveryKindOfBlock) {
  // The source holds one of each markup: an escaped title, non-ASCII text, ids given and made,
  // bullets, steps numbered from 3, a picture with a caption to escape, field help, an example
  // table, and an ordinary table after it.
  const Page page =
      writePage("blocks",
                "# A Title & more\n\nOpening words, \xC2\xA7 12-201 \xE2\x80\x93 in UTF-8.\n\n"
                "## First part {#first}\n- A bullet\n- Another <one>\nAfter the list.\n\n"
                "### A step without an id\n3. Step three.\n4. Step four.\n\n"
                "@image picture-40x20.png A \"quoted\" caption & <more>\n"
                "## Income {#income}\n@fieldhelp income\n\n"
                "@example sample\n| Line | Mother | Father |\n|---|---|---|\n| 1. Income | 3,500 | 2,000 |\n\n"
                "| Word | Meaning |\n|---|---|\n| Cat | A pet |\n");
  ASSERT_EQ(page.status, 0) << page.errors;
  EXPECT_EQ(xmlErrors(page.path), "");

  // The made id drops the ampersand and joins the words with hyphens; steps keep their written
  // numbers through start and value; the picture's width and height are its 40 by 20 pixels.
  const std::string expected[] = {
      "<title>A Title &amp; more</title>",
      "<h1 id=\"a-title-more\">A Title &amp; more</h1>\n<p>Opening words, \xC2\xA7 12-201 \xE2\x80\x93 in UTF-8.</p>",
      // The contents come before the first chapter and link to every section.
      "<nav>\n<h2>Contents</h2>\n<ul>\n<li><a href=\"#first\">First part</a>\n<ul>\n"
      "<li><a href=\"#a-step-without-an-id\">A step without an id</a></li>\n</ul>\n</li>\n"
      "<li><a href=\"#income\">Income</a></li>\n</ul>\n</nav>\n<h2 id=\"first\">",
      "<ul>\n<li>A bullet</li>\n<li>Another &lt;one&gt;</li>\n</ul>\n<p>After the list.</p>",
      "<h3 id=\"a-step-without-an-id\">A step without an id</h3>\n"
      "<ol start=\"3\">\n<li value=\"3\">Step three.</li>\n<li value=\"4\">Step four.</li>\n</ol>",
      "<img src=\"pictures/picture-40x20.png\" alt=\"A &quot;quoted&quot; caption &amp; &lt;more&gt;\" "
      "width=\"40\" height=\"20\"/>",
      "<figcaption>A &quot;quoted&quot; caption &amp; &lt;more&gt;</figcaption>",
      "<table class=\"example\" id=\"example-sample\">",
      "<tr><td>1. Income</td><td class=\"amount\">3,500</td><td class=\"amount\">2,000</td></tr>",
      // The table after the example is an ordinary one.
      "<table>\n<thead>\n<tr><th>Word</th><th>Meaning</th></tr>",
  };
  for (const std::string& fragment : expected) EXPECT_NE(page.html.find(fragment), std::string::npos) << fragment;

  const form::FieldHelp* help = form::fieldHelp("tf_mother_monthly_income");
  ASSERT_NE(help, nullptr);
  // The income section's field help lists the mother's monthly income field by its label, then a
  // colon.
  EXPECT_NE(page.html.find("<li><strong>" + std::string(help->label) + "</strong>: "), std::string::npos);
  EXPECT_EQ(page.html.find("<script"), std::string::npos);
}

// What follows <body>: the blocks as they show, the contents only where there are chapters.
TEST(DocumentHtmlWriter, WritesTheBlocksItIsGiven) {
  using namespace document;
  // body is the text expected between "<body>\n" and the closing tags.
  struct Case {
    const char* what;
    std::vector<Block> blocks;
    std::string body;
  };
  const Case cases[] = {
      {"a list opens and closes as the kind of item changes; field help of two sections is one list",
       {Bullet{"a"}, Bullet{"b"}, Step{"2", "two"}, FieldHelpList{{{"Income", "Monthly"}}},
        FieldHelpList{{{"Other", "x"}}}, Paragraph{"p"}},
       "<ul>\n<li>a</li>\n<li>b</li>\n</ul>\n<ol start=\"2\">\n<li value=\"2\">two</li>\n</ol>\n"
       "<ul class=\"fieldhelp\">\n<li><strong>Income</strong>: Monthly.</li>\n<li><strong>Other</strong>: x.</li>\n"
       "</ul>\n<p>p</p>\n"},
      {"the first title heads the page, a later one is a heading",
       {Heading{1, "T", "t"}, Paragraph{"p"}, Heading{1, "U", "u"}},
       "<h1 id=\"t\">T</h1>\n<p>p</p>\n<h1 id=\"u\">U</h1>\n"},
      {"amounts flush right, a column with nothing below its heading too; a short row filled",
       {Table{{{"Word", "Amount", "Note"}, {"Cat", "$1,200.50"}}, ""}},
       "<table>\n<thead>\n<tr><th>Word</th><th class=\"amount\">Amount</th><th class=\"amount\">Note</th></tr>\n"
       "</thead>\n<tbody>\n<tr><td>Cat</td><td class=\"amount\">$1,200.50</td><td class=\"amount\"></td></tr>\n"
       "</tbody>\n</table>\n"},
      {"the schedule under its headings, every column amounts",
       {Schedule{{{"0 to 1200", "50", "55", "57", "58", "59", "60"}}}},
       "<table class=\"schedule\">\n<thead>\n<tr><th class=\"amount\">Income</th><th class=\"amount\">1 child</th>"
       "<th class=\"amount\">2 children</th><th class=\"amount\">3 children</th><th class=\"amount\">4 children</th>"
       "<th class=\"amount\">5 children</th><th class=\"amount\">6 or more</th></tr>\n</thead>\n<tbody>\n"
       "<tr><td class=\"amount\">0 to 1200</td><td class=\"amount\">50</td><td class=\"amount\">55</td>"
       "<td class=\"amount\">57</td><td class=\"amount\">58</td><td class=\"amount\">59</td>"
       "<td class=\"amount\">60</td></tr>\n</tbody>\n</table>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh writer for each case, so no open list or title carries over from the case before.
    DocumentHtmlWriter writer;
    for (const Block& block : c.blocks) writer.add(block);
    const std::string page = writer.page();
    const std::size_t body = page.find("<body>\n");
    ASSERT_NE(body, std::string::npos);
    // Adding 7, the length of "<body>\n", skips the tag and its newline.
    EXPECT_EQ(page.substr(body + 7), c.body + "</body>\n</html>\n");
  }
}

TEST(DocumentHtml, LeavesNoPageBehindWhenItRefusesTheSource) {
  const Page page = writePage("refused", "## Fine {#fine}\n\n@image missing.png A caption\n");
  EXPECT_EQ(page.status, 1);
  EXPECT_NE(page.errors.find("refused.txt:3: no picture"), std::string::npos) << page.errors;
  // A refused source leaves no page behind, not even a partial one.
  EXPECT_FALSE(fs::exists(page.path));
}

// The parameter is a document's base name, as built beside kBuilt.
class BuiltPage : public testing::TestWithParam<const char*> {};

// The pages the package installs: well-formed, self-contained (every picture
// there, every link inside the page), no script, and an anchor for every
// section the program opens the PDF at.
TEST_P(BuiltPage, IsWellFormedAndEveryLinkAndSectionIsFound) {
  const fs::path file = kBuilt / (std::string(GetParam()) + ".html");
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(xmlErrors(file), "");
  const std::string html = readFile(file);
  EXPECT_EQ(html.find("<script"), std::string::npos);

  // The leading space keeps attributes that merely end in "id" out.
  const std::vector<std::string> ids = matches(html, std::regex(R"( id="([^"]*)\")"));
  const std::set<std::string> anchors(ids.begin(), ids.end());
  // The set is smaller than the list only when some id repeats.
  EXPECT_EQ(anchors.size(), ids.size()) << "an id used twice";

  // Only the manual is opened at a section (F1), so only it keeps an index.
  if (std::string(GetParam()) == "teskcal") {
    fs::path index = file;
    // The index sits beside the page, with the same name and a .sections extension.
    index.replace_extension(".sections");
    const auto sections = form::parseSectionIndex(readFile(index));
    EXPECT_GE(sections.size(), 5u);
    for (const auto& [id, place] : sections) EXPECT_TRUE(anchors.count(id)) << "no anchor for the section " << id;
  }

  for (const std::string& target : matches(html, std::regex(R"(href="#([^"]*)\")")))
    EXPECT_TRUE(anchors.count(target)) << "a link to a missing anchor: " << target;
  // A first character other than "#" or a quote leaves out in-page links and empty values; every
  // other link or source must lie under pictures/ and exist in the build.
  for (const std::string& target : matches(html, std::regex(R"((?:href|src)="([^#"][^"]*)\")"))) {
    EXPECT_EQ(target.rfind("pictures/", 0), 0u) << "a link out of the page's folder: " << target;
    EXPECT_TRUE(fs::is_regular_file(kBuilt / target)) << target;
  }
}

// The parameters are the manual and the FAQ.
INSTANTIATE_TEST_SUITE_P(Documents, BuiltPage, testing::Values("teskcal", "FAQ"));

// Beside the manual are exactly the pictures it shows, no others.
TEST(DocumentHtml, ThePicturesBesideTheManualAreTheOnesItShows) {
  const std::string html = readFile(kBuilt / "teskcal.html");
  const std::vector<std::string> shown = matches(html, std::regex(R"(<img src="pictures/([^"]+)\")"));
  EXPECT_GE(shown.size(), 10u);
  std::set<std::string> there;
  for (const auto& entry : fs::directory_iterator(kBuilt / "pictures")) there.insert(entry.path().filename().string());
  // Compared as sets, so a picture shown twice counts once, and a file in the folder that no image
  // shows makes them differ.
  EXPECT_EQ(there, std::set<std::string>(shown.begin(), shown.end()));
  for (const std::string& name : there)
    EXPECT_EQ(readFile(kBuilt / "pictures" / name), readFile(kSources / "pictures" / name)) << name;
}

// Each worked example's table shows in the page cell for cell as in the source.
TEST(DocumentHtml, TheWorkedExamplesShowEveryNumber) {
  const std::string html = readFile(kBuilt / "teskcal.html");
  const auto examples = sourceExamples();
  // The manual's source holds exactly two worked examples.
  ASSERT_EQ(examples.size(), 2u);
  for (const auto& [name, rows] : examples) {
    SCOPED_TRACE(name);
    EXPECT_GE(rows.size(), 15u);
    // The page gives each example table the id "example-" followed by its name.
    EXPECT_EQ(htmlTable(html, "example-" + name), rows);
  }
}

}  // namespace
