// The worksheet window behaving as the desktop's windows do: the case-file
// panel, dialogs over their window, the money rows in the worksheet's order
// with line 1d, a message bar of two lines at most.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "DelegateWindowTest.h"
#include "RealInput.h"
#include "app/NoteEditorDialog.h"
#include "app/OvernightsChartWindow.h"
#include "app/NoticeBar.h"
#include "app/WindowGeometry.h"
#include "base/Settings.h"
#include "worksheet/Format.h"
#include "form/TeskCalFormController.h"
#include "worksheet/Guidelines2020.h"

namespace app {
namespace {

using worksheet::Field;

class DesktopBehaviourTest : public test::DelegateWindowTest {
 public:
  template <typename T = wxWindow>
  T* find(const char* name) {
    auto* w = dynamic_cast<T*>(wxWindow::FindWindowByName(name, window()));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  static void whenADialogOpens(std::function<void(wxDialog&)> inspect) { guitest::whenModalOpens(std::move(inspect)); }
  // The file chooser is GTK's own window, unknown to wxWidgets: once it is
  // up, runs `inspect` on it and cancels it.
  static void whenAFileChooserOpens(std::function<void(GtkWidget*)> inspect, int triesLeft = 1000) {
    wxTheApp->CallAfter([inspect = std::move(inspect), triesLeft]() mutable {
      GList* windows = gtk_window_list_toplevels();
      GtkWidget* chooser = nullptr;
      for (GList* w = windows; w; w = w->next)
        if (GTK_IS_FILE_CHOOSER_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
          chooser = GTK_WIDGET(w->data);
      g_list_free(windows);
      if (chooser) {
        guitest::pump(10);
        inspect(chooser);
        gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
        return;
      }
      if (triesLeft <= 0) return;
      wxMilliSleep(10);
      whenAFileChooserOpens(std::move(inspect), triesLeft - 1);
    });
  }
};

// The mended faults: the open panel listed "*.cml" in lower case only (a
// SMITH.CML copied from a Windows disk was invisible), started in the
// working folder and was titled "Select".
TEST_F(DesktopBehaviourTest, OpenPanelListsCaseFilesInAnyCaseFromTheLastFolder) {
  const auto folder = dir / "cases";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(tesk::Settings::user().write(tesk::Settings::caseFolder, folder.string()));
  struct Listed {
    const char* name;
    bool listed;
  };
  const Listed names[] = {{"smith.cml", true},  {"SMITH.CML", true},      {"Smith.Cml", true},
                          {"smith.pdf", false}, {"smith.cml.txt", false}, {"smithcml", false}};
  bool inspected = false;
  whenAFileChooserOpens([&](GtkWidget* dialog) {
    inspected = true;
    EXPECT_EQ(std::string(gtk_window_get_title(GTK_WINDOW(dialog))), "Open Case File");
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gchar* current = gtk_file_chooser_get_current_folder(chooser);
    EXPECT_EQ(std::string(current ? current : ""), folder.string());
    g_free(current);
    GtkFileFilter* filter = gtk_file_chooser_get_filter(chooser);
    ASSERT_NE(filter, nullptr);
    for (const Listed& n : names) {
      GtkFileFilterInfo info{};
      info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
      info.display_name = n.name;
      EXPECT_EQ(gtk_file_filter_filter(filter, &info) != 0, n.listed) << n.name;
    }
  });
  EXPECT_EQ(window()->runOpenPanel(), std::nullopt);
  EXPECT_TRUE(inspected);
}

// The mended fault: the note dialogs opened away from the window they belong
// to. They open centred over it (within the screen), named for their field.
TEST_F(DesktopBehaviourTest, NoteEditorOpensOverItsWindow) {
  // Off the screen's middle, so "over the window" and "mid-screen" differ.
  window()->SetSize(0, 0, 900, 600);
  guitest::pump();
  const wxRect parent = window()->GetScreenRect();
  bool inspected = false;
  whenADialogOpens([&](wxDialog& dialog) {
    inspected = true;
    const wxRect r = dialog.GetScreenRect();
    const wxPoint centre(r.x + r.width / 2, r.y + r.height / 2);
    const wxPoint parentCentre(parent.x + parent.width / 2, parent.y + parent.height / 2);
    EXPECT_LE(std::abs(centre.x - parentCentre.x), 30) << "dialog at " << r.x << "," << r.y;
    EXPECT_LE(std::abs(centre.y - parentCentre.y), 40) << "dialog at " << r.x << "," << r.y;
    EXPECT_TRUE(workAreaFor(&dialog).Contains(r));
  });
  NoteEditorDialog::run(window(), "Footnote \u2014 Case number", "");
  EXPECT_TRUE(inspected);
}

// The mended fault: cash medical support came after the additional expenses,
// out of the worksheet's order, and line 1d was never shown.
TEST_F(DesktopBehaviourTest, ExpenseRowsFollowTheWorksheetAndLine1dIsShown) {
  const char* order[] = {"tf_mother_wrk_rltd_expense", "tf_mother_health_insurance_payment",
                         "tf_mother_extraordinary_medical_expense", "tf_cash_medical_support",
                         "tf_mother_additional_expense"};
  for (std::size_t i = 1; i < std::size(order); ++i)
    EXPECT_LT(find(order[i - 1])->GetPosition().y, find(order[i])->GetPosition().y) << order[i];

  auto shown = [&](const char* name) { return find<wxStaticText>(name)->GetLabel().utf8_string(); };
  EXPECT_EQ(shown("line1dMother"), "\u2014") << "the classic worksheet has no line 1d";
  form().rulesDidSelect(worksheet::Rules::Guidelines2025);
  enter(Field::txtFldChild1, "Ann");
  enter(Field::tf_mother_monthly_income, "6000");
  enter(Field::tf_father_monthly_income, "4000");
  enter(Field::other_children_mther, "2");
  const auto& result = form().guidelines2020Result();
  ASSERT_TRUE(result);
  const auto* line1d = result->line("1d");
  ASSERT_NE(line1d, nullptr);
  ASSERT_GT(line1d->values.mother.value_or(0), 0);
  EXPECT_EQ(shown("line1dMother"), worksheet::groupThousands(std::to_string(*line1d->values.mother)));
  EXPECT_EQ(shown("line1dFather"), "0");
}

// The mended fault: the message bar grew a line per hint and pushed the form
// (the Prepared-by row) out of a 1366x768 window. Two lines at most; the rest
// is one click away.
TEST_F(DesktopBehaviourTest, MessageBarNeverTakesMoreThanTwoLines) {
  window()->SetSize(0, 0, 1366, 740);
  guitest::pump();
  auto* bar = find<NoticeBar>("noticeBar");
  const int formHeightBefore = find("scrlVwWindow")->GetSize().y;
  // A negative amount in each of several fields: a hint for each.
  for (Field f :
       {Field::tf_mother_wrk_rltd_expense, Field::tf_father_wrk_rltd_expense, Field::tf_mother_health_insurance_payment,
        Field::tf_father_health_insurance_payment, Field::tf_mother_additional_expense})
    enter(f, "-10");
  guitest::pump();
  ASSERT_GE(bar->notices().size(), 5u);
  const int lineHeight = bar->GetCharHeight();
  EXPECT_LE(bar->GetSize().y, 2 * (lineHeight + 8) + 12) << bar->notices().size() << " messages";
  EXPECT_EQ(bar->moreText(),
            wxString::FromUTF8(std::to_string(bar->notices().size() - NoticeBar::kShownLines) + " more\u2026"));
  EXPECT_GE(find("scrlVwWindow")->GetSize().y, formHeightBefore - 2 * (lineHeight + 8) - 12);
  // Every message stays readable in the panel the link opens.
  bar->showAll();
  guitest::pump();
  auto* all = dynamic_cast<wxWindow*>(wxWindow::FindWindowByName("allNotices"));
  ASSERT_NE(all, nullptr);
  EXPECT_TRUE(all->IsShown());
  std::size_t lines = 0;
  for (wxWindow* child : all->GetChildren())
    if (dynamic_cast<wxStaticText*>(child)) ++lines;
  EXPECT_EQ(lines, bar->notices().size());
  all->Hide();
}

// GTK's warnings and criticals, counted while a test walks the windows.
class GtkMessages {
 public:
  GtkMessages() {
    for (const char* domain : kDomains)
      handlers_.push_back(g_log_set_handler(
          domain, static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL), &GtkMessages::heard, this));
  }
  ~GtkMessages() {
    for (std::size_t i = 0; i < handlers_.size(); ++i) g_log_remove_handler(kDomains[i], handlers_[i]);
  }
  std::vector<std::string> lines;

 private:
  static constexpr const char* kDomains[] = {"Gtk", "Gdk", "GLib-GObject"};
  static void heard(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer self) {
    static_cast<GtkMessages*>(self)->lines.push_back(std::string(domain ? domain : "") + ": " + message);
  }
  std::vector<guint> handlers_;
};

// The mended fault: one walk through the windows wrote 183 Gtk-CRITICAL and
// Gtk-WARNING lines. The worksheet window, every window of its menus and the
// dialogs of its fields, opened and closed, write none.
TEST_F(DesktopBehaviourTest, AWalkThroughEveryWindowWritesNoGtkWarning) {
  GtkMessages gtk;
  window()->SetSize(0, 0, 1366, 740);
  guitest::pump();
  // The form: fields taking and leaving the keyboard, a custody type, the lists, the bar.
  enter(Field::txtFldChild1, "Ann");
  for (const char* name : {"tf_case_number", "tf_cash_medical_support", "tf_mother_monthly_income",
                           "tf_father_cash_medical_support", "worksheet_comments", "tf_preparer"}) {
    find(name)->SetFocus();
    guitest::pump(5);
  }
  form().btnMotherMed();
  form().dismissMedSupportLists();
  enter(Field::tf_mother_monthly_income, "6000");
  enter(Field::tf_father_monthly_income, "-4000");
  form().custodyTypeDidSelected(worksheet::kCustodySoleFather);
  form().custodyTypeDidSelected(worksheet::kCustodyShared);
  form().rulesDidSelect(worksheet::Rules::Guidelines2025);
  find<NoticeBar>("noticeBar")->showAll();
  guitest::pump();
  // The field's dialogs and the form's pickers, each closed once it is up.
  const std::function<void()> dialogs[] = {
      [] { form().controlDidBecomeFirstResponder(Field::tf_case_number), form().btnFootNoteBesidesInputieldClicked(); },
      [] { form().btnCommentClicked(); },
      [] { form().btnRateConverterClicked(); },
      [] { form().calendarClicked(); },
      [] { form().btnMoreClicked(); },
  };
  for (const auto& open : dialogs) {
    guitest::whenModalOpens([](wxDialog&) {});
    open();
    guitest::pump();
  }
  // The menus' windows.
  delegate().openPreviewScreen();
  guitest::pump();
  delegate().showManual("income");
  guitest::pump();
  if (auto* viewer = delegate().objDisplayPdf()) {
    viewer->showFindBar();
    guitest::pump();
    viewer->Destroy();
  }
  for (const char* name : {"faq", "statue"}) {
    delegate().strFromName = name;
    delegate().fromDisplayPdfWindowController();
    guitest::pump();
    if (delegate().objDisplayPdf()) delegate().objDisplayPdf()->Destroy();
  }
  delegate().webHtmlDisplayWindow();
  delegate().showOvernightsChart();
  guitest::pump(60);
  if (delegate().objWebHtml()) delegate().objWebHtml()->Destroy();
  if (delegate().objPdfFormPageWindow()) delegate().objPdfFormPageWindow()->Destroy();
  if (delegate().objOvernightsChart()) delegate().objOvernightsChart()->Destroy();
  wxTheApp->ProcessIdle();
  guitest::pump();
  std::string heard;
  for (const std::string& line : gtk.lines) heard += line + "\n";
  EXPECT_TRUE(gtk.lines.empty()) << gtk.lines.size() << " lines:\n" << heard;
}

}  // namespace
}  // namespace app
