#include "ui/file_dialog_win.h"

#include <commdlg.h>

#include <algorithm>

#include "base/code_page_win.h"
#include "ui/file_filter.h"

namespace moxilo {
namespace {

// The path buffer of the dialog in UTF-16 units, terminator included.
constexpr std::size_t kPathBufferSize = MAX_PATH;

// Open takes only a file that is there and Save asks before replacing one,
// both only in a folder that is there.
constexpr DWORD kDialogFlags = OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING | OFN_FILEMUSTEXIST |
                               OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;

// Copies `path` into the buffer, cut so that it fits with its terminator and
// never between the two halves of a surrogate pair.
void putInitialName(const std::wstring& path, wchar_t (&buffer)[kPathBufferSize]) {
  std::size_t length = std::min(path.size(), kPathBufferSize - 1);
  if (length > 0 && length < path.size() && IS_HIGH_SURROGATE(path[length - 1])) --length;
  path.copy(buffer, length);
  buffer[length] = L'\0';
}

}  // namespace

FileDialog::FileDialog(HWND owner, std::u16string filter) : owner_(owner), filter_(std::move(filter)) {}

bool FileDialog::showOpen() { return show(Kind::Open); }

bool FileDialog::showSave() { return show(Kind::Save); }

bool FileDialog::show(Kind kind) {
  const std::u16string filterList = buildFilterList(filter_);
  wchar_t path[kPathBufferSize];
  putInitialName(selectedPath_, path);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner_;
  dialog.lpstrFilter = filterList.empty() ? nullptr : windowsText(filterList.c_str());
  // The system counts filter pairs from 1. The choice is not remembered.
  dialog.nFilterIndex = filterList.empty() ? 0 : 1;
  dialog.lpstrFile = path;
  dialog.nMaxFile = kPathBufferSize;
  dialog.Flags = kDialogFlags;

  const BOOL confirmed =
      kind == Kind::Open ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
  if (!confirmed) return false;
  selectedPath_ = path;
  return true;
}

}  // namespace moxilo
