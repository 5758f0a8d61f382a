#include "ui/file_drop_win.h"

#include <ole2.h>
#include <shellapi.h>

#include <utility>
#include <vector>

namespace moxilo {
namespace {

FORMATETC fileListFormat() { return {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}; }

// The drop target of one window. The registration holds a reference, and the
// object frees itself when the last one goes.
class FileDropTarget final : public IDropTarget {
 public:
  FileDropTarget(HWND window, FileDropped dropped) : window_(window), dropped_(std::move(dropped)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (id == IID_IUnknown || id == IID_IDropTarget) {
      *object = static_cast<IDropTarget*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    FORMATETC format = fileListFormat();
    carriesFiles_ = data != nullptr && data->QueryGetData(&format) == S_OK;
    return answer(effect);
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL, DWORD* effect) override { return answer(effect); }
  HRESULT STDMETHODCALLTYPE DragLeave() override {
    carriesFiles_ = false;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    if (effect == nullptr) return E_INVALIDARG;
    answer(effect);
    carriesFiles_ = false;
    if (*effect == DROPEFFECT_NONE || data == nullptr) return S_OK;
    FORMATETC format = fileListFormat();
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&format, &medium))) {
      *effect = DROPEFFECT_NONE;
      return S_OK;
    }
    std::wstring path;
    if (medium.tymed == TYMED_HGLOBAL) path = firstFileOf(static_cast<HDROP>(medium.hGlobal));
    ReleaseStgMedium(&medium);
    // The source waits for this call; the path is read and shown before it
    // returns, as a confirmed dialog does before Open ends.
    if (!path.empty()) dropped_(path);
    return S_OK;
  }

 private:
  ~FileDropTarget() = default;

  // Copy over an enabled window for data that carries files, else nothing:
  // a modal window (About, a file dialog, a message box) disables it.
  HRESULT answer(DWORD* effect) const {
    if (effect == nullptr) return E_INVALIDARG;
    *effect = carriesFiles_ && IsWindowEnabled(window_) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
  }

  ULONG references_ = 1;
  HWND window_;
  FileDropped dropped_;
  bool carriesFiles_ = false;
};

}  // namespace

bool acceptFileDrops(HWND window, FileDropped dropped) {
  auto* target = new FileDropTarget(window, std::move(dropped));
  const bool registered = SUCCEEDED(RegisterDragDrop(window, target));
  target->Release();  // the registration keeps its own reference
  return registered;
}

void refuseFileDrops(HWND window) { RevokeDragDrop(window); }

std::wstring firstFileOf(HDROP files) {
  if (files == nullptr || DragQueryFileW(files, 0xFFFFFFFF, nullptr, 0) == 0) return {};
  const UINT length = DragQueryFileW(files, 0, nullptr, 0);
  if (length == 0) return {};
  std::vector<wchar_t> name(static_cast<std::size_t>(length) + 1);
  const UINT copied = DragQueryFileW(files, 0, name.data(), length + 1);
  return std::wstring(name.data(), copied);
}

}  // namespace moxilo
