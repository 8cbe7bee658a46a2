#pragma once
// Finds the installation's resource files (schedule table, layouts, documents).

#include <filesystem>
#include <string_view>

namespace worksheet {

// The file "<name>.<type>" in the first resource folder that has it:
// $TESK_RESOURCE_DIR, then the installed folder relative to the running
// program (../share/tesk-zizo), then "resources" beside the program or up to
// two folders above it (the build tree). Empty when none has it.
std::filesystem::path resourcePath(std::string_view name, std::string_view type);

}  // namespace worksheet
