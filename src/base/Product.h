#pragma once
// What the product is called, wherever a window, a document or a report names it.

namespace tesk {

inline constexpr const char kProductName[] = "Tesk-Zizo Professional";

}  // namespace tesk
