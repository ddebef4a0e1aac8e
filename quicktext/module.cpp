// Entry points of the in-process server: DllMain, DllGetClassObject, DllCanUnloadNow. The
// registration entry points are in registration.cpp.
#include "module.h"

#include <objbase.h>

#include <atomic>
#include <new>

#include "quick_text_control.h"
#include "quicktext/quick_text_ids.h"

namespace vp::quicktext {
namespace {

// Set only in DllMain on process attach; ModuleInstance returns null until then.
HINSTANCE gInstance = nullptr;
// One count for live controls, factory references and LockServer locks together; DllCanUnloadNow
// needs it at zero.
std::atomic<long> gReferences{0};
// Set and never cleared, so once a control window class has been used, DllCanUnloadNow answers
// S_FALSE for the rest of the process.
std::atomic<bool> gWindowClassUsed{false};

CLSID ParseClassId() {
    CLSID id{};
    const std::wstring text(kClassId);
    IIDFromString(text.c_str(), &id);
    return id;
}

// The class factory lives as long as the module; its references count as module locks.
class ControlFactory : public IClassFactory {
  public:
    STDMETHODIMP QueryInterface(REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The factory is a static object that is never deleted, so AddRef and Release return fixed
    // values and only move the module count.
    STDMETHODIMP_(ULONG) AddRef() override {
        AddModuleReference();
        return 2;
    }
    STDMETHODIMP_(ULONG) Release() override {
        ReleaseModuleReference();
        return 1;
    }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        // The control starts with one reference, and its constructor adds a module reference.
        auto* control = new (std::nothrow) QuickTextControl();
        if (!control) return E_OUTOFMEMORY;
        // If riid is not supported, the Release below drops the only reference and deletes the
        // control, and *object stays null.
        const HRESULT result = control->QueryInterface(riid, object);
        control->Release();  // the object was created with one reference
        return result;
    }
    STDMETHODIMP LockServer(BOOL lock) override {
        lock ? AddModuleReference() : ReleaseModuleReference();
        return S_OK;
    }
};

// Static, so DllGetClassObject hands out this same factory on every call.
ControlFactory gFactory;

}  // namespace

HINSTANCE ModuleInstance() { return gInstance; }
void AddModuleReference() { ++gReferences; }
void ReleaseModuleReference() { --gReferences; }
void NoteWindowClassUse() { gWindowClassUsed = true; }

const CLSID& ControlClassId() {
    static const CLSID id = ParseClassId();
    return id;
}

}  // namespace vp::quicktext

using namespace vp::quicktext;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) {
        gInstance = instance;
        // The module keeps no per-thread state, so it asks not to get thread attach and detach
        // calls.
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Only the control's class id is served; QueryInterface on the factory then decides whether
    // riid is supported.
    if (clsid != ControlClassId()) return CLASS_E_CLASSNOTAVAILABLE;
    return gFactory.QueryInterface(riid, object);
}

extern "C" HRESULT WINAPI DllCanUnloadNow() {
    return gReferences == 0 && !gWindowClassUsed ? S_OK : S_FALSE;
}
