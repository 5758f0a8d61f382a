#pragma once
// The file dialog component, such as 通用对话框1 of MainWindow, which Open and
// Save share so that both see one remembered path. The system dialog exists only while show()
// runs. Paths are UTF-16, so any name the file system holds is remembered
// whole; reading one gives a fresh copy and writing one stores a copy.
#include <windows.h>

#include <string>
#include <utility>

#include "ui/file_dialog_settings.h"

namespace moxilo {

class FileDialog {
 public:
  // `owner` is the window the dialog is modal over.
  FileDialog(HWND owner, const FileDialogSettings& settings);

  std::wstring selectedPath() const { return selectedPath_; }
  // A file chosen without the dialog (dropped or pasted) counts as confirmed:
  // the next dialog proposes it.
  void setSelectedPath(std::wstring path) { selectedPath_ = std::move(path); }

  // Show the system's open-file or save-file dialog, modal over the owner,
  // starting at selectedPath. True when the user confirmed a file; only then
  // does selectedPath change, to the full path returned.
  bool showOpen();
  bool showSave();

 private:
  enum class Kind { Open, Save };
  bool show(Kind kind);
  DWORD flags() const;

  HWND owner_;
  FileDialogSettings settings_;
  std::wstring selectedPath_;
};

}  // namespace moxilo
