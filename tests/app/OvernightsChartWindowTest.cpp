// Tools > Overnights Chart: it opens from the menu for the case in the form,
// follows the form's edits, sets a split through the form, closes with the
// form, and writes its PNG, SVG and one-page PDF.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/stattext.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <sys/wait.h>

#include "ChartCaseTest.h"
#include "PrintQueue.h"
#include "app/ControlIds.h"
#include "app/OvernightsChartWindow.h"
#include "form/OvernightsCurve.h"

namespace app {
namespace {

using worksheet::Field;

// Runs the command through the shell with popen and collects all of its standard output in
// 4096-byte reads. If status is given, it gets the exit code, or -1 when the command did not exit
// normally. If popen fails, the text is empty and status is left untouched.
std::string output(const std::string& command, int* status = nullptr) {
  std::string text;
  if (FILE* out = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
    const int s = ::pclose(out);
    if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  }
  return text;
}

// Fills in the case number and both party names before the chart case. This is why the chart title
// reads "Case No. CAL-23" and the PDF caption names the parties.
class OvernightsChartWindowTest : public test::ChartCaseTest {
 protected:
  void SetUp() override {
    ChartCaseTest::SetUp();
    enter(Field::tf_case_number, "CAL-23");
    enter(Field::tf_plaintiff_name, "Zo\u00eb Smith");
    enter(Field::tf_defendant_name, "Sam Smith");
    enterChartCase();
  }
  // Sends the Tools menu command through the form's event handler and runs idle handling. It
  // returns whatever chart the delegate then holds, which is null if none opened.
  static OvernightsChartWindow* openFromMenu() {
    wxCommandEvent menu(wxEVT_MENU, ids::ToolsOvernightsChart);
    window()->GetEventHandler()->ProcessEvent(menu);
    wxTheApp->ProcessIdle();
    return delegate().objOvernightsChart();
  }
  // The order the form shows, as who pays how much.
  static form::Payments formOrder() {
    // Turns the form's two recommendation fields into the same Payments type as a chart point, so
    // the form's order and the curve can be compared directly.
    return form::paymentsFromRecommendation(form().record()[Field::tf_mother_recomend_child_support],
                                            form().record()[Field::tf_father_recomend_child_support]);
  }
  static form::Payments chartAt(int n) {
    // Points are indexed by the father's overnights, and at() throws for an index outside the
    // curve.
    const form::CurvePoint& p = delegate().objOvernightsChart()->picture().curve.points.at(static_cast<std::size_t>(n));
    return {p.mother, p.father};
  }
};

TEST_F(OvernightsChartWindowTest, ToolsMenuOpensOneChartOfTheCaseInTheForm) {
  wxMenuItem* item = window()->GetMenuBar()->FindItem(ids::ToolsOvernightsChart);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetItemLabelText(), "Overnights Chart...");
  // A menu item without an accelerator compares as an empty string rather than dereferencing null.
  EXPECT_EQ(item->GetAccel() ? item->GetAccel()->ToString() : wxString(), "Ctrl+Shift+O");

  OvernightsChartWindow* chart = openFromMenu();
  ASSERT_NE(chart, nullptr);
  EXPECT_TRUE(chart->IsShown());
  EXPECT_EQ(chart->GetTitle().utf8_string(), "Overnights Chart, Case No. CAL-23");
  // A second menu command must return the same window pointer, not open a second chart.
  EXPECT_EQ(openFromMenu(), chart) << "the menu brings the open chart to the front";
  // The case's split, under its rules alone; the classic rules only when the box asks for them.
  EXPECT_EQ(chart->picture().current, 100);
  EXPECT_EQ(chart->cursor(), 100);
  EXPECT_EQ(chart->picture().curve.rules, worksheet::Rules::Guidelines2025);
  EXPECT_FALSE(chart->picture().comparison.has_value());
  EXPECT_FALSE(chart->compareBox()->GetValue());
  EXPECT_EQ(chart->compareBox()->GetLabelText(), "Also draw the classic worksheet for comparison");
  // SetValue on a wxCheckBox emits no wxEVT_CHECKBOX, so the test builds and sends the event
  // itself for the chart to react.
  chart->compareBox()->SetValue(true);
  wxCommandEvent ticked(wxEVT_CHECKBOX, chart->compareBox()->GetId());
  ticked.SetEventObject(chart->compareBox());
  chart->compareBox()->ProcessWindowEvent(ticked);
  ASSERT_TRUE(chart->picture().comparison.has_value());
  EXPECT_EQ(chart->picture().comparison->rules, worksheet::Rules::Classic);
  // Turning on the comparison leaves the case's own curve matching the form at the current split.
  EXPECT_EQ(chartAt(100), formOrder());
  EXPECT_EQ(chart->figures()->GetLabel().utf8_string(),
            "Father 100 nights, Mother 265: Father pays $289 a month (Worksheet B, adjustment 6 % for Father)");
  // Beside the form on a small screen.
  EXPECT_LE(chart->GetSize().x, 1366);
  EXPECT_LE(chart->GetSize().y, 768);
}

TEST_F(OvernightsChartWindowTest, FollowsEveryRecomputationOfTheForm) {
  OvernightsChartWindow* chart = openFromMenu();
  ASSERT_NE(chart, nullptr);
  const struct {
    Field field;
    const char* text;
    int split;
  } edits[] = {
      {Field::tf_father_monthly_income, "7500", 100},
      {Field::tf_mother_no_overnights, "300", 65},
      {Field::txtFldChild2, "Ben", 65},
      {Field::tf_father_no_overnights, "182", 182},
  };
  // Each edit goes through the form's recomputation. The chart's current split follows the
  // father's overnights: 300 for the mother gives 365 − 300 = 65, and a child's name leaves the
  // split alone. The whole curve must equal a fresh Guidelines2025 curve of the edited record.
  for (const auto& edit : edits) {
    enter(edit.field, edit.text);
    EXPECT_EQ(chart->picture().current, edit.split) << edit.text;
    EXPECT_EQ(chartAt(edit.split), formOrder()) << edit.text;
    EXPECT_EQ(chart->picture().curve.points,
              form::overnightsCurve(form().record(), form().schedule(), worksheet::Rules::Guidelines2025).points)
        << edit.text;
  }
  // Switching the form's rules redraws the curve under the classic rules, still matching the form
  // at 182 nights.
  form().rulesDidSelect(worksheet::Rules::Classic);
  EXPECT_EQ(chart->picture().curve.rules, worksheet::Rules::Classic);
  EXPECT_EQ(chartAt(182), formOrder());
  // A sole custody type: a level line, and the window says why.
  form().custodyTypeDidSelected(worksheet::kCustodySoleMother);
  EXPECT_TRUE(chart->picture().curve.soleCustody);
  EXPECT_EQ(chartAt(0), chartAt(365));
  EXPECT_EQ(chartAt(0), formOrder());
  EXPECT_TRUE(chart->soleCustodyNote()->IsShown());
  form().custodyTypeDidSelected(worksheet::kCustodyShared);
  EXPECT_FALSE(chart->soleCustodyNote()->IsShown());
  // Shared custody and the 182 split are restored before the form is reset.
  enter(Field::tf_father_no_overnights, "182");
  // A new case (the edits thrown away): the chart shows it at once.
  const SaveQuestionHandler previous =
      setSaveQuestionHandler([](const std::string&) { return form::FormView::SaveChoice::DontSave; });
  form().menuNewClick();
  setSaveQuestionHandler(previous);
  // The new, empty case has split 128 and no case number, so the title loses its "Case No." part.
  EXPECT_EQ(chart->picture().current, 128);
  EXPECT_EQ(chart->GetTitle().utf8_string(), "Overnights Chart");
}

TEST_F(OvernightsChartWindowTest, UsingASplitEditsTheFormAsTyping) {
  OvernightsChartWindow* chart = openFromMenu();
  ASSERT_NE(chart, nullptr);
  // The splits include both ends, 0 and 365. Each must write the father's nights and 365 minus
  // them for the mother, as typing would.
  for (int split : {91, 273, 0, 365, 120}) {
    chart->moveCursorTo(split);
    chart->useCursorSplit();
    EXPECT_EQ(form().record()[Field::tf_father_no_overnights], std::to_string(split));
    EXPECT_EQ(form().record()[Field::tf_mother_no_overnights], std::to_string(365 - split));
    EXPECT_EQ(formOrder(), chartAt(split)) << split;
    EXPECT_EQ(chart->picture().current, split);
  }
  EXPECT_TRUE(form().isDocumentEdited());
  // The edited state must reach the form window's title as an asterisk.
  EXPECT_NE(window()->GetTitle().Find("*"), wxNOT_FOUND) << "the unsaved mark follows";
  // 80 nights is below 92, which must raise the form's own notice for a shared custody type.
  chart->moveCursorTo(80);
  chart->useCursorSplit();
  // The form's own hint for a shared type below 92 overnights.
  bool redirected = false;
  for (const form::Notice& notice : form().notices())
    redirected |= notice.text.rfind("Fewer than 92 overnights with the father", 0) == 0;
  EXPECT_TRUE(redirected);
  // moveCursorTo clamps out-of-range values to 0 and 365.
  chart->moveCursorTo(-5);
  EXPECT_EQ(chart->cursor(), 0);
  chart->moveCursorTo(400);
  EXPECT_EQ(chart->cursor(), 365);
}

TEST_F(OvernightsChartWindowTest, ClosesWithTheForm) {
  ASSERT_NE(openFromMenu(), nullptr);
  window()->Destroy();
  wxTheApp->ProcessIdle();
  // Top-level windows are deleted during idle processing. The idle passes let the form's
  // destruction reach the chart before the delegate is checked.
  wxTheApp->ProcessIdle();
  EXPECT_EQ(delegate().objOvernightsChart(), nullptr);
}

TEST_F(OvernightsChartWindowTest, ExportsPngSvgAndOneLetterPagePdf) {
  OvernightsChartWindow* chart = openFromMenu();
  ASSERT_NE(chart, nullptr);
  const auto png = dir / "chart.png", svg = dir / "chart.svg", pdf = dir / "chart.pdf";
  // Each save returns an empty string on success, and otherwise a message that the assertion then
  // shows.
  ASSERT_EQ(chart->savePng(png.string()), "");
  ASSERT_EQ(chart->saveSvg(svg.string()), "");
  ASSERT_EQ(chart->savePdf(pdf.string()), "");

  wxImage image;
  ASSERT_TRUE(image.LoadFile(png.string(), wxBITMAP_TYPE_PNG));
  EXPECT_EQ(image.GetSize(), wxSize(1600, 1000));
  // The case's curve in its dark blue; the comparison in orange only when asked for.
  const auto colours = [](const wxImage& picture) {
    bool blue = false, orange = false;
    for (int y = 0; y < picture.GetHeight(); ++y)
      for (int x = 0; x < picture.GetWidth(); ++x) {
        blue |= picture.GetRed(x, y) == 0x1F && picture.GetGreen(x, y) == 0x3A && picture.GetBlue(x, y) == 0x93;
        orange |= picture.GetRed(x, y) == 0xE6 && picture.GetGreen(x, y) == 0x9F && picture.GetBlue(x, y) == 0x00;
      }
    return std::make_pair(blue, orange);
  };
  EXPECT_EQ(colours(image), std::make_pair(true, false));
  chart->compareBox()->SetValue(true);
  wxCommandEvent ticked(wxEVT_CHECKBOX, chart->compareBox()->GetId());
  ticked.SetEventObject(chart->compareBox());
  chart->compareBox()->ProcessWindowEvent(ticked);
  const auto compared = dir / "compared.png";
  ASSERT_EQ(chart->savePng(compared.string()), "");
  wxImage both;
  ASSERT_TRUE(both.LoadFile(compared.string(), wxBITMAP_TYPE_PNG));
  EXPECT_EQ(colours(both), std::make_pair(true, true));

  const std::string svgText = testsupport::readFile(svg);
  EXPECT_NE(svgText.find("<svg"), std::string::npos);
  // The apostrophe appears escaped as &apos; in the SVG text.
  EXPECT_NE(svgText.find("Father&apos;s overnights a year"), std::string::npos) << svgText.substr(0, 2000);
  EXPECT_NE(svgText.find("Case No. CAL-23 (an illustration, not a guidelines worksheet)"), std::string::npos);
  // The cursor's label belongs only on screen, so exported pictures must not carry it.
  EXPECT_EQ(svgText.find("Father 100 nights, mother 265"), std::string::npos) << "no cursor on a picture handed on";

  // pdfinfo reports the page count and the page size in points, and 612 × 792 is US letter.
  const std::string info = output("pdfinfo '" + pdf.string() + "'");
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;
  // With -layout, pdftotext keeps the page's line layout, and "-" sends the text to standard
  // output for the searches below.
  const std::string text = output("pdftotext -layout '" + pdf.string() + "' -");
  for (const char* expected : {"In the Circuit Court for Allegany County, Maryland", "Zo\u00eb Smith v. Sam Smith",
                               "Case No. CAL-23", "Illustration only, not a child support guidelines worksheet",
                               "100 / 265 nights (now)", "Father pays $289 (Worksheet B)", "Mother pays $807"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  EXPECT_EQ(text.find("Father 100 nights, mother 265"), std::string::npos) << "the cursor stays on the screen";
  // To look at them: TESK_KEEP_TEST_OUTPUT=1 keeps them in the temporary folder.
  if (std::getenv("TESK_KEEP_TEST_OUTPUT"))
    for (const auto& file : {png, svg, pdf})
      std::filesystem::copy_file(file, std::filesystem::temp_directory_path() / ("tesk-" + file.filename().string()),
                                 std::filesystem::copy_options::overwrite_existing);
}

// Print goes through a real CUPS-PDF queue, as the worksheet's print test does.
class OvernightsChartPrintTest : public OvernightsChartWindowTest {
 protected:
  // The script sets up the print queue and prints its output folder on standard output; the
  // trailing newline is stripped. Exit status 77 skips the test, and any other nonzero status
  // fails it.
  void SetUp() override {
    int status = 0;
    outDir = output(std::string(TESK_TEST_TOOLS_DIR) + "/pdf-print-queue.sh " + guitest::kPrintQueue, &status);
    if (!outDir.empty() && outDir.back() == '\n') outDir.pop_back();
    if (status == 77) GTEST_SKIP() << "no CUPS-PDF queue can be set up here";
    ASSERT_EQ(status, 0);
    OvernightsChartWindowTest::SetUp();
  }
  // Polls the queue's folder up to 200 times, 100 ms apart, so about 20 seconds. It returns the
  // first PDF newer than after that pdfinfo can read, which passes over a file still being
  // written. It returns an empty path if none appears.
  std::filesystem::path nextPrintedFile(std::filesystem::file_time_type after) {
    for (int i = 0; i < 200; ++i) {
      std::error_code ec;
      for (const auto& entry : std::filesystem::directory_iterator(outDir, ec))
        if (entry.path().extension() == ".pdf" && entry.last_write_time(ec) > after) {
          int status = 1;
          output("pdfinfo '" + entry.path().string() + "' >/dev/null 2>&1", &status);
          if (status == 0) return entry.path();
        }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
  }
  std::string outDir;
};

TEST_F(OvernightsChartPrintTest, PrintsOneLetterPageWithTheCaptionAndTheIllustrationLine) {
  OvernightsChartWindow* chart = openFromMenu();
  ASSERT_NE(chart, nullptr);
  // The start time is set one second early, so a file timestamp with coarse resolution still
  // counts as newer.
  const auto before = std::filesystem::file_time_type::clock::now() - std::chrono::seconds(1);
  chart->print();
  const std::filesystem::path printed = nextPrintedFile(before);
  ASSERT_FALSE(printed.empty()) << "nothing printed into " << outDir;
  const std::string info = output("pdfinfo '" + printed.string() + "'");
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;
  const std::string text = output("pdftotext -layout '" + printed.string() + "' -");
  for (const char* expected : {"Case No. CAL-23", "Illustration only, not a child support guidelines worksheet",
                               "Father pays $289 (Worksheet B)"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  EXPECT_TRUE(alerts.empty());
  if (std::getenv("TESK_KEEP_PRINTS"))
    std::filesystem::copy_file(printed, std::filesystem::temp_directory_path() / "tesk-chart-printed.pdf",
                               std::filesystem::copy_options::overwrite_existing);
  // A printed file is removed only when the test passed, so a failing print stays in the queue's
  // folder to be examined.
  if (!HasFailure()) std::filesystem::remove(printed);
}

}  // namespace
}  // namespace app
