#pragma once
// The author's contact details. Every text that shows them is built from these
// three values, so they are changed here and nowhere else. They are literals,
// so that a design text joins them at compile time in both of its forms, GBK
// and UTF-16 (ui/control_design.h).
#define MOXILO_AUTHOR_CONTACT_NUMBER "865213407"
#define MOXILO_AUTHOR_USER_GROUP_NUMBER "315846720"
#define MOXILO_AUTHOR_DOWNLOAD_LINK "http://moxilo.tavren.cn/soft/"

namespace moxilo {

inline constexpr char kAuthorContactNumber[] = MOXILO_AUTHOR_CONTACT_NUMBER;
inline constexpr char kAuthorUserGroupNumber[] = MOXILO_AUTHOR_USER_GROUP_NUMBER;
inline constexpr char kAuthorDownloadLink[] = MOXILO_AUTHOR_DOWNLOAD_LINK;

}  // namespace moxilo
