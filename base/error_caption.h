#pragma once
// The caption of every error message box: "错误" (GBK).
namespace moxilo {

inline constexpr char kErrorCaption[] = "错误";
inline constexpr char16_t kWideErrorCaption[] = u"错误";  // the same in UTF-16

}  // namespace moxilo
