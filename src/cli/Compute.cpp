#include "cli/Compute.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string_view>
#include <thread>
#include <variant>

#include <locale.h>
#include <malloc.h>
#include <unistd.h>
#include <wctype.h>

#include "casefile/CaseFile.h"
#include "io/FileIO.h"
#include "form/ComputationNotes.h"
#include "form/MoneyText.h"
#include "form/RulesSummary.h"
#include "pdf/PDF.h"
#include "form/TeskCalFormController.h"
#include "pdf/TextCodec.h"
#include "worksheet/Utf8.h"
#include "pdf/WorksheetValueMap.h"

namespace cli {

namespace {

// A message for the terminal that quotes the case file (an alert naming an
// unknown county): its control and bidi formatting characters are shown as
// escapes; the message's own line ends stay.
std::string shown(std::string_view message) { return utf8::visible(message, true); }

// A file name or other single text for the terminal, line ends included.
std::string shownName(std::string_view name) { return utf8::visible(name); }

// The form's window, for a run without one: alerts are collected in order,
// everything else is dropped (the record holds every text).
class CommandLineView : public form::FormView {
 public:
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

  std::vector<std::string> alerts;
  // Called with each alert as it is shown, when set.
  std::function<void(const std::string&)> echo;
};

// A form set up as at start with the case opened, the court and preparer applied.
struct OpenedCase {
  std::unique_ptr<CommandLineView> view;
  std::unique_ptr<form::TeskCalFormController> form;
  // A case saved by an earlier version computed classic only because its file
  // names no rules: the note that says so, naming the file.
  std::optional<std::string> earlierVersionNote;
};

// Opens the case as the File > Open command does, reading the file once. On
// failure the alert's message goes to err and nothing is returned.
std::optional<OpenedCase> openCase(const CaseOptions& options, const std::string& casePath, std::ostream& err) {
  const worksheet::Schedule& schedule = worksheet::Schedule::standard();
  if (const std::string& problem = worksheet::Schedule::standardProblem(); !problem.empty()) {
    err << shown(problem) << "\n";
    return std::nullopt;
  }
  OpenedCase opened;
  opened.view = std::make_unique<CommandLineView>();
  opened.form = std::make_unique<form::TeskCalFormController>(*opened.view, schedule);
  form::TeskCalFormController& form = *opened.form;
  form.viewDidLoad();
  // Open's reader and alerts; Open restores the file's court and preparer,
  // which the options override.
  const form::OpenResult read = form.openPath(casePath);
  if (const auto* refused = std::get_if<form::OpenRefusal>(&read)) {
    err << refused->message << "\n";
    return std::nullopt;
  }
  const casefile::CaseFileContents& contents = std::get<casefile::CaseFileContents>(read);
  if (!contents.guidelines && !options.guidelines)
    opened.earlierVersionNote = shownName(casePath) + ": " + form::earlierVersionNote();
  if (options.courtType)
    form.btnCircuitOrDistanceClicked(*options.courtType == 1 ? form::CourtButton::Circuit
                                                             : form::CourtButton::District);
  // As if the rules were chosen beside the court after Open.
  if (options.guidelines) form.rulesDidSelect(*options.guidelines);
  if (options.preparer) form.setFieldText(worksheet::Field::tf_preparer, *options.preparer);
  return opened;
}

using Json = nlohmann::ordered_json;

// Adds a member whose key the object does not hold yet. ordered_json's
// operator[] looks for the key among all members first, which makes filling
// an object of a hundred values quadratic.
void append(Json& object, std::string key, Json value) {
  Json::object_t& members = object.get_ref<Json::object_t&>();
  members.Json::object_t::Container::emplace_back(std::move(key), std::move(value));
}

Json fieldsJson(const worksheet::CaseRecord& record) {
  Json fields = Json::object();
  for (worksheet::Field field : worksheet::allFields())
    append(fields, std::string(worksheet::fieldName(field)), record[field]);
  return fields;
}

// The worksheet PDF's mode, court type and whole value map, from the writer
// Preview fills (the classic worksheet or Worksheet A or B), without laying out a page.
Json pdfJson(form::TeskCalFormController& form) {
  const std::unique_ptr<PDF> filled = form.worksheetPdf("");
  if (!filled) return nullptr;
  const PDF& writer = *filled;
  std::vector<std::pair<std::string, std::string>> sorted;
  sorted.reserve(writer.values().size());
  for (const auto& [key, value] : writer.values()) sorted.emplace_back(pdf::toUtf8(key), pdf::toUtf8(value));
  std::sort(sorted.begin(), sorted.end());
  Json values = Json::object();
  for (auto& [key, value] : sorted) append(values, std::move(key), std::move(value));
  Json result = Json::object();
  append(result, "mode", static_cast<int>(writer.mode()));
  append(result, "court_type", static_cast<int>(writer.courtType()));
  append(result, "values", std::move(values));
  return result;
}

const char* parentName(worksheet::guidelines2020::Parent parent) {
  return parent == worksheet::guidelines2020::Parent::Mother ? "mother" : "father";
}

// The worksheet under the guidelines, line by line in the
// form's numbering, each line with the columns it has: money and overnights
// as whole numbers, percentages as printed (60.0).
Json worksheetJson(const worksheet::guidelines2020::Result& result) {
  namespace g = worksheet::guidelines2020;
  Json lines = Json::object();
  for (const g::Line& line : result.lines) {
    const auto number = [&](std::int64_t v) -> Json {
      if (line.kind == g::LineKind::Tenths) return static_cast<double>(v) / 10.0;
      return v;
    };
    Json columns = Json::object();
    if (line.values.mother) append(columns, "mother", number(*line.values.mother));
    if (line.values.father) append(columns, "father", number(*line.values.father));
    if (line.values.combined) append(columns, "combined", number(*line.values.combined));
    append(lines, line.number, std::move(columns));
  }
  Json worksheet = Json::object();
  append(worksheet, "form", g::formLetter(result.form));
  append(worksheet, "custodial", result.custodial ? Json(parentName(*result.custodial)) : Json(nullptr));
  append(worksheet, "redirected", result.redirected);
  append(worksheet, "capped", result.capped);
  append(worksheet, "lines", std::move(lines));
  return worksheet;
}

}  // namespace

CaseOptions parseCaseOptions(const std::vector<std::string>& args, bool wantsOutput) {
  return caseOptions(parseArguments(*findCommand(wantsOutput ? "pdf" : "compute"), args), wantsOutput);
}

CaseOptions caseOptions(const Arguments& parsed, bool wantsOutput) {
  CaseOptions options;
  for (const GivenOption& option : parsed.options) {
    if (option.name == "--court") {
      if (option.value == "circuit")
        options.courtType = 1;
      else if (option.value == "district")
        options.courtType = 2;
      else
        throw Usage{"--court takes circuit or district, not \"" + option.value + "\""};
    } else if (option.name == "--preparer") {
      options.preparer = option.value;
    } else if (option.name == "--guidelines") {
      options.guidelines = worksheet::rulesFromName(option.value);
      if (!options.guidelines)
        throw Usage{"--guidelines takes " + std::string(worksheet::rulesName(worksheet::Rules::Guidelines2025)) + ", " +
                    std::string(worksheet::rulesName(worksheet::Rules::Guidelines2022)) + " or " +
                    std::string(worksheet::rulesName(worksheet::Rules::Classic)) + ", not \"" + option.value + "\""};
    } else if (option.name == "--output") {
      options.output = option.value;
    } else if (option.name == "--out-dir") {
      options.outDir = option.value;
    } else if (option.name == "--accept-partial") {
      options.acceptPartial = true;
    }
  }
  if (parsed.operands.empty()) throw Usage{"no case file given"};
  options.casePaths = parsed.operands;
  options.casePath = options.casePaths.front();
  if (wantsOutput) {
    if (options.output && options.outDir) throw Usage{"give either -o OUT.pdf or --out-dir DIR"};
    if (options.output && options.casePaths.size() > 1)
      throw Usage{"-o names one PDF; for several cases give --out-dir DIR"};
    if (!options.output && !options.outDir) throw Usage{"no output file given (-o OUT.pdf or --out-dir DIR)"};
  }
  return options;
}

namespace {

// The compute result of one opened case, after the members already in `result`.
void addComputeJson(OpenedCase& opened, Json& result) {
  form::TeskCalFormController& form = *opened.form;
  const worksheet::CaseRecord& record = form.record();
  append(result, "custody_index", record.selectedIndexCustodyType);
  append(result, "custody_type", record.strSharedType);
  append(result, "county", record.county);
  append(result, "guidelines", std::string(worksheet::rulesName(record.rules)));
  append(result, "fields", fieldsJson(record));
  // The PDF's recomputation comes first, so the worksheet below is the one it would print.
  Json pdf = pdfJson(form);
  if (worksheet::isGuidelines(record.rules) && form.guidelines2020Result())
    append(result, "worksheet", worksheetJson(*form.guidelines2020Result()));
  append(result, "pdf", std::move(pdf));
  append(result, "alerts", opened.view->alerts);
  // What the court and the reader need to know about the computation, by stable code.
  Json notes = Json::array();
  const auto note = [&notes](std::string_view code, const std::string& text) {
    Json entry = Json::object();
    append(entry, "code", std::string(code));
    append(entry, "text", text);
    notes.push_back(std::move(entry));
  };
  if (opened.earlierVersionNote) note("classic-file", *opened.earlierVersionNote);
  for (const form::ComputationNote& n : form::computationNotes(record, form.guidelines2020Result()))
    note(n.code, n.text);
  append(result, "notes", std::move(notes));
  // Texts are read by the rules, as stored; these are the money fields whose
  // text the rules read only in part ("4,500" reads 4).
  Json partial = Json::array();
  for (worksheet::Field field : form::fieldsReadInPart(record)) partial.push_back(worksheet::fieldName(field));
  append(result, "fields_read_in_part", std::move(partial));
}

// One line for each field whose text the rules read only in part: the case
// file, the field, its text and the amount used ("a.cml: tf_mother_monthly_income:
// “4,000” is read as 4."). Such a case goes on only with --accept-partial.
std::string partialReadings(const form::TeskCalFormController& form, const std::string& casePath) {
  const worksheet::CaseRecord& record = form.record();
  std::string lines;
  for (worksheet::Field field : form::fieldsReadInPart(record))
    lines += shownName(casePath) + ": " + std::string(worksheet::fieldName(field)) + ": " +
             shown(form::readingNote(field, record[field])) + "\n";
  return lines;
}

// The lines above and whether they refuse the case.
bool refusedForPartialReadings(const CaseOptions& options, const OpenedCase& opened, const std::string& casePath,
                               std::ostream& err) {
  const std::string lines = partialReadings(*opened.form, casePath);
  if (lines.empty()) return false;
  err << lines;
  if (options.acceptPartial) return false;
  err << shownName(casePath)
      << ": not computed: a field reads only in part (give --accept-partial to use the amounts above)\n";
  return true;
}

std::string dumped(const Json& json, int indent) {
  return json.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Runs `job` for every index on `workers` threads; `done(i)` follows each job
// on the calling thread, in index order, so output keeps the order of the
// files. Workers take the next index from a counter and touch nothing shared
// but their own slot; the lock only hands finished slots to the caller. On a
// terminal, standard error shows how far the run is ("\r1200/10000").
void forEachCase(std::size_t count, std::size_t workers, const std::function<void(std::size_t)>& job,
                 const std::function<void(std::size_t)>& done) {
  workers = std::clamp<std::size_t>(workers, 1, 64);
  std::atomic<std::size_t> next{0};
  std::vector<char> finished(count, 0);
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::thread> threads;
  for (std::size_t w = 0; w < std::min(workers, count); ++w)
    threads.emplace_back([&] {
      for (std::size_t i; (i = next++) < count;) {
        job(i);
        const std::lock_guard<std::mutex> lock(mutex);
        finished[i] = 1;
        changed.notify_one();
      }
    });
  const bool progress = count > 1 && ::isatty(STDERR_FILENO);
  for (std::size_t i = 0; i < count; ++i) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait(lock, [&] { return finished[i] != 0; });
    }
    done(i);
    if (progress && (i + 1 == count || (i + 1) % 100 == 0))
      std::fprintf(stderr, "\r%zu/%zu%s", i + 1, count, i + 1 == count ? "\n" : "");
  }
  for (std::thread& t : threads) t.join();
}

std::size_t cores() { return std::max(1u, std::thread::hardware_concurrency()); }

// Case files are a few kilobytes; one of megabytes (damaged or hostile) costs
// many times its size while it is read. A docket reads one such file at a
// time, and gives the memory of its reading back to the system before the
// next (each thread keeps freed memory in a pool of its own otherwise), so
// that its memory stays within one large reading however many cores it runs on.
class ReadingAdmission {
 public:
  explicit ReadingAdmission(const std::string& path) {
    constexpr std::uintmax_t kLargeCaseFileBytes = 1 << 20;
    static std::mutex large;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kLargeCaseFileBytes) lock_ = std::unique_lock<std::mutex>(large);
  }
  ReadingAdmission(const ReadingAdmission&) = delete;
  ReadingAdmission& operator=(const ReadingAdmission&) = delete;
  ~ReadingAdmission() { done(); }
  // The case is open: what reading it took is given back, the next may start.
  void done() {
    if (!lock_) return;
    ::malloc_trim(0);
    lock_.unlock();
  }

 private:
  std::unique_lock<std::mutex> lock_;
};

// Standard output in large writes: a docket of thousands of lines would
// otherwise cost a write for every few kilobytes.
class BatchedOutput {
 public:
  explicit BatchedOutput(std::ostream& out) : out_(out) {}
  ~BatchedOutput() { flush(); }
  void add(std::string_view line) {
    buffer_ += line;
    buffer_ += '\n';
    if (buffer_.size() >= kFlushAt) flush();
  }
  void flush() {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    out_.flush();
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kFlushAt = 1 << 16;
  std::ostream& out_;
  std::string buffer_;
};

// A line for standard error that also clears a progress line standing there.
std::string onOwnLine(std::string message) {
  if (::isatty(STDERR_FILENO)) message.insert(0, "\r\x1b[K");
  return message;
}

}  // namespace

bool withOpenedCase(const CaseOptions& options, const std::string& casePath, std::ostream& err,
                    const std::function<void(form::TeskCalFormController&)>& use) {
  std::optional<OpenedCase> opened = openCase(options, casePath, err);
  if (!opened) return false;
  if (opened->earlierVersionNote) err << *opened->earlierVersionNote << "\n";
  use(*opened->form);
  return true;
}

int runCompute(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const CaseOptions options = parseCaseOptions(args, false);
  if (options.casePaths.size() == 1) {
    std::ostringstream why;
    std::optional<OpenedCase> opened = openCase(options, options.casePath, why);
    if (!opened) {
      err << shown(why.str());
      return kExitFailure;
    }
    Json result = Json::object();
    addComputeJson(*opened, result);
    out << dumped(result, 2) << "\n";
    const bool refused = refusedForPartialReadings(options, *opened, options.casePath, err);
    if (opened->earlierVersionNote) err << *opened->earlierVersionNote << "\n";
    return refused ? kExitFailure : kExitOk;
  }
  // A docket: one line per case, in the order given.
  const std::size_t count = options.casePaths.size();
  std::vector<std::string> lines(count), said(count);
  std::atomic<bool> anyFailed{false};
  BatchedOutput batched(out);
  forEachCase(
      count, cores(),
      [&](std::size_t i) {
        const std::string& path = options.casePaths[i];
        std::ostringstream error;
        Json line = Json::object();
        append(line, "file", path);
        ReadingAdmission admitted(path);
        std::optional<OpenedCase> opened = openCase(options, path, error);
        admitted.done();
        if (opened) {
          addComputeJson(*opened, line);
          std::ostringstream partial;
          if (refusedForPartialReadings(options, *opened, path, partial)) anyFailed = true;
          if (opened->earlierVersionNote) partial << *opened->earlierVersionNote << "\n";
          said[i] = partial.str();
        } else {
          std::string message = error.str();
          while (!message.empty() && message.back() == '\n') message.pop_back();
          append(line, "error", message);
          anyFailed = true;
        }
        lines[i] = dumped(line, -1);
      },
      [&](std::size_t i) {
        batched.add(lines[i]);
        std::string().swap(lines[i]);
        if (!said[i].empty()) err << onOwnLine(std::move(said[i]));
      });
  batched.flush();
  return anyFailed ? kExitFailure : kExitOk;
}

namespace {

// Writes one case's worksheet, or stages it in a batch that puts all of them
// in place at its end; the alerts and any failure go to err, shown for a terminal.
bool writeCasePdf(const CaseOptions& options, const std::string& casePath, const std::string& output, std::ostream& err,
                  io::AtomicBatch* batch = nullptr) {
  std::ostringstream why;
  ReadingAdmission admitted(casePath);
  std::optional<OpenedCase> opened = openCase(options, casePath, why);
  admitted.done();
  if (!opened) {
    err << shown(why.str());
    return false;
  }
  // The alerts Preview would show, one per line, as compute lists them. They
  // are written as they come, ahead of the writer's own diagnostics.
  for (const std::string& alert : opened->view->alerts) err << shown(alert) << "\n";
  // A file that names no rules says so after the case's own messages, naming the file on its own line.
  const auto noteRules = [&] {
    if (opened->earlierVersionNote) err << *opened->earlierVersionNote << "\n";
  };
  // A paper that prints "4,000" as $4 is worse than none.
  if (refusedForPartialReadings(options, *opened, casePath, err)) {
    noteRules();
    return false;
  }
  opened->view->echo = [&err](const std::string& alert) { err << shown(alert) << "\n" << std::flush; };
  // The file is replaced atomically: a failed run leaves the old one as it was.
  const std::unique_ptr<PDF> writer = opened->form->worksheetPdf(output);
  const std::string bytes = writer ? writer->saveToMemory() : std::string();
  if (bytes.empty()) {
    err << "The file \u201C" << shownName(std::filesystem::path(output).filename().string())
        << "\u201D couldn\u2019t be saved.";
    const io::Status why = writer ? writer->lastError() : io::Status();
    if (!why.ok()) err << " " << shown(why.description());
    err << "\n";
    noteRules();
    return false;
  }
  const io::Status written = batch ? batch->stage(output, bytes) : io::writeFileAtomically(output, bytes);
  if (!written.ok()) err << shown(written.description()) << "\n";
  noteRules();
  return written.ok();
}

// A file name as a disk that ignores case compares it (FAT and exFAT sticks):
// each character in Unicode's simple upper case, as exFAT's table has it
// ("Émile" and "émile" are one file there). Bytes that are not UTF-8 stay as they are.
std::string foldedName(const std::filesystem::path& path) {
  // glibc's built-in C.UTF-8 knows the case of every Unicode letter.
  static const locale_t unicode = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  const std::string name = path.filename().string();
  std::string folded;
  folded.reserve(name.size());
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t start = at;
    const std::optional<char32_t> c = utf8::decode(name, at);
    if (!c) {
      folded += name[start];
      at = start + 1;
      continue;
    }
    const auto upper = [&](char32_t letter) -> char32_t {
      if (unicode != locale_t{}) return static_cast<char32_t>(::towupper_l(static_cast<wint_t>(letter), unicode));
      return letter >= U'a' && letter <= U'z' ? letter - U'a' + U'A' : letter;
    };
    utf8::append(folded, upper(*c));
  }
  return folded;
}

// For each case of a batch, why it is not written when another case given
// would write the same PDF: none of them is, since whichever came last would
// silently replace the others.
std::vector<std::string> clashingCases(const std::vector<std::string>& casePaths,
                                       const std::vector<std::filesystem::path>& outputs) {
  std::map<std::string, std::vector<std::size_t>> byName;
  for (std::size_t i = 0; i < outputs.size(); ++i) byName[foldedName(outputs[i])].push_back(i);
  std::vector<std::string> clashes(casePaths.size());
  for (const auto& [name, cases] : byName) {
    if (cases.size() < 2) continue;
    for (std::size_t i : cases) {
      std::string others;
      for (std::size_t j : cases) {
        if (j == i) continue;
        if (!others.empty()) others += ", ";
        others += casePaths[j];
      }
      clashes[i] = "not written: its PDF, " + outputs[i].string() + ", is also the PDF of " + others +
                   " (PDFs are named after their case files); no case with that PDF is written.";
    }
  }
  return clashes;
}

}  // namespace

int runPdf(const std::vector<std::string>& args, std::ostream& /*out*/, std::ostream& err) {
  const CaseOptions options = parseCaseOptions(args, true);
  if (options.output) return writeCasePdf(options, options.casePath, *options.output, err) ? kExitOk : kExitFailure;
  // One PDF per case, named after its file; each case's messages follow its name.
  const std::size_t count = options.casePaths.size();
  std::vector<std::filesystem::path> outputs;
  outputs.reserve(count);
  for (const std::string& path : options.casePaths)
    outputs.push_back(std::filesystem::path(*options.outDir) / (std::filesystem::path(path).stem().string() + ".pdf"));
  const std::vector<std::string> clashes = clashingCases(options.casePaths, outputs);
  std::vector<std::string> messages(count);
  std::atomic<bool> anyFailed{false};
  io::AtomicBatch batch;
  constexpr std::size_t kPdfsPerCommit = 500;
  const auto putInPlace = [&] {
    for (const auto& [path, failure] : batch.commit()) {
      err << onOwnLine(shownName(path.string()) + ": " + shown(failure.description()) + "\n");
      anyFailed = true;
    }
  };
  forEachCase(
      count, cores(),
      [&](std::size_t i) {
        const std::filesystem::path path = options.casePaths[i];
        if (!clashes[i].empty()) {
          messages[i] = shownName(path.string()) + ": " + shown(clashes[i]);
          anyFailed = true;
          return;
        }
        std::ostringstream said;
        if (!writeCasePdf(options, path.string(), outputs[i].string(), said, &batch)) anyFailed = true;
        // Each case's messages after its file's name, once: the lines on
        // fields read in part carry it already.
        const std::string name = shownName(path.string()) + ": ";
        const std::string text = said.str();
        if (!text.empty()) messages[i] = text.starts_with(name) ? text : name + text;
      },
      [&](std::size_t i) {
        if (!messages[i].empty()) {
          if (messages[i].back() != '\n') messages[i] += '\n';
          err << onOwnLine(std::move(messages[i]));
        }
        // PDFs go into place every so many cases, so an interrupted run has put
        // most of its PDFs where they belong, and few staged files are open.
        if ((i + 1) % kPdfsPerCommit == 0) putInPlace();
      });
  putInPlace();
  return anyFailed ? kExitFailure : kExitOk;
}

}  // namespace cli
