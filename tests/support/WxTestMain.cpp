#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/log.h>

// wxFileConfig needs the library started; diagnostics go to stderr.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  wxInitializer library;
  if (!library.IsOk()) {
    return 1;
  }
  delete wxLog::SetActiveTarget(new wxLogStderr);
  return RUN_ALL_TESTS();
}
