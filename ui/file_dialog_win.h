#pragma once
// The file dialog component, such as 通用对话框1 of MainWindow, which Open and
// Save share so that both see one remembered path. The system dialog exists only while show()
// runs. Paths are UTF-16, so any name the file system holds is remembered
// whole; reading one gives a fresh copy and writing one stores a copy.
#include <windows.h>

#include <string>
#include <utility>

namespace moxilo {

class FileDialog {
 public:
  // `owner` is the window the dialog is modal over; `filter` lists the kinds
  // it offers, "name|pattern|name|pattern...", the first chosen when it opens.
  FileDialog(HWND owner, std::u16string filter);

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

  HWND owner_;
  std::u16string filter_;
  std::wstring selectedPath_;
};

}  // namespace moxilo
