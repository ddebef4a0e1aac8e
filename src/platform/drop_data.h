// Text and files dragged from other programs (OLE drag and drop): what a data object offers,
// and a drop target for one control that takes either.
#pragma once

#include <windows.h>
#include <ole2.h>

#include <atomic>
#include <functional>
#include <string>

namespace vp::win {

bool OffersFormat(IDataObject* data, CLIPFORMAT format);
bool OffersText(IDataObject* data);
// The first file of a file drop (CF_HDROP).
bool FirstDroppedFile(IDataObject* data, std::wstring* path);
// The text of a drop: CF_UNICODETEXT, or CF_TEXT in the system code page.
bool DroppedText(IDataObject* data, std::wstring* text);

// What every drop target shares: IUnknown and the registration with one window. The owner
// keeps the object alive while it is registered; the reference count only satisfies OLE.
class DropTarget : public IDropTarget {
  public:
    DropTarget() = default;
    DropTarget(const DropTarget&) = delete;
    DropTarget& operator=(const DropTarget&) = delete;
    virtual ~DropTarget() { Revoke(); }

    // OLE must be initialised on this thread; false otherwise.
    bool Register(HWND window);
    void Revoke();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }

  private:
    std::atomic<ULONG> references_{1};
    HWND window_ = nullptr;
};

// Takes a dropped file list (its first file) or a dropped text onto one window and hands it on;
// anything else is refused while it is dragged over.
class TextOrFileDropTarget : public DropTarget {
  public:
    // isFile: the text is the path of the first dropped file.
    using Handler = std::function<void(const std::wstring& text, bool isFile)>;
    explicit TextOrFileDropTarget(Handler handler) : handler_(std::move(handler)) {}

    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL point,
                                        DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL point, DWORD* effect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL point,
                                   DWORD* effect) override;

  private:
    Handler handler_;
    DWORD effect_ = DROPEFFECT_NONE;
};

}  // namespace vp::win
