#include "PdfSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-page.h>

#include <memory>

#include "pdf/TextCodec.h"

namespace testsupport {

std::string utf8(std::wstring_view text) { return pdf::toUtf8(text); }

namespace {

const std::filesystem::path& scratchFolder() {
  static const std::filesystem::path folder = [] {
    auto path = std::filesystem::temp_directory_path() / ("tesk_pdf_tests." + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

// Removes the scratch folder after the run, unless TESK_KEEP_TEST_OUTPUT is
// set (to look at the PDFs the tests wrote).
class ScratchCleanup : public testing::Environment {
 public:
  void TearDown() override {
    if (std::getenv("TESK_KEEP_TEST_OUTPUT")) {
      std::printf("Test output kept in %s\n", scratchFolder().c_str());
      return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratchFolder(), ignored);
  }
};
[[maybe_unused]] testing::Environment* const kCleanup = testing::AddGlobalTestEnvironment(new ScratchCleanup);

}  // namespace

std::string tempPath(const std::string& name) { return (scratchFolder() / name).string(); }

std::string runCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run: " << command;
    return output;
  }
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  const int status = pclose(pipe);
  EXPECT_EQ(status, 0) << "command failed: " << command;
  return output;
}

const Word* PdfContent::find(int page, std::string_view text) const {
  if (page < 0 || page >= static_cast<int>(words.size())) return nullptr;
  for (const Word& word : words[static_cast<std::size_t>(page)]) {
    if (word.text == text) return &word;
  }
  return nullptr;
}

PdfContent readPdf(const std::string& bytes) {
  PdfContent content;
  // Poppler reports through one process-wide function; it is ours while this
  // document is read, and prints to standard error again afterwards.
  poppler::set_debug_error_function(
      [](const std::string& message, void* diagnostics) {
        static_cast<std::vector<std::string>*>(diagnostics)->push_back(message);
      },
      &content.diagnostics);
  struct Restore {
    ~Restore() {
      poppler::set_debug_error_function(
          [](const std::string& message, void*) { std::fprintf(stderr, "poppler: %s\n", message.c_str()); }, nullptr);
    }
  } restore;
  std::unique_ptr<poppler::document> document(
      poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
  if (!document) return content;
  content.valid = true;
  content.pages = document->pages();
  for (int i = 0; i < content.pages; ++i) {
    std::unique_ptr<poppler::page> page(document->create_page(i));
    const poppler::byte_array text = page->text().to_utf8();
    content.texts.emplace_back(text.begin(), text.end());
    std::vector<Word> words;
    for (const poppler::text_box& box : page->text_list(poppler::page::text_list_include_font)) {
      const poppler::byte_array utf8 = box.text().to_utf8();
      const poppler::rectf r = box.bbox();
      words.push_back({std::string(utf8.begin(), utf8.end()), r.left(), r.top(), r.right(), r.bottom(),
                       box.get_font_name(), box.get_font_size()});
    }
    content.words.push_back(std::move(words));
  }
  return content;
}

std::string pdfTextLayout(const std::string& path) { return runCommand("pdftotext -layout '" + path + "' -"); }

std::string lineWith(const std::string& layoutText, std::string_view label) {
  std::istringstream lines(layoutText);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find(label) != std::string::npos) return line;
  }
  return "";
}

}  // namespace testsupport
