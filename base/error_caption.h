#pragma once
// The caption of every error message box: "错误" (GBK).
namespace moxilo {

inline constexpr char kErrorCaption[] = "错误";

}  // namespace moxilo
