// The alimony calculator in its real web view (WebKitGTK under Xvfb): the
// page's arithmetic, Save and Open through the page's fields, Reset, Print,
// the page's confinement and the window's place in the application.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "app/Alerts.h"
#include "casefile/AlimonyFile.h"
#include "app/AppDelegate.h"
#include "app/CalculateAlominy.h"
#include "app/CalculateWindowController.h"
#include "casefile/CaseFile.h"
#include "app/ControlIds.h"
#include "ReadFile.h"
#include "app/TeskCalFromWindow.h"
#include "Succeeded.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// WebKit's calls cannot all be bounded one by one (RunScript waits for the
// page without a limit), so a test that takes this long ends the program.
constexpr unsigned kWatchdogSeconds = 60;
// Limit for each wait on the page to finish loading. It is well under the watchdog, so a slow load
// fails the test through its assertion rather than ending the program.
constexpr int kPageLoadMs = 15000;

// Runs as the SIGALRM handler, so it uses only write and _exit and touches no test state. The size
// minus one leaves the string's terminating NUL out of the output, and exit status 3 sets this
// ending apart from an ordinary failure.
void watchdogFired(int) {
  static const char message[] = "\nalimony window test: the web view did not answer in time\n";
  (void)!::write(2, message, sizeof message - 1);
  ::_exit(3);
}

using testsupport::readFile;

// Runs a shell command and returns everything it wrote to standard output. If popen fails, the
// result is an empty string. The command's exit status is not looked at, so callers judge success
// only by the text.
std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    ::pclose(p);
  }
  return out;
}

// Finds a key by name among the calculator's keys with a linear search. An unknown name throws
// invalid_argument carrying that name, which gtest reports as a failure of the running test.
const casefile::AlimonyKey& keyNamed(std::string_view name) {
  for (const auto& key : casefile::alimonyKeys())
    if (key.key == name) return key;
  throw std::invalid_argument(std::string(name));
}

class AlimonyWindowTest : public ::testing::Test {
 protected:
  // The alarm is armed first, so a hang anywhere in the test, setup included, ends the program
  // after kWatchdogSeconds.
  void SetUp() override {
    std::signal(SIGALRM, watchdogFired);
    ::alarm(kWatchdogSeconds);
    // The resource folder must be set before any window or page is created, because that is where
    // the page is found.
    setenv("TESK_RESOURCE_DIR", TESK_TEST_RESOURCE_DIR, 1);
    // mkdtemp replaces the trailing XXXXXX in the buffer itself, so pattern holds the real folder
    // name once it returns.
    std::string pattern = (fs::temp_directory_path() / "tesk-alimony-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    // Each alert is recorded as "title: message", and the third argument is dropped. Tests check
    // the title through this prefix, for example "Warning: ".
    setAlertHandler(
        [this](const std::string& t, const std::string& m, const std::string&) { alerts.push_back(t + ": " + m); });
    // A test that expects the question sets the answer; any other question fails it.
    setReplaceQuestionHandler([this](const std::string& name, const std::string& folder) {
      // The question is recorded before it is answered, so a test can check both that it was asked
      // and what it named.
      replaceQuestions.push_back(name + " in " + folder);
      if (!replaceAnswer) ADD_FAILURE() << "unexpected question: replace " << name << " in " << folder;
      // A question no test expected is answered "no" after the failure is recorded, so no file is
      // replaced.
      return replaceAnswer.value_or(false);
    });
  }
  // Undoes what a test may have opened: the calculator window, then the worksheet frame.
  // ProcessIdle lets deferred destruction finish before the next test begins.
  void TearDown() override {
    delegate().CloseCalculateAlimonyWindow();
    if (delegate().objFormWindow()) delegate().objFormWindow()->Destroy();
    wxTheApp->ProcessIdle();
    setAlertHandler({});
    setReplaceQuestionHandler({});
    // The error_code form of remove_all keeps a failed removal from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(dir, ec);
    ::alarm(0);
  }

  // The delegate is process-wide, so windows and controllers outlive a single test unless TearDown
  // closes them.
  static AppDelegate& delegate() { return AppDelegate::shared(); }
  // Yields null while no calculator controller exists, for example before openCalculator has run.
  CalculateAlominy* page() {
    CalculateWindowController* controller = delegate().objCalculate();
    return controller ? controller->contentViewController() : nullptr;
  }

  // Pumps the event loop until the condition holds or the time is up.
  static bool waitUntil(const std::function<bool()>& condition, int ms) {
    // The condition is checked before the deadline, so a condition that already holds returns true
    // even with a zero limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      // Pumping events between checks is what lets the web view load pages and answer scripts.
      // With a condition that never holds, this becomes a plain pause that keeps processing
      // events.
      wxTheApp->Yield(true);
      wxMilliSleep(5);
    }
    return true;
  }
  // Opens the calculator as the menu does and waits for the page itself.
  void openCalculator() {
    // Opens the calculator the way the menu does.
    delegate().calculateAlimony();
    ASSERT_NE(page(), nullptr);
    // URLs meant for the real browser are captured instead. The hook is set before the page loads,
    // so no link can reach the browser unrecorded.
    page()->openInBrowser = [this](const wxString& url) { browserUrls.push_back(url.utf8_string()); };
    ASSERT_TRUE(waitUntil([this] { return page()->pageLoaded(); }, kPageLoadMs)) << "the page did not load";
  }
  // resetClick loads the page again, so callers must wait for pageLoaded before touching any
  // field.
  void reset() {
    page()->resetClick();
    ASSERT_TRUE(waitUntil([this] { return page()->pageLoaded(); }, kPageLoadMs)) << "the page did not load again";
  }

  // Evaluates a script in the page and returns its result as a string. An empty string is what the
  // other helpers treat as a failed script.
  std::string js(const std::string& expression) { return page()->evaluate(expression); }
  // The key's value expression reads the field's current text.
  std::string value(std::string_view key) { return js(casefile::alimonyValueExpression(keyNamed(key))); }
  std::string text(const char* id) { return js(std::string("document.getElementById('") + id + "').textContent"); }
  // Types into a field as a user does: the value, then the page's input event.
  void enter(std::string_view key, std::string_view typed) {
    // Writes the value with the key's own setter script, then fires an input event so the page
    // recalculates as it would for typing.
    const casefile::AlimonyKey& k = keyNamed(key);
    std::string element = casefile::alimonyValueExpression(k);
    // Strips the trailing ".value" to get the element itself. For example, an expression like
    // X.value becomes X, whose dispatchEvent can then be called. This relies on every value
    // expression ending in ".value".
    element.erase(element.size() - std::string_view(".value").size());
    // The script ends in 'ok' so that a non-empty result shows it ran through to the end.
    ASSERT_NE(js(casefile::alimonySetValueScript(k, typed) + element +
                 ".dispatchEvent(new Event('input', {bubbles: true})); 'ok'"),
              "")
        << key;
  }
  // Several fields in one go (one call into the page instead of one each).
  void enterAll(const std::vector<std::pair<std::string_view, std::string_view>>& typed) {
    // Builds one script that sets every field and fires an input event for each, in the order
    // given. The trailing 'ok' must come back exactly, or the script stopped partway.
    std::string script;
    for (const auto& [key, text] : typed) {
      const casefile::AlimonyKey& k = keyNamed(key);
      std::string element = casefile::alimonyValueExpression(k);
      element.erase(element.size() - std::string_view(".value").size());
      script +=
          casefile::alimonySetValueScript(k, text) + element + ".dispatchEvent(new Event('input', {bubbles: true}));\n";
    }
    ASSERT_EQ(js(script + "'ok'"), "ok");
  }
  // Sets a select's value and fires change. The returned s.value equals the option only if the
  // select has that option; otherwise the browser leaves it empty and the assertion fails.
  void choose(const char* selectId, const char* option) {
    ASSERT_EQ(js(std::string("var s = document.getElementById('") + selectId + "'); s.value = '" + option +
                 "'; s.dispatchEvent(new Event('change', {bubbles: true})); s.value"),
              option);
  }

  // Temporary folder made by SetUp for this test's files and removed in TearDown.
  fs::path dir;
  // Every alert shown during the test, as "title: message".
  std::vector<std::string> alerts;
  // URLs the page asked the outside browser to open.
  std::vector<std::string> browserUrls;
  // Each replace question asked, as "name in folder".
  std::vector<std::string> replaceQuestions;
  // Answer to give a replace question. While it is empty, any question fails the test.
  std::optional<bool> replaceAnswer;
};

// ---- the page ----------------------------------------------------------------

TEST_F(AlimonyWindowTest, EveryKeyIsAnInputOfThePageAndTheColumnsAreLabelled) {
  // Each key must name an input element that is empty on a freshly loaded page.
  openCalculator();
  for (const auto& key : casefile::alimonyKeys()) {
    std::string element = casefile::alimonyValueExpression(key);
    element.erase(element.size() - std::string_view(".value").size());
    EXPECT_EQ(js(element + ".tagName"), "INPUT") << key.key;
    EXPECT_EQ(value(key.key), "") << key.key << " starts empty";
  }
  // Reads the header row of the support table; slice(2) skips its first two cells and keeps the
  // period columns.
  const std::string columns =
      "Array.from(document.getElementById('tblSupportFormula').rows[0].cells).slice(2).map(c => "
      "c.textContent).join('|')";
  EXPECT_EQ(js(columns), "Per year|Per month|Per half-month|Per week");
  EXPECT_EQ(js("Array.from(document.getElementById('tblDurationFormula').rows[0].cells).slice(2)"
               ".map(c => c.textContent).join('|')"),
            "Months|Years");
  EXPECT_NE(js("document.body.innerText").find("Maryland has no alimony formula."), std::string::npos);
  // Self-contained: nothing the page could fetch.
  EXPECT_EQ(js("String(document.querySelectorAll('script[src], link, img, iframe, object, embed').length)"), "0");
}

// One worked case: the inputs to type and the results expected from them.
struct Example {
  // Text shown through SCOPED_TRACE, so a failure names the case it came from.
  const char* source;  // where the expected figures come from
  const char* years;
  const char* payor;  // yearly
  const char* payee;  // yearly
  // Upward and downward deviation adjustments. An empty string leaves the field blank.
  const char* up;
  const char* down;
  // Options to choose in the vaVersion and vaChildren selects.
  const char* vaVersion;
  const char* vaChildren;
  // Pairs of a record key and the exact text the page shows for it.
  std::vector<std::pair<const char*, const char*>> cells;  // key -> text
  // Pairs of an element id and words its text must contain.
  std::vector<std::pair<const char*, const char*>> notes;  // element id -> words it holds
};

// The worked examples of the four rules; incomes are yearly (a monthly figure x 12).
// clang-format off
const std::vector<Example> kExamples = {
    {"AAML: 30% x 100,000 - 20% x 20,000 = 26,000 (limit 28,000); 12 years x 0.75 = 9",
     "12", "100,000", "20000", "", "", "2020", "yes",
     {{"ChkAAMLa", "$26,000.00"}, {"AAMLwk", "$2,166.67"}, {"AAMLh", "$1,083.33"}, {"AAMLw", "$500.00"},
      {"AAMyDuration", "9"}, {"AAMmDuration", "108"}},
     {{"calcAAML", "is not reached"}, {"deviationStatus", "No deviation adjustments"}}},
    {"AAML: 45,000 - 12,000 = 33,000, limited to 40% x 210,000 - 60,000 = 24,000; 5 years x 0.5 = 2.5",
     "5", "150000", "60000", "", "", "2020", "yes",
     {{"ChkAAMLa", "$24,000.00"}, {"AAMyDuration", "2.5"}, {"AAMmDuration", "30"}},
     {{"calcAAML", "limited to $24,000.00"}}},
    {"AAML: the payee's 50,000 is over 40% of 110,000, so nothing", "2", "60000", "50000", "", "", "2020", "yes",
     {{"ChkAAMLa", "$0.00"}, {"AAMLw", "$0.00"}, {"AAMyDuration", "0.6"}},
     {}},
    {"AAML: 20 years or more may be permanent", "25", "100000", "20000", "", "", "2020", "yes",
     {{"AAMyDuration", "may be permanent"}, {"AAMmDuration", "may be permanent"}},
     {{"durAAML", "permanent"}}},
    {"Fairfax before 2020, no children: 30% x 6,000 - 50% x 2,000 = 800 a month", "5", "72000", "24000", "", "",
     "fairfax", "no", {{"VAwk", "$800.00"}, {"VAa", "$9,600.00"}}, {{"vaStatus", "Presumptive"}}},
    {"Fairfax before 2020, children: 28% x 6,000 - 58% x 2,000 = 520", "5", "72000", "24000", "", "", "fairfax",
     "yes", {{"VAwk", "$520.00"}}, {{"vaTitle", "Fairfax"}}},
    {"Virginia since 2020, no children: 27% x 6,000 - 50% x 2,000 = 620", "5", "72000", "24000", "", "", "2020",
     "no", {{"VAwk", "$620.00"}}, {{"vaTitle", "2020"}}},
    {"Virginia since 2020, children: 26% x 6,000 - 58% x 2,000 = 400", "5", "72000", "24000", "", "", "2020", "yes",
     {{"VAwk", "$400.00"}}, {{"vaStatus", "Presumptive"}}},
    {"Virginia: 8,000 + 2,500 = 10,500 a month combined is over 10,000", "5", "96000", "30000", "", "", "2020", "yes",
     {{"VAwk", "$630.00"}}, {{"vaStatus", "Not presumptive"}}},
    {"Maricopa: (8,000 - 3,000) x 15 x 1.5% = 1,125 a month; 30% to 50% of 15 years", "15", "96000", "36000", "",
     "", "2020", "yes",
     {{"Arizonawk", "$1,125.00"}, {"Arizonaa", "$13,500.00"}},
     {{"durAZ", "Between 4.5 and 7.5 years"}}},
    {"Texas: min(5,000, 20% x 10,000) = 2,000 a month; 15 years: at most 5", "15", "120000", "", "", "", "2020",
     "yes", {{"TXwk", "$2,000.00"}, {"TXa", "$24,000.00"}, {"TxyDuration", "5"}, {"TxmDuration", "60"}},
     {{"txStatus", "Eligible"}}},
    {"Texas: min(5,000, 20% x 30,000) = 5,000; 25 years: at most 7", "25", "360000", "", "", "", "2020", "yes",
     {{"TXwk", "$5,000.00"}, {"TxyDuration", "7"}, {"TxmDuration", "84"}}, {}},
    {"Texas: 30 years or more: at most 10", "31", "120000", "", "", "", "2020", "yes", {{"TxyDuration", "10"}}, {}},
    {"Texas: 8 years is not eligible unless family violence", "8", "120000", "", "", "", "2020", "yes",
     {{"TXwk", "$0.00"}, {"TxyDuration", "not eligible"}, {"TxmDuration", "not eligible"}},
     {{"txStatus", "family violence"}}},
    // The edges of each band belong to the band above.
    {"Bands at 3 years: AAML x 0.5; Texas not eligible", "3", "100000", "20000", "", "", "2020", "yes",
     {{"AAMyDuration", "1.5"}, {"TxyDuration", "not eligible"}}, {}},
    {"Bands at 10 years: AAML x 0.75; Texas at most 5", "10", "100000", "20000", "", "", "2020", "yes",
     {{"AAMyDuration", "7.5"}, {"TxyDuration", "5"}}, {}},
    {"Bands at 20 years: AAML may be permanent; Texas at most 7", "20", "100000", "20000", "", "", "2020", "yes",
     {{"AAMyDuration", "may be permanent"}, {"TxyDuration", "7"}}, {}},
    {"Bands at 30 years: Texas at most 10", "30", "100000", "20000", "", "", "2020", "yes", {{"TxyDuration", "10"}},
     {}},
    {"Virginia: exactly 10,000 a month combined is presumptive", "5", "90000", "30000", "", "", "2020", "yes",
     {{"VAwk", "$500.00"}}, {{"vaStatus", "Presumptive"}}},
    {"Deviations: every yearly amount + 2,000 - 500 (AAML 26,000; Virginia and Maricopa 1,200 x 12; "
     "Texas 1,666.67 x 12)",
     "12", "100000", "20000", "2,000", "500", "2020", "yes",
     {{"ChkAAMLa", "$27,500.00"}, {"VAa", "$15,900.00"}, {"Arizonaa", "$15,900.00"}, {"TXa", "$21,500.00"}},
     {{"deviationStatus", "applied to every amount"}, {"calcAAML", "With the deviation adjustments"}}},
    {"Deviations move a nil amount up and never below 0", "2", "60000", "50000", "1200", "0", "2020", "yes",
     {{"ChkAAMLa", "$1,200.00"}, {"AAMLwk", "$100.00"}}, {}},
    {"Deviations never below 0", "12", "100000", "20000", "", "90000", "2020", "yes",
     {{"ChkAAMLa", "$0.00"}, {"VAa", "$0.00"}}, {}},
};
// clang-format on

TEST_F(AlimonyWindowTest, WorkedExamplesComeOutAsPublished) {
  // The examples run one after another on the same page. Each one sets both selects and all five
  // inputs, blanks included, so nothing from an earlier example carries over.
  openCalculator();
  for (const Example& example : kExamples) {
    SCOPED_TRACE(example.source);
    choose("vaVersion", example.vaVersion);
    choose("vaChildren", example.vaChildren);
    enterAll({{"YearsMrg", example.years},
              {"PayorsAnualIncom", example.payor},
              {"PayeesAnualIncom", example.payee},
              {"DevUpwrdAdjstmnt", example.up},
              {"DevDwnwrdAdjstmnt", example.down}});
    // A single snapshot of the page is taken. at() throws if a listed key is missing from the
    // record, which fails the test.
    const casefile::AlimonyRecord shown = page()->pageRecord();
    for (const auto& [key, expected] : example.cells) EXPECT_EQ(shown.at(key), expected) << key;
    for (const auto& [id, words] : example.notes)
      EXPECT_NE(text(id).find(words), std::string::npos) << id << ": " << text(id);
  }
  EXPECT_TRUE(alerts.empty());
}

// Each case first restores a valid baseline that yields $26,000.00, so the emptied results can
// only come from the one bad entry that follows.
TEST_F(AlimonyWindowTest, WhatIsNotANumberIsMarkedAndNoFigureIsShown) {
  openCalculator();
  const struct {
    const char* key;
    const char* elementId;
    const char* typed;
  } cases[] = {
      {"YearsMrg", "yearsMarried", "12 1/2"},
      {"PayorsAnualIncom", "payorIncome", "100 thousand"},
      {"PayeesAnualIncom", "payeeIncome", "-20000"},
      {"DevUpwrdAdjstmnt", "upwardDeviation", "abc"},
      {"DevDwnwrdAdjstmnt", "downwardDeviation", "1,00"},
  };
  // Each listed field in turn receives text the page must reject, with every other field valid.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    enterAll({{"YearsMrg", "12"},
              {"PayorsAnualIncom", "$100,000.00"},
              {"PayeesAnualIncom", "20000"},
              {"DevUpwrdAdjstmnt", ""},
              {"DevDwnwrdAdjstmnt", ""}});
    ASSERT_EQ(value("ChkAAMLa"), "$26,000.00");
    enter(c.key, c.typed);
    for (const char* result : {"ChkAAMLa", "VAwk", "Arizonaw", "TXa", "AAMyDuration", "TxmDuration"})
      EXPECT_EQ(value(result), "") << result;
    // The rejected field must be marked invalid for assistive technology as well as in the list of
    // problems.
    EXPECT_EQ(js(std::string("document.getElementById('") + c.elementId + "').getAttribute('aria-invalid')"), "true");
    EXPECT_NE(text("entryProblems").find(std::string("\u201C") + c.typed + "\u201D is not a number"), std::string::npos)
        << text("entryProblems");
  }
  // The last case left "1,00" in the downward deviation. Typing "1,000" makes every field valid
  // again, so the result is 26,000 − 1,000 = 25,000 and the problem list hides.
  enter("DevDwnwrdAdjstmnt", "1,000");
  EXPECT_EQ(value("ChkAAMLa"), "$25,000.00");
  EXPECT_EQ(js("String(document.getElementById('entryProblems').hidden)"), "true");
}

// ---- Save, Open and Reset --------------------------------------------------------

// Texts that would end a script string or a script element if pasted into one.
const std::pair<const char*, const char*> kAwkwardTexts[] = {
    {"PlentifName", "Mary O'Hara \"Molly\""},
    {"DefedantName", "\"); document.title = 'changed'; (\""},
    {"CaseNumber", "'); document.title = \"changed\"; ('</script><script>document.title='changed'</script>"},
    {"CountyState", "Montgomery County, Maryland \u2014 \u0141\u00F3d\u017A \\ end\\"},
};

TEST_F(AlimonyWindowTest, SaveThenOpenGivesBackEveryFieldAsItWas) {
  openCalculator();
  // The names contain quotes, script tags and backslashes, so this checks that both Save and Open
  // carry text through unchanged.
  for (const auto& [key, typed] : kAwkwardTexts) enter(key, typed);
  enter("YearsMrg", "12");
  enter("PayorsAnualIncom", "100,000");
  enter("PayeesAnualIncom", "20000");
  const casefile::AlimonyRecord saved = page()->pageRecord();
  EXPECT_EQ(saved.at("PlentifName"), "Mary O'Hara \"Molly\"");
  EXPECT_EQ(saved.at("ChkAAMLa"), "$26,000.00");

  // Save writes the fixed name Cal-Alominy.cml into the given folder.
  ASSERT_TRUE(page()->saveToFolder(dir));
  const std::string file = readFile(dir / "Cal-Alominy.cml");
  // One line for the opening brace and one for each entry, as the trailing comment counts them.
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 30) << file;  // "{", 29 entries
  EXPECT_NE(file.find("YearsMrg = 12;"), std::string::npos) << file;

  // After reset, the page must really be empty, so that Open has to bring every value back.
  reset();
  EXPECT_EQ(value("PlentifName"), "");
  ASSERT_TRUE(page()->openFile(dir / "Cal-Alominy.cml"));
  EXPECT_EQ(page()->pageRecord(), saved);
  // Several stored texts set document.title = 'changed' if run as script, so an unchanged title
  // shows they were kept as plain text.
  EXPECT_EQ(js("document.title"), "Alimony Guideline Calculator") << "a stored text ran as script";
  // The results are the saved ones, and the page says so.
  EXPECT_EQ(js("String(document.getElementById('restoredNote').hidden)"), "false");
  // The streamed message is evaluated only when the check fails, so front() is called only on a
  // non-empty list.
  EXPECT_TRUE(alerts.empty()) << alerts.front();
}

TEST_F(AlimonyWindowTest, ResetAfterOpenReturnsEveryFieldToThePagesStart) {
  openCalculator();
  const casefile::AlimonyRecord initial = page()->pageRecord();
  // Every key, the result fields among them, is stored as "7". After Open, the page must show
  // stored results as they are and not recompute them.
  casefile::AlimonyRecord stored;
  for (const auto& key : casefile::alimonyKeys()) stored[std::string(key.key)] = "7";
  ASSERT_TRUE(testsupport::succeeded(casefile::saveAlimonyFile(dir, stored)));
  // Choosing Fairfax before the Open lets the check after reset show that the select returns to
  // its starting option too.
  choose("vaVersion", "fairfax");
  ASSERT_TRUE(page()->openFile(dir / "Cal-Alominy.cml"));
  ASSERT_EQ(page()->pageRecord(), stored);

  reset();
  EXPECT_EQ(page()->pageRecord(), initial);
  EXPECT_EQ(js("document.getElementById('vaVersion').value"), "2020");
  EXPECT_EQ(js("String(document.getElementById('restoredNote').hidden)"), "true");
}

TEST_F(AlimonyWindowTest, OpenRefusesTheWrongFilesWithAnAlertAndKeepsThePage) {
  openCalculator();
  // A second dot in the file's own name breaks the one-dot rule.
  const fs::path dotted = dir / "Cal-Alominy.old.cml";
  // Writes a valid calculator file, then renames it, so the only thing wrong with it is the extra
  // dot in its name.
  ASSERT_TRUE(testsupport::succeeded(casefile::saveAlimonyFile(dir, {{"CaseNumber", "C-42"}})));
  fs::rename(dir / "Cal-Alominy.cml", dotted);
  // A worksheet case file, written by the worksheet's own writer.
  const fs::path worksheet = dir / "child_support.cml";
  worksheet::CaseRecord record;
  record[worksheet::Field::tf_case_number] = "W-1";
  ASSERT_TRUE(testsupport::succeeded(casefile::writeCaseFile(worksheet, casefile::makeFormData(record, 0, {}))));
  // Each temporary ofstream writes and closes at the end of its statement, so the file is complete
  // before Open reads it.
  std::ofstream(dir / "notes.cml") << "not a { property list";
  // A line break the page's one-line field would drop unseen.
  std::ofstream(dir / "broken.cml") << "{ CaseNumber = \"C\\n42\"; }";

  // Typed before the failing opens: every one of them must leave this value where it is.
  enter("CaseNumber", "kept");
  const struct {
    fs::path path;
    const char* alert;
  } cases[] = {
      {dotted, "Warning: "},
      {worksheet, "Warning: "},
      {dir / "notes.cml", "TESK Zizo: "},
      {dir / "missing.cml", "TESK Zizo: "},
      {dir / "broken.cml", "Warning: "},
  };
  for (const auto& c : cases) {
    alerts.clear();
    EXPECT_FALSE(page()->openFile(c.path)) << c.path;
    ASSERT_EQ(alerts.size(), 1u) << c.path;
    // rfind with position 0 is a prefix test: it returns 0 only if the alert starts with the
    // expected title.
    EXPECT_EQ(alerts[0].rfind(c.alert, 0), 0u) << alerts[0];
    // The alert must name the file, so the user knows which one was refused.
    EXPECT_NE(alerts[0].find(c.path.string()), std::string::npos) << alerts[0];
    EXPECT_EQ(value("CaseNumber"), "kept") << c.path;
  }
}

TEST_F(AlimonyWindowTest, SaveThatCannotWriteSaysSo) {
  openCalculator();
  // A regular file stands where a folder is expected. Saving into it must fail and leave its
  // contents alone.
  std::ofstream(dir / "a-file") << "keep";
  for (const fs::path& folder : {dir / "a-file", dir / "no-such-folder"}) {
    alerts.clear();
    EXPECT_FALSE(page()->saveToFolder(folder));
    ASSERT_EQ(alerts.size(), 1u) << folder;
    // The message names the full target path: the folder followed by "/Cal-Alominy.cml".
    EXPECT_EQ(alerts[0].rfind("TESK Zizo: The alimony calculation was not saved to \u201C" + folder.string() +
                                  "/Cal-Alominy.cml\u201D.\n",
                              0),
              0u)
        << alerts[0];
  }
  EXPECT_EQ(readFile(dir / "a-file"), "keep");
}

// The file name never changes, so a second client saved into the same folder
// meets the first one's file.
TEST_F(AlimonyWindowTest, SaveAsksBeforeReplacingAnotherClientsFile) {
  openCalculator();
  const fs::path file = dir / "Cal-Alominy.cml";
  enter("PlentifName", "First Client");
  // No answer is set yet, so a question here would fail the test.
  ASSERT_TRUE(page()->saveToFolder(dir));
  EXPECT_TRUE(replaceQuestions.empty()) << "nothing to replace yet";
  const std::string first = readFile(file);
  ASSERT_NE(first.find("\"First Client\""), std::string::npos) << first;

  enter("PlentifName", "Second Client");
  const struct {
    bool replace;
    const char* holds;  // the plaintiff the file holds afterwards
  } cases[] = {{false, "First Client"}, {true, "Second Client"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.replace ? "Replace" : "Cancel");
    replaceQuestions.clear();
    // Setting the answer also marks the question as expected for this case.
    replaceAnswer = c.replace;
    EXPECT_EQ(page()->saveToFolder(dir), c.replace);
    EXPECT_EQ(replaceQuestions, std::vector<std::string>{"Cal-Alominy.cml in " + dir.string()});
    const std::string now = readFile(file);
    EXPECT_NE(now.find(std::string("PlentifName = \"") + c.holds + "\";"), std::string::npos) << now;
    if (!c.replace) {
      // A Cancel must leave the file byte for byte as the first save wrote it.
      EXPECT_EQ(now, first) << "Cancel leaves the first client's file as it was";
    }
  }
  // Only the one file: no copy or temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  EXPECT_TRUE(alerts.empty());
}

// The mended fault: Save refused, and Open could not read, any folder whose
// path held a dot, so a home folder such as "/home/j.smith" made the
// calculator unusable. The rule now looks at the file's own name only.
TEST_F(AlimonyWindowTest, SavesAndOpensInFoldersWithDots) {
  openCalculator();
  // Dots in a parent folder, in a nested path and at the start of a hidden folder's name.
  const fs::path folders[] = {dir / "jane.doe", dir / "jane.doe" / "cases", dir / ".private"};
  for (const fs::path& folder : folders) {
    SCOPED_TRACE(folder);
    fs::create_directories(folder);
    alerts.clear();
    // A case number unique to each folder shows that Open read this folder's file and not the one
    // saved earlier.
    enter("CaseNumber", "C-7 " + folder.filename().string());
    ASSERT_TRUE(page()->saveToFolder(folder));
    EXPECT_TRUE(alerts.empty()) << alerts.front();
    enter("CaseNumber", "typed over");
    ASSERT_TRUE(page()->openFile(folder / "Cal-Alominy.cml"));
    EXPECT_EQ(value("CaseNumber"), "C-7 " + folder.filename().string());
    EXPECT_TRUE(alerts.empty());
  }
}

// ---- Print --------------------------------------------------------------------

TEST_F(AlimonyWindowTest, PrintsTheCalculationOnLetter) {
  openCalculator();
  // Uses the same figures as the first worked example, so the print must show $26,000.00.
  enterAll({{"CaseNumber", "CAL-2024-0117"},
            {"CountyState", "Montgomery County, Maryland"},
            {"PlentifName", "Mary O'Hara"},
            {"DefedantName", "John Hara"},
            {"YearsMrg", "12"},
            {"PayorsAnualIncom", "100000"},
            {"PayeesAnualIncom", "20000"}});
  const fs::path pdf = dir / "printed.pdf";
  ASSERT_TRUE(page()->printToPdf(pdf.string()));
  // The path comes from mkdtemp and a fixed file name, so it can be put between single quotes for
  // the shell.
  const std::string info = run("pdfinfo '" + pdf.string() + "'");
  // pdfinfo reports the page size, and 612 × 792 points is US Letter.
  EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;
  const std::string printed = run("pdftotext '" + pdf.string() + "' -");
  for (const char* words :
       {"Maryland has no alimony formula.", "Mary O'Hara", "$26,000.00", "Per half-month", "SUPERSEDED"})
    EXPECT_NE(printed.find(words), std::string::npos) << words << "\n" << printed;
  // The screen's links and summary line stay off the paper.
  EXPECT_EQ(printed.find("Read the statute"), std::string::npos);
  // The colon sets the screen's summary line apart from the table's "Per month" column header,
  // which is printed.
  EXPECT_EQ(printed.find("Per month:"), std::string::npos);
  // Setting TESK_KEEP_PRINTS keeps a copy outside the temporary folder, which TearDown removes.
  if (std::getenv("TESK_KEEP_PRINTS")) {
    const fs::path kept = fs::temp_directory_path() / "tesk-alimony-print.pdf";
    fs::copy_file(pdf, kept, fs::copy_options::overwrite_existing);
    std::printf("the print is kept as %s\n", kept.c_str());
  }
}

// The print calls are linked against WebKitGTK; the process must still hold
// the one WebKit (and its JavaScript engine) that wxWidgets' web view loads.
TEST_F(AlimonyWindowTest, TheProcessHoldsOneWebKit) {
  openCalculator();
  // File-backed mappings in this file have their path starting at the first '/'; anonymous
  // mappings have none and are skipped.
  std::ifstream maps("/proc/self/maps");
  std::set<std::string> mapped;
  for (std::string line; std::getline(maps, line);) {
    const std::size_t slash = line.find('/');
    // A set is used because one library is mapped several times. Keeping file names once each
    // means two entries under a prefix can only be two different library files.
    if (slash != std::string::npos) mapped.insert(fs::path(line.substr(slash)).filename().string());
  }
  for (const std::string library : {"libwebkit2gtk-", "libjavascriptcoregtk-"}) {
    std::vector<std::string> found;
    for (const std::string& name : mapped)
      if (name.starts_with(library)) found.push_back(name);
    EXPECT_EQ(found.size(), 1u) << library << ": " << ::testing::PrintToString(found);
  }
}

// One word from pdftotext with its box, in points measured from the page's top left corner.
struct PdfWord {
  std::string text;
  double xMin, yMin, xMax, yMax;
};
// The words of the first page with their boxes (points from the top left), in reading order.
std::vector<PdfWord> pdfWords(const fs::path& pdf) {
  // -bbox makes pdftotext print HTML with one word element per word; -f 1 -l 1 keeps only the
  // first page.
  const std::string html = run("pdftotext -f 1 -l 1 -bbox '" + pdf.string() + "' -");
  static const std::regex word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  std::vector<PdfWord> words;
  for (std::sregex_iterator it(html.begin(), html.end(), word), end; it != end; ++it)
    words.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
  return words;
}

TEST_F(AlimonyWindowTest, PrintsALongDefendantNameInFullInsideItsOwnBox) {
  openCalculator();
  const std::string defendant =
      "Maximilian Alexander Bartholomew Featherstonehaugh-Worthington, Jr., Personal Representative of the Estate "
      "of Theodora Featherstonehaugh";
  const std::string plaintiff = "\u0141ukasz Nguy\u1EC5n-Wi\u015Bniewski";
  enterAll({{"CaseNumber", "CAL-2024-0117"},
            {"PlentifName", plaintiff},
            {"DefedantName", defendant},
            {"YearsMrg", "12"},
            {"PayorsAnualIncom", "100000"}});
  const fs::path pdf = dir / "printed.pdf";
  ASSERT_TRUE(page()->printToPdf(pdf.string()));
  const std::vector<PdfWord> words = pdfWords(pdf);
  auto find = [&words](const std::string& text) {
    return std::find_if(words.begin(), words.end(), [&text](const PdfWord& w) { return w.text == text; });
  };
  const auto label = find("Defendant");
  const auto marriage = find("Marriage");
  ASSERT_NE(label, words.end());
  ASSERT_NE(marriage, words.end());

  // Every word of the name, in order, right of its caption and inside the
  // page's half-inch margin, going down from the caption's line.
  std::istringstream expected(defendant);
  // Each part is searched for from just after the previous match, so the parts must appear in the
  // name's order.
  auto at = std::next(label);
  std::vector<PdfWord> name;
  // Splitting on spaces matches how pdftotext separates words, so tokens such as "Jr.," compare
  // whole.
  for (std::string part; expected >> part;) {
    at = std::find_if(at, words.end(), [&part](const PdfWord& w) { return w.text == part; });
    ASSERT_TRUE(at != words.end()) << "\u201C" << part << "\u201D is missing from the paper";
    name.push_back(*at++);
  }
  for (const PdfWord& w : name) {
    EXPECT_GT(w.xMin, label->xMax) << w.text;
    // 612 points of page width minus a 36-point (half-inch) margin, with half a point allowed for
    // rounding.
    EXPECT_LE(w.xMax, 612 - 36 + 0.5) << w.text;
    // Two points of allowance for a baseline that differs slightly from the caption's.
    EXPECT_GE(w.yMin, label->yMin - 2) << w.text;
    EXPECT_LT(w.yMax, marriage->yMin) << w.text << " runs into the next section";
  }
  EXPECT_NEAR(name.front().yMin, label->yMin, 2) << "the name starts on its caption's line";
  // The last word starts below the first word's box, so the name goes on beyond its first line.
  EXPECT_GT(name.back().yMin, name.front().yMax) << "a name this long wraps downward";
  // The plaintiff keeps to the left half, beside the defendant's box.
  for (const char* part : {"\u0141ukasz", "Nguy\u1EC5n-Wi\u015Bniewski"}) {
    const auto w = find(part);
    ASSERT_NE(w, words.end()) << part;
    // The whole plaintiff name must end left of where the defendant's caption begins.
    EXPECT_LT(w->xMax, label->xMin) << part;
  }
  if (std::getenv("TESK_KEEP_PRINTS")) {
    const fs::path kept = fs::temp_directory_path() / "tesk-alimony-long-name.pdf";
    fs::copy_file(pdf, kept, fs::copy_options::overwrite_existing);
    std::printf("the print is kept as %s\n", kept.c_str());
  }
}

// ---- the web view shows the page and nothing else -------------------------------

TEST_F(AlimonyWindowTest, LinksGoToTheBrowserAndOtherPagesAreRefused) {
  openCalculator();
  // The page's own URL. Every later check compares against it to show no navigation took place.
  const wxString ours = page()->webViewHtml()->GetCurrentURL();
  enter("CaseNumber", "still here");
  // A statute link clicked from a script in the page must go through openInBrowser.
  js("document.querySelector('a[href^=\"https://law.lis.virginia.gov/\"]').click(); 'ok'");
  ASSERT_TRUE(waitUntil([this] { return !browserUrls.empty(); }, 5000));
  EXPECT_EQ(browserUrls[0].rfind("https://law.lis.virginia.gov/", 0), 0u) << browserUrls[0];

  // Neither a local file nor a blank page may replace the calculator; the value typed earlier must
  // survive both.
  js("window.location.href = 'file:///etc/hostname'; 'ok'");
  js("window.location.href = 'about:blank'; 'ok'");
  waitUntil([] { return false; }, 300);  // time for a navigation that must not happen
  EXPECT_EQ(page()->webViewHtml()->GetCurrentURL(), ours);
  EXPECT_EQ(value("CaseNumber"), "still here");
  // The refused navigations must not reach the browser either; only the clicked link did.
  EXPECT_EQ(browserUrls.size(), 1u);
}

// No page script can take the program down or open a window of its own:
// new-window requests (window.open with and without window features, a form
// posted to a new window) are refused, and the page goes on.
TEST_F(AlimonyWindowTest, ScriptsOpeningWindowsAreRefusedAndThePageGoesOn) {
  openCalculator();
  const wxString ours = page()->webViewHtml()->GetCurrentURL();
  enter("CaseNumber", "still here");
  // Top-level windows are counted before the scripts run; a popup would raise the count.
  const std::size_t windowsBefore = wxTopLevelWindows.GetCount();
  const struct {
    const char* note;
    const char* script;
  } cases[] = {
      {"a blank window", "window.open(); 'ok'"},
      {"a page of ours", "window.open(location.href); 'ok'"},
      {"a window with features", "window.open('about:blank', 'x', 'width=300,height=200,left=10,top=10'); 'ok'"},
      {"a popup of a web page", "window.open('https://example.org/', '_blank', 'popup'); 'ok'"},
      {"a local file", "window.open('file:///etc/hostname', 'y', 'noopener'); 'ok'"},
      {"a form posted to a new window",
       "var f = document.createElement('form'); f.action = 'https://example.org/post'; f.target = '_blank';"
       " f.method = 'post'; document.body.appendChild(f); f.submit(); 'ok'"},
  };
  for (const auto& c : cases) {
    // The script must return 'ok' as well: a script that stopped partway would return something
    // else, and a page gone would return nothing.
    EXPECT_EQ(js(c.script), "ok") << c.note;
    waitUntil([] { return false; }, 300);  // time for a window that must not open
    EXPECT_EQ(wxTopLevelWindows.GetCount(), windowsBefore) << c.note;
    EXPECT_EQ(page()->webViewHtml()->GetCurrentURL(), ours) << c.note;
    EXPECT_EQ(value("CaseNumber"), "still here") << c.note;
  }
  // What a script opens never reaches the browser; only the user's links do.
  EXPECT_TRUE(browserUrls.empty()) << browserUrls.front();
}

// ---- the window in the application -----------------------------------------------

TEST_F(AlimonyWindowTest, ToolsMenuOpensTheWindowAndDoneClosesIt) {
  delegate().setClientPdfFilePath((dir / "client.pdf").string());
  // Opens the worksheet frame. The calculator's menu command is sent to that frame.
  delegate().fromWindowController();
  wxFrame* worksheet = delegate().objFormWindow();
  ASSERT_NE(worksheet, nullptr);
  auto chooseMenu = [worksheet] {
    // Sends the menu command straight to the frame's event handling, as choosing Tools then
    // Alimony would.
    wxCommandEvent menu(wxEVT_MENU, ids::ToolsAlimony);
    worksheet->ProcessWindowEvent(menu);
  };
  chooseMenu();
  CalculateWindowController* first = delegate().objCalculate();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->window(), nullptr);
  EXPECT_TRUE(first->window()->IsShown());
  // The whole window fits the screen it is on, and a 1366x768 one.
  const wxRect area = wxDisplay(0u).GetClientArea();
  const wxSize size = first->window()->GetSize();
  EXPECT_LE(size.x, std::min(area.width, 1366));
  EXPECT_LE(size.y, std::min(area.height, 768));

  // A second open brings the same window to the front with what is typed in it.
  ASSERT_TRUE(waitUntil([this] { return page()->pageLoaded(); }, kPageLoadMs));
  enterAll({{"CaseNumber", "CAL-2024-0117"}, {"YearsMrg", "12"}, {"PayorsAnualIncom", "100000"}});
  wxFrame* window = first->window();
  // Hiding the window, rather than closing it, keeps the typed values, so the second open must
  // show the same window again.
  window->Hide();
  chooseMenu();
  EXPECT_EQ(delegate().objCalculate(), first);
  EXPECT_EQ(first->window(), window);
  EXPECT_TRUE(window->IsShown());
  EXPECT_TRUE(page()->pageLoaded()) << "the page was not loaded again";
  // Lets deferred window destruction finish before the top-level windows are counted.
  wxTheApp->ProcessIdle();
  int open = 0;
  for (wxWindow* w : wxTopLevelWindows)
    if (w->GetName() == "CalculateWindowController") ++open;
  EXPECT_EQ(open, 1);
  EXPECT_EQ(value("CaseNumber"), "CAL-2024-0117");
  // With no payee income, 30% × 100,000 = 30,000, which is under the limit of 40% × 100,000 =
  // 40,000. A non-empty figure shows the page kept its input and its results.
  EXPECT_EQ(value("ChkAAMLa"), "$30,000.00");

  // Done drops the window but keeps the controller.
  page()->DoneClick();
  ASSERT_NE(delegate().objCalculate(), nullptr) << "the controller stays until the next open";
  EXPECT_EQ(delegate().objCalculate()->window(), nullptr);
  // Once closed, the next open starts from a fresh page.
  chooseMenu();
  ASSERT_NE(page(), nullptr);
  ASSERT_TRUE(waitUntil([this] { return page()->pageLoaded(); }, kPageLoadMs));
  EXPECT_EQ(value("CaseNumber"), "");
  EXPECT_TRUE(alerts.empty());
}

}  // namespace
}  // namespace app
