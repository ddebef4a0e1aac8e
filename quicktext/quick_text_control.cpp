/*
 * Implements the control's COM object: its reference count, the OLE interfaces a container calls
 * to site, size, draw and activate it, and type information loaded from this library's own file. A
 * container sets the client site, directly or through QuickActivate, then calls DoVerb. DoVerb
 * goes through ActivateInPlace, which creates the QuickTextWindow as a child of the host window
 * and keeps the in-place site. InPlaceDeactivate and Close undo this by closing the window and
 * telling the site. Size is held as a HIMETRIC extent that starts from the design layout, and each
 * object holds a module reference for its whole life.
 */
#include "quick_text_control.h"

#include <new>
#include <string>

#include "module.h"
#include "quick_text_window.h"
#include "quicktext/quick_text_ids.h"
#include "quicktext/quick_text_session.h"

namespace vp::quicktext {
namespace {

// OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
// OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST, as registered.
constexpr DWORD kMiscStatus = 131473;

// HIMETRIC (0.01 mm) from twips (1/1440 inch).
LONG HimetricFromTwips(int twips) { return MulDiv(twips, 2540, 1440); }

// Releases an owned interface pointer and nulls it, so a second call does nothing; this matters
// because the destructor releases pointers that InPlaceDeactivate may already have cleared.
template <typename T>
void ReleaseAndClear(T*& pointer) {
    if (pointer) {
        pointer->Release();
        pointer = nullptr;
    }
}

}  // namespace

// The window object is created here without a window; its hwnd stays null until ActivateInPlace
// creates one.
QuickTextControl::QuickTextControl() : window_(std::make_unique<QuickTextWindow>()) {
    // Balanced by ReleaseModuleReference in the destructor, so DllCanUnloadNow sees every live
    // control.
    AddModuleReference();
    const QuickTextLayout design = DesignLayout();
    // The extent starts as the design label size in twips, converted by MulDiv with rounding: 1440
    // twips (one inch) becomes 2540 HIMETRIC.
    extent_ = {HimetricFromTwips(design.label.width), HimetricFromTwips(design.label.height)};
}

QuickTextControl::~QuickTextControl() {
    window_.reset();  // ends the session before the site goes
    ReleaseAndClear(inPlaceSite_);
    ReleaseAndClear(site_);
    ReleaseAndClear(adviseHolder_);
    ReleaseAndClear(viewSink_);
    ReleaseModuleReference();
}

// ---- IUnknown -----------------------------------------------------------------------------

STDMETHODIMP QuickTextControl::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    // IUnknown is always answered through the IOleObject base, so every query for IUnknown returns
    // the same pointer.
    if (riid == IID_IUnknown || riid == IID_IOleObject) {
        *object = static_cast<IOleObject*>(this);
    } else if (riid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
    } else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceObject) {
        *object = static_cast<IOleInPlaceObject*>(this);
    } else if (riid == IID_IOleInPlaceActiveObject) {
        *object = static_cast<IOleInPlaceActiveObject*>(this);
    } else if (riid == IID_IOleControl) {
        *object = static_cast<IOleControl*>(this);
    } else if (riid == IID_IViewObject || riid == IID_IViewObject2) {
        *object = static_cast<IViewObject2*>(this);
    } else if (riid == IID_IPersistStreamInit || riid == IID_IPersist) {
        *object = static_cast<IPersistStreamInit*>(this);
    } else if (riid == IID_IQuickActivate) {
        *object = static_cast<IQuickActivate*>(this);
    } else if (riid == IID_IProvideClassInfo) {
        *object = static_cast<IProvideClassInfo*>(this);
    } else {
        // The dispinterface id is parsed from its text each time a query reaches this branch; a
        // match is answered with the IDispatch base.
        IID dispatchId{};
        IIDFromString(std::wstring(kDispInterfaceId).c_str(), &dispatchId);
        if (riid != dispatchId) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IDispatch*>(this);
    }
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) QuickTextControl::AddRef() { return static_cast<ULONG>(++references_); }

STDMETHODIMP_(ULONG) QuickTextControl::Release() {
    // At zero the object deletes itself; because the destructor is private, this is the only way
    // it gets destroyed.
    const LONG left = --references_;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

// ---- IDispatch and type information -------------------------------------------------------

HRESULT QuickTextControl::LoadTypeInfo(REFGUID guid, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    wchar_t path[MAX_PATH] = {};
    // The type library is read from this module's own file, and REGKIND_NONE keeps LoadTypeLibEx
    // from registering it.
    if (!GetModuleFileNameW(ModuleInstance(), path, MAX_PATH)) return E_FAIL;
    ITypeLib* library = nullptr;
    HRESULT result = LoadTypeLibEx(path, REGKIND_NONE, &library);
    if (FAILED(result)) return result;
    // The guid is the dispinterface id when called from GetTypeInfo and the class id when called
    // from GetClassInfo.
    result = library->GetTypeInfoOfGuid(guid, info);
    library->Release();
    return result;
}

STDMETHODIMP QuickTextControl::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
}

STDMETHODIMP QuickTextControl::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
    if (index != 0) return DISP_E_BADINDEX;
    IID dispatchId{};
    IIDFromString(std::wstring(kDispInterfaceId).c_str(), &dispatchId);
    return LoadTypeInfo(dispatchId, info);
}

STDMETHODIMP QuickTextControl::GetIDsOfNames(REFIID, LPOLESTR*, UINT count, LCID, DISPID* ids) {
    if (!ids) return E_POINTER;
    // With no named members, every name maps to DISPID_UNKNOWN and the whole call fails.
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

STDMETHODIMP QuickTextControl::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                      UINT*) {
    return DISP_E_MEMBERNOTFOUND;
}

STDMETHODIMP QuickTextControl::GetClassInfo(ITypeInfo** info) {
    return LoadTypeInfo(ControlClassId(), info);
}

// ---- IOleObject ---------------------------------------------------------------------------

STDMETHODIMP QuickTextControl::SetClientSite(IOleClientSite* site) {
    // AddRef comes before the old site is released, so passing in the site already held cannot
    // drop its last reference in between.
    if (site) site->AddRef();
    ReleaseAndClear(site_);
    site_ = site;
    return S_OK;
}

STDMETHODIMP QuickTextControl::GetClientSite(IOleClientSite** site) {
    if (!site) return E_POINTER;
    *site = site_;
    // The caller gets its own reference; without a site it gets null and still S_OK.
    if (site_) site_->AddRef();
    return S_OK;
}

STDMETHODIMP QuickTextControl::Close(DWORD) {
    // Deactivation comes first, so the window and its session are gone before the advise sinks get
    // OnClose.
    InPlaceDeactivate();
    if (adviseHolder_) adviseHolder_->SendOnClose();
    return S_OK;
}

STDMETHODIMP QuickTextControl::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent,
                                      LPCRECT position) {
    switch (verb) {
        case OLEIVERB_PRIMARY:
        case OLEIVERB_SHOW:
        case OLEIVERB_INPLACEACTIVATE:
        case OLEIVERB_UIACTIVATE:
            // All four activating verbs lead to in-place activation; a site passed with the verb
            // takes precedence over the stored one.
            return ActivateInPlace(site ? site : site_, parent, position);
        case OLEIVERB_HIDE:
            if (window_->hwnd()) ShowWindow(window_->hwnd(), SW_HIDE);
            return S_OK;
        default:
            // Unknown negative verbs get E_NOTIMPL and unknown positive verbs get
            // OLEOBJ_S_INVALIDVERB.
            return verb < 0 ? E_NOTIMPL : OLEOBJ_S_INVALIDVERB;
    }
}

HRESULT QuickTextControl::ActivateInPlace(IOleClientSite* site, HWND parent, LPCRECT position) {
    // If already active, the window is only shown again; its place and the stored site stay as
    // they were.
    if (window_->hwnd()) {
        ShowWindow(window_->hwnd(), SW_SHOWNA);
        return S_OK;
    }
    if (!site) return E_UNEXPECTED;
    IOleInPlaceSite* inPlace = nullptr;
    if (FAILED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlace)))) {
        return E_NOINTERFACE;
    }
    // Only S_OK allows activation; S_FALSE refuses it just like an error does.
    if (inPlace->CanInPlaceActivate() != S_OK) {
        inPlace->Release();
        return E_FAIL;
    }
    // The site is told before the window exists, so the failure path below calls
    // OnInPlaceDeactivate to balance this call.
    inPlace->OnInPlaceActivate();
    HWND host = parent;
    if (!host) inPlace->GetWindow(&host);
    RECT place{}, clip{};
    IOleInPlaceFrame* frame = nullptr;
    IOleInPlaceUIWindow* document = nullptr;
    OLEINPLACEFRAMEINFO frameInfo{};
    frameInfo.cb = sizeof(frameInfo);
    // Only the rectangles are used; the frame and document interfaces are released right away.
    if (SUCCEEDED(inPlace->GetWindowContext(&frame, &document, &place, &clip, &frameInfo))) {
        ReleaseAndClear(frame);
        ReleaseAndClear(document);
    }
    // A position passed to DoVerb overrides the rectangle the site reported.
    if (position) place = *position;
    if (!host || !window_->Create(host, place)) {
        inPlace->OnInPlaceDeactivate();
        inPlace->Release();
        return E_FAIL;
    }
    // The reference from QueryInterface is kept until InPlaceDeactivate or the destructor releases
    // it.
    ReleaseAndClear(inPlaceSite_);
    inPlaceSite_ = inPlace;
    return S_OK;
}

STDMETHODIMP QuickTextControl::EnumVerbs(IEnumOLEVERB** verbs) {
    return OleRegEnumVerbs(ControlClassId(), verbs);
}

STDMETHODIMP QuickTextControl::GetUserClassID(CLSID* clsid) {
    if (!clsid) return E_POINTER;
    *clsid = ControlClassId();
    return S_OK;
}

STDMETHODIMP QuickTextControl::SetExtent(DWORD aspect, SIZEL* size) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!size) return E_POINTER;
    extent_ = *size;
    return S_OK;
}

STDMETHODIMP QuickTextControl::GetExtent(DWORD aspect, SIZEL* size) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!size) return E_POINTER;
    *size = extent_;
    return S_OK;
}

STDMETHODIMP QuickTextControl::Advise(IAdviseSink* sink, DWORD* cookie) {
    // The holder is created on the first Advise; any failure to create it is reported as
    // E_OUTOFMEMORY.
    if (!adviseHolder_ && FAILED(CreateOleAdviseHolder(&adviseHolder_))) return E_OUTOFMEMORY;
    return adviseHolder_->Advise(sink, cookie);
}

STDMETHODIMP QuickTextControl::Unadvise(DWORD cookie) {
    return adviseHolder_ ? adviseHolder_->Unadvise(cookie) : OLE_E_NOCONNECTION;
}

STDMETHODIMP QuickTextControl::EnumAdvise(IEnumSTATDATA** advises) {
    if (!advises) return E_POINTER;
    *advises = nullptr;
    // Before any Advise this succeeds with a null enumerator.
    return adviseHolder_ ? adviseHolder_->EnumAdvise(advises) : S_OK;
}

STDMETHODIMP QuickTextControl::GetMiscStatus(DWORD, DWORD* status) {
    if (!status) return E_POINTER;
    *status = kMiscStatus;
    return S_OK;
}

// ---- IOleInPlaceObject --------------------------------------------------------------------

STDMETHODIMP QuickTextControl::GetWindow(HWND* window) {
    if (!window) return E_POINTER;
    *window = window_->hwnd();
    // Fails with a null handle before activation and after deactivation.
    return *window ? S_OK : E_FAIL;
}

STDMETHODIMP QuickTextControl::InPlaceDeactivate() {
    // When not active there is nothing to undo, and the site is not told.
    if (!window_->hwnd()) return S_OK;
    // Closing ends the session and destroys the window before the site hears OnInPlaceDeactivate.
    window_->Close();
    if (inPlaceSite_) {
        inPlaceSite_->OnInPlaceDeactivate();
        ReleaseAndClear(inPlaceSite_);
    }
    return S_OK;
}

STDMETHODIMP QuickTextControl::UIDeactivate() { return S_OK; }

STDMETHODIMP QuickTextControl::SetObjectRects(LPCRECT position, LPCRECT) {
    if (!position) return E_POINTER;
    // The clip rectangle is ignored, and Move does nothing while there is no window.
    window_->Move(*position);
    return S_OK;
}

// ---- IOleControl --------------------------------------------------------------------------

STDMETHODIMP QuickTextControl::GetControlInfo(CONTROLINFO* info) {
    if (!info) return E_POINTER;
    info->hAccel = nullptr;
    info->cAccel = 0;
    info->dwFlags = 0;  // Enter belongs to the box: it is not the container's default button
    return S_OK;
}

// ---- IViewObject2 -------------------------------------------------------------------------

STDMETHODIMP QuickTextControl::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC draw,
                                    LPCRECTL bounds, LPCRECTL, BOOL(STDMETHODCALLTYPE*)(ULONG_PTR),
                                    ULONG_PTR) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!draw || !bounds) return E_INVALIDARG;
    // Converted from RECTL so DrawInto can paint even when the control has no window yet.
    const RECT area{bounds->left, bounds->top, bounds->right, bounds->bottom};
    window_->DrawInto(draw, area);
    return S_OK;
}

STDMETHODIMP QuickTextControl::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC,
                                           LOGPALETTE** colours) {
    if (colours) *colours = nullptr;
    // The control has no palette of its own.
    return S_FALSE;
}

STDMETHODIMP QuickTextControl::SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) {
    // AddRef before release for the same reason as in SetClientSite.
    if (sink) sink->AddRef();
    ReleaseAndClear(viewSink_);
    viewSink_ = sink;
    // Aspects and flags are stored only so that GetAdvise can hand them back.
    viewAspects_ = aspects;
    viewFlags_ = flags;
    return S_OK;
}

STDMETHODIMP QuickTextControl::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) {
    if (aspects) *aspects = viewAspects_;
    if (flags) *flags = viewFlags_;
    if (sink) {
        *sink = viewSink_;
        if (viewSink_) viewSink_->AddRef();
    }
    return S_OK;
}

STDMETHODIMP QuickTextControl::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, LPSIZEL size) {
    // Ignores the index and target device and answers as IOleObject::GetExtent does.
    return GetExtent(aspect, size);
}

// ---- IPersistStreamInit -------------------------------------------------------------------

STDMETHODIMP QuickTextControl::GetClassID(CLSID* clsid) { return GetUserClassID(clsid); }

STDMETHODIMP QuickTextControl::GetSizeMax(ULARGE_INTEGER* size) {
    if (!size) return E_POINTER;
    // Zero, because Save writes nothing.
    size->QuadPart = 0;
    return S_OK;
}

// ---- IQuickActivate -----------------------------------------------------------------------

STDMETHODIMP QuickTextControl::QuickActivate(QACONTAINER* container, QACONTROL* control) {
    // Structures smaller than the ones this code was built with are rejected, so every field
    // written below exists.
    if (!container || !control || container->cbSize < sizeof(QACONTAINER) ||
        control->cbSize < sizeof(QACONTROL)) {
        return E_INVALIDARG;
    }
    // Sets the site exactly as SetClientSite would; the view sink is replaced only when the
    // container supplies one.
    SetClientSite(container->pClientSite);
    if (container->pAdviseSink) SetAdvise(DVASPECT_CONTENT, 0, container->pAdviseSink);
    control->dwMiscStatus = kMiscStatus;
    control->dwViewStatus = VIEWSTATUS_OPAQUE;
    // Zero cookies tell the container that no event or property-notify connection was made.
    control->dwEventCookie = 0;
    control->dwPropNotifyCookie = 0;
    control->dwPointerActivationPolicy = 0;
    return S_OK;
}

STDMETHODIMP QuickTextControl::SetContentExtent(LPSIZEL size) {
    return SetExtent(DVASPECT_CONTENT, size);
}

STDMETHODIMP QuickTextControl::GetContentExtent(LPSIZEL size) {
    return GetExtent(DVASPECT_CONTENT, size);
}

}  // namespace vp::quicktext
