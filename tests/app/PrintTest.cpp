// Print goes through a real CUPS-PDF queue (started by the test): the paper
// carries the form's current numbers, as text, on US Letter.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app/Alerts.h"
#include "DelegateWindowTest.h"
#include "PrintQueue.h"
#include "app/AppDelegate.h"
#include "app/PdfFromPageWindowController.h"
#include "form/TeskCalFormController.h"
#include "app/TeskCalFromWindow.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using worksheet::Field;

std::string run(const std::string& command, int* status = nullptr) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    const int s = ::pclose(p);
    if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  }
  return out;
}

class PrintTest : public test::DelegateWindowTest {
 protected:
  void SetUp() override {
    int status = 0;
    outDir = run(std::string(TESK_TEST_TOOLS_DIR) + "/pdf-print-queue.sh " + guitest::kPrintQueue, &status);
    if (!outDir.empty() && outDir.back() == '\n') outDir.pop_back();
    if (status == 77) GTEST_SKIP() << "no CUPS-PDF queue can be set up here";
    ASSERT_EQ(status, 0);
    DelegateWindowTest::SetUp();
  }
  // The file the queue writes for the next job, once it is complete.
  fs::path nextPrintedFile(fs::file_time_type after) {
    for (int i = 0; i < 200; ++i) {
      std::error_code ec;
      for (const auto& entry : fs::directory_iterator(outDir, ec))
        if (entry.path().extension() == ".pdf" && entry.last_write_time(ec) > after) {
          // cups-pdf writes the file, then closes it: wait until a reader accepts it.
          int status = 1;
          run("pdfinfo '" + entry.path().string() + "' >/dev/null 2>&1", &status);
          if (status == 0) return entry.path();
        }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return {};
  }

  std::string outDir;
};

TEST_F(PrintTest, PrintsTheCurrentWorksheetAsTextOnLetter) {
  enter(Field::txtFldChild1, "Ann");
  enter(Field::tf_mother_monthly_income, "3000");
  enter(Field::tf_father_monthly_income, "2000");
  delegate().openPreviewScreen();
  // Changed after the Preview: Print must not send the older file.
  enter(Field::tf_father_monthly_income, "4321");
  const auto before = fs::file_time_type::clock::now() - std::chrono::seconds(1);
  delegate().printFormOption();
  const fs::path printed = nextPrintedFile(before);
  ASSERT_FALSE(printed.empty()) << "nothing printed into " << outDir;
  const std::string text = run("pdftotext -layout '" + printed.string() + "' -");
  EXPECT_NE(text.find("4321"), std::string::npos) << text;
  EXPECT_NE(text.find("7321"), std::string::npos) << "combined income\n" << text;
  const std::string info = run("pdfinfo '" + printed.string() + "'");
  EXPECT_NE(info.find("612 x 792 pts (letter)"), std::string::npos) << info;
  EXPECT_TRUE(alerts.empty());
  if (!HasFailure() && !std::getenv("TESK_KEEP_PRINTS")) fs::remove(printed);
}

// The Preview window's Print button prints the pages the window shows, even
// when the form has changed since.
TEST_F(PrintTest, PreviewsPrintButtonPrintsWhatItShows) {
  enter(Field::txtFldChild1, "Ann");
  enter(Field::tf_mother_monthly_income, "3000");
  enter(Field::tf_father_monthly_income, "2000");
  delegate().openPreviewScreen();
  ASSERT_NE(delegate().objPdfFormPageWindow(), nullptr);
  enter(Field::tf_father_monthly_income, "4321");
  auto* print = dynamic_cast<wxButton*>(wxWindow::FindWindowByName("printPdfFile", delegate().objPdfFormPageWindow()));
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(print->GetLabelText(), "Print...");
  const auto before = fs::file_time_type::clock::now() - std::chrono::seconds(1);
  wxCommandEvent click(wxEVT_BUTTON, print->GetId());
  click.SetEventObject(print);
  print->GetEventHandler()->ProcessEvent(click);
  const fs::path printed = nextPrintedFile(before);
  ASSERT_FALSE(printed.empty()) << "nothing printed into " << outDir;
  const std::string text = run("pdftotext -layout '" + printed.string() + "' -");
  EXPECT_NE(text.find("5000"), std::string::npos) << "combined income as shown\n" << text;
  EXPECT_EQ(text.find("4321"), std::string::npos) << text;
  EXPECT_TRUE(alerts.empty());
  if (!HasFailure() && !std::getenv("TESK_KEEP_PRINTS")) fs::remove(printed);
}

}  // namespace
}  // namespace app
