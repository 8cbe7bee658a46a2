#include "Compute.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>

#include "CaseFile.h"
#include "MoneyText.h"
#include "PDF.h"
#include "TeskCalFormController.h"
#include "TextCodec.h"
#include "WorksheetValueMap.h"

namespace cli {

namespace {

// The form's window, for a run without one: the open panel answers with the
// case file, alerts are collected in order, everything else is dropped (the
// record holds every text).
class CommandLineView : public form::FormView {
 public:
  explicit CommandLineView(std::string casePath) : casePath_(std::move(casePath)) {}

  void showAlert(const std::string& /*title*/, const std::string& message, const std::string& /*button*/) override {
    alerts.push_back(message);
    if (echo) echo(message);
  }
  void showFieldText(worksheet::Field, const std::string&) override {}
  void setFieldEnabled(worksheet::Field, bool) override {}
  void setCountyItems(const std::vector<std::string>&) override {}
  void selectCounty(int) override {}
  void selectCustody(int) override {}
  void setCourtButtons(bool, bool) override {}
  void setMedSupportList(form::Parent, const std::vector<std::string>&, bool) override {}
  form::Rect fieldFrame(worksheet::Field) override { return {}; }
  void setButtonBar(bool, const form::Rect&) override {}
  void setWindowTitle(const std::string&) override {}
  std::optional<std::string> runOpenPanel() override { return casePath_; }

  std::vector<std::string> alerts;
  // Called with each alert as it is shown, when set.
  std::function<void(const std::string&)> echo;

 private:
  std::string casePath_;
};

// A form set up as at start with the case opened, the court and preparer applied.
struct OpenedCase {
  std::unique_ptr<CommandLineView> view;
  std::unique_ptr<form::TeskCalFormController> form;
};

// Opens the case as the File > Open command does. On failure the alert's
// message goes to err and nothing is returned.
std::optional<OpenedCase> openCase(const CaseOptions& options, std::ostream& err) {
  const worksheet::Schedule& schedule = worksheet::Schedule::standard();
  if (schedule.empty()) {
    err << "The schedule table \"mdtables2010decrypted.txt\" was not found in the resources.\n";
    return std::nullopt;
  }
  OpenedCase opened;
  opened.view = std::make_unique<CommandLineView>(options.casePath);
  opened.form = std::make_unique<form::TeskCalFormController>(*opened.view, schedule);
  form::TeskCalFormController& form = *opened.form;
  form.viewDidLoad();
  form.menuOpenClick();
  if (form.currentFilePath != options.casePath) {
    err << (opened.view->alerts.empty() ? std::string("The case file could not be opened.")
                                        : opened.view->alerts.back())
        << "\n";
    return std::nullopt;
  }

  // The form does not restore the court; the file records it for this tool.
  int court = 1;
  if (options.courtType) {
    court = *options.courtType;
  } else if (const auto read = casefile::readCaseFile(options.casePath); read.contents) {
    if (read.contents->courtJurisdiction) court = *read.contents->courtJurisdiction == "circuit" ? 1 : 2;
  }
  form.btnCircuitOrDistanceClicked(court == 1 ? form::CourtButton::Circuit : form::CourtButton::District);
  if (options.preparer) form.setFieldText(worksheet::Field::tf_preparer, *options.preparer);
  return opened;
}

nlohmann::ordered_json fieldsJson(const worksheet::CaseRecord& record) {
  nlohmann::ordered_json fields = nlohmann::ordered_json::object();
  for (worksheet::Field field : worksheet::allFields())
    fields[std::string(worksheet::fieldName(field))] = record[field];
  return fields;
}

// The worksheet PDF's mode, court type and whole value map, from the writer
// Preview fills, without laying out a page.
nlohmann::ordered_json pdfJson(form::TeskCalFormController& form) {
  const std::unique_ptr<PDF> filled = form.worksheetPdf("");
  const PDF& writer = *filled;
  std::map<std::string, std::string> sorted;
  for (const auto& [key, value] : writer.values()) sorted.emplace(pdf::toUtf8(key), pdf::toUtf8(value));
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const auto& [key, value] : sorted) values[key] = value;
  nlohmann::ordered_json result;
  result["mode"] = static_cast<int>(writer.mode());
  result["court_type"] = static_cast<int>(writer.courtType());
  result["values"] = std::move(values);
  return result;
}

}  // namespace

CaseOptions parseCaseOptions(const std::vector<std::string>& args, bool wantsOutput) {
  CaseOptions options;
  bool haveCase = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw Usage{"option " + arg + " needs a value"};
      return args[++i];
    };
    if (arg == "--court") {
      const std::string& court = value();
      if (court == "circuit")
        options.courtType = 1;
      else if (court == "district")
        options.courtType = 2;
      else
        throw Usage{"--court takes circuit or district, not \"" + court + "\""};
    } else if (arg == "--preparer") {
      options.preparer = value();
    } else if (wantsOutput && (arg == "-o" || arg == "--output")) {
      options.output = value();
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw Usage{"unknown option " + arg};
    } else if (!haveCase) {
      options.casePath = arg;
      haveCase = true;
    } else {
      throw Usage{"more than one case file given"};
    }
  }
  if (!haveCase) throw Usage{"no case file given"};
  if (wantsOutput && !options.output) throw Usage{"no output file given (-o OUT.pdf)"};
  return options;
}

int runCompute(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const CaseOptions options = parseCaseOptions(args, false);
  std::optional<OpenedCase> opened = openCase(options, err);
  if (!opened) return kExitFailure;
  form::TeskCalFormController& form = *opened->form;
  const worksheet::CaseRecord& record = form.record();

  nlohmann::ordered_json result;
  result["custody_index"] = record.selectedIndexCustodyType;
  result["custody_type"] = record.strSharedType;
  result["county"] = record.county;
  result["fields"] = fieldsJson(record);
  result["pdf"] = pdfJson(form);
  result["alerts"] = opened->view->alerts;
  // Texts are read by the rules, as stored; these are the money fields whose
  // text the rules read only in part ("4,500" reads 4).
  nlohmann::ordered_json partial = nlohmann::ordered_json::array();
  for (worksheet::Field field : form::fieldsReadInPart(record)) partial.push_back(worksheet::fieldName(field));
  result["fields_read_in_part"] = partial;
  out << result.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
  return kExitOk;
}

int runPdf(const std::vector<std::string>& args, std::ostream& /*out*/, std::ostream& err) {
  const CaseOptions options = parseCaseOptions(args, true);
  std::optional<OpenedCase> opened = openCase(options, err);
  if (!opened) return kExitFailure;
  // The alerts Preview would show, one per line, as compute lists them. They
  // are written as they come, ahead of the writer's own diagnostics.
  for (const std::string& alert : opened->view->alerts) err << alert << "\n";
  opened->view->echo = [&err](const std::string& alert) { err << alert << "\n" << std::flush; };
  // The writer replaces the file atomically: a failed run leaves the old one as it was.
  const bool saved = opened->form->preparePDF(*options.output);
  if (!saved) {
    err << "The file \u201C" << std::filesystem::path(*options.output).filename().string()
        << "\u201D couldn\u2019t be saved.\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace cli
