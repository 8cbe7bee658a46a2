#include "app/NoticeBar.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

namespace app {

namespace {
const wxColour kWarningBackground(0xFF, 0xF1, 0xC7);
const wxColour kHintBackground(0xE4, 0xEE, 0xFA);
const wxColour kText(0x20, 0x20, 0x20);
}  // namespace

NoticeBar::NoticeBar(wxWindow* parent) : wxPanel(parent, wxID_ANY) {
  SetName("noticeBar");
  lines_ = new wxBoxSizer(wxVERTICAL);
  SetSizer(lines_);
  Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
    e.Skip();
    wrapLines();
  });
  Hide();
}

void NoticeBar::setNotices(const std::vector<form::Notice>& notices) {
  if (notices == notices_) return;
  notices_ = notices;
  Freeze();
  lines_->Clear(true);
  bool warning = false;
  for (const form::Notice& notice : notices_) {
    const bool isWarning = notice.kind == form::Notice::Kind::Warning;
    warning = warning || isWarning;
    auto* line = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(notice.text));
    line->SetForegroundColour(kText);
    if (isWarning) line->SetFont(line->GetFont().Bold());
    lines_->Add(line, 0, wxLEFT | wxRIGHT | wxTOP, 6);
  }
  lines_->AddSpacer(6);
  SetBackgroundColour(warning ? kWarningBackground : kHintBackground);
  Show(!notices_.empty());
  wrapLines();
  Thaw();
  if (GetParent()) GetParent()->Layout();
}

void NoticeBar::wrapLines() {
  const int width = GetClientSize().x - 16;
  if (width <= 50) return;
  std::size_t index = 0;
  for (wxSizerItem* item : lines_->GetChildren())
    if (auto* line = dynamic_cast<wxStaticText*>(item->GetWindow()); line && index < notices_.size()) {
      const form::Notice& notice = notices_[index++];
      // From the notice's own text each time, so an earlier wrap does not stay.
      // Warnings are bold; hints are plain.
      line->SetLabel(wxString::FromUTF8(notice.text));
      line->Wrap(width);
    }
  lines_->Layout();
}

wxString NoticeBar::text() const {
  wxString all;
  for (const form::Notice& notice : notices_) all += wxString::FromUTF8(notice.text) + "\n";
  return all;
}

}  // namespace app
