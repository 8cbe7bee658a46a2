#include "updates/UiUpdatesForm.h"

#include <wx/sizer.h>

UiUpdatesForm::UiUpdatesForm(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                             const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style) {
  SetSizeHints(wxDefaultSize, wxDefaultSize);

  auto* column = new wxBoxSizer(wxVERTICAL);
  const int flags = wxALL | wxEXPAND;

  m_headingText = new wxStaticText(this, wxID_ANY, "Software update available", wxDefaultPosition, wxDefaultSize,
                                   wxALIGN_CENTER_HORIZONTAL);
  m_headingText->SetFont(wxFont(14, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
  column->Add(m_headingText, 0, flags, 5);

  m_topLine = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
  column->Add(m_topLine, 0, flags, 5);

  m_infoText = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(-1, 80));
  column->Add(m_infoText, 0, flags, 5);

  m_middleLine = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
  column->Add(m_middleLine, 0, flags, 5);

  m_hyperlink = new wxHyperlinkCtrl(this, wxID_ANY, "Click here to download updated version", wxEmptyString,
                                    wxDefaultPosition, wxDefaultSize, wxHL_DEFAULT_STYLE);
  m_hyperlink->Hide();
  column->Add(m_hyperlink, 0, flags, 5);

  m_messageText = new wxStaticText(this, wxID_ANY, "No updates available\n", wxDefaultPosition, wxSize(-1, 80));
  column->Add(m_messageText, 0, flags, 5);

  m_bottomLine = new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
  column->Add(m_bottomLine, 0, flags, 5);

  m_remindLaterButton = new wxButton(this, wxID_ANY, "Remind me later");
  m_remindLaterButton->SetMinSize(wxSize(-1, 30));
  column->Add(m_remindLaterButton, 0, flags, 5);

  m_skipVersionButton = new wxButton(this, wxID_ANY, "Skip this version");
  m_skipVersionButton->SetMinSize(wxSize(-1, 30));
  column->Add(m_skipVersionButton, 0, flags, 5);

  // The cancel button: Escape and the close box end the dialog as it does.
  m_closeButton = new wxButton(this, wxID_CANCEL, "&Close");
  m_closeButton->SetMinSize(wxSize(-1, 30));
  m_closeButton->Hide();  // shown where the other buttons are not
  column->Add(m_closeButton, 0, flags, 5);

  SetSizer(column);
  Layout();
  Centre(wxBOTH);

  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) { OnInitDialog(event); });
  m_hyperlink->Bind(wxEVT_HYPERLINK, [this](wxHyperlinkEvent& event) { OnHyperlinkClick(event); });
  m_remindLaterButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { OnRemindLaterButtonClicked(event); });
  m_skipVersionButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { OnSkipVersionButtonClicked(event); });
  m_closeButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { OnCloseButtonClicked(event); });
}
