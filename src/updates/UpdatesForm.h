#pragma once

#include <functional>

#include "UiUpdatesForm.h"
#include "UpdateService.h"

namespace Updates {

// The update dialog: what the last check found, with the download link and the
// choice to be reminded later or to skip the version (start-up notice), or a
// check run by the dialog itself (manual check, no buttons).
class UpdatesForm : public UiUpdatesForm {
public:
    UpdatesForm(const FormMode& mode, UpdateService* service, const wxSize& size);

    void refreshView();

    // How the link's address reaches the browser; tests put a recorder here.
    using UrlOpener = std::function<bool(const wxString& url)>;
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

    FormMode mode() const { return m_mode; }

protected:
    void OnInitDialog(wxInitDialogEvent& event) override;
    void OnHyperlinkClick(wxHyperlinkEvent& event) override;
    void OnRemindLaterButtonClicked(wxCommandEvent& event) override;
    void OnSkipVersionButtonClicked(wxCommandEvent& event) override;

private:
    FormMode m_mode;
    UpdateService* m_service;  // not owned
    UrlOpener m_openUrl;
};

// Opens UpdatesForm for the service's start-up and manual checks.
class UpdatesFormView : public UpdateView {
public:
    void runUpdatesForm(FormMode mode, UpdateService& service, int width, int height) override;
};

// Makes `service` show its results in UpdatesForm.
void useUpdatesForm(UpdateService& service);

}  // namespace Updates
