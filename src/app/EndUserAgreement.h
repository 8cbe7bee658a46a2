#pragma once
// The end-user agreement, as HTML the agreement window shows.

namespace app {

// The whole document (UTF-8), held in the program so it is always there.
const char* endUserAgreementHtml();

}  // namespace app
