#pragma once

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/hyperlink.h>
#include <wx/statline.h>
#include <wx/stattext.h>

// The update dialog's layout, top to bottom; the behaviour lives in Updates::UpdatesForm.
class UiUpdatesForm : public wxDialog {
 public:
  UiUpdatesForm(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& title = "TESK Zizo Update",
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 380),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxDIALOG_NO_PARENT);
  ~UiUpdatesForm() override = default;

 protected:
  wxStaticText* m_headingText;
  wxStaticLine* m_topLine;
  wxStaticText* m_infoText;
  wxStaticLine* m_middleLine;
  wxHyperlinkCtrl* m_hyperlink;
  wxStaticText* m_messageText;
  wxStaticLine* m_bottomLine;
  wxButton* m_remindLaterButton;
  wxButton* m_skipVersionButton;
  wxButton* m_closeButton;

  // Each lets the event pass on; the dialog's behaviour overrides them.
  virtual void OnInitDialog(wxInitDialogEvent& event) { event.Skip(); }
  virtual void OnHyperlinkClick(wxHyperlinkEvent& event) { event.Skip(); }
  virtual void OnRemindLaterButtonClicked(wxCommandEvent& event) { event.Skip(); }
  virtual void OnSkipVersionButtonClicked(wxCommandEvent& event) { event.Skip(); }
  virtual void OnCloseButtonClicked(wxCommandEvent& event) { event.Skip(); }
};
