#pragma once
// The file dialog component, such as 通用对话框1 of MainWindow, which Open and
// Save share so that both see one remembered path. The system dialog exists only while show()
// runs. Text properties are in the system's ANSI code page; reading one gives a
// fresh copy and writing one stores a copy.
#include <windows.h>

#include <string>
#include <utility>

#include "ui/file_dialog_settings.h"

namespace moxilo {

class FileDialog {
 public:
  enum Kind { kOpenFile = 0, kSaveFile = 1 };

  // `owner` is the window the dialog is modal over.
  FileDialog(HWND owner, const FileDialogSettings& settings);

  void setDialogKind(int kind);  // clamped to 0..3; 2 and 3 show nothing
  std::string selectedPath() const { return settings_.selectedPath; }
  // A file chosen without the dialog (dropped or pasted) counts as confirmed:
  // the next dialog proposes it.
  void setSelectedPath(std::string path) { settings_.selectedPath = std::move(path); }

  // Shows the system's open-file (kind 0) or save-file (kind 1) dialog, modal
  // over the owner, starting at selectedPath. True when the user confirmed a
  // file; only then does selectedPath change, to the full path returned.
  bool show();

 private:
  DWORD flags() const;

  HWND owner_;
  FileDialogSettings settings_;
};

}  // namespace moxilo
