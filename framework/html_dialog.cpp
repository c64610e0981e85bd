/*
 * Hosts the web browser control in a CHtmlDialog through CBrowserSite, one COM object that serves
 * as client site, in-place site, frame, host UI handler and event sink. OnInitDialog initialises
 * OLE, creates the site, activates the control over the client area and navigates to the HTML
 * resource; WM_SIZE keeps it filling that area. On each DISPID_DOCUMENTCOMPLETE the site installs
 * a ClickSink as the document's onclick handler, and a click reaches OnElementClick through the
 * site. DestroyBrowser tears all of this down and balances OleInitialize.
 */
#include "framework/html_dialog.h"

#include <exdisp.h>
#include <exdispid.h>
#include <mshtmhst.h>
#include <mshtml.h>
#include <ole2.h>

#include "framework/handles.h"
#include "framework/strings.h"
#include "framework/win_app.h"

namespace {
// The document's click handler: a plain IDispatch called with DISPID_VALUE.
class ClickSink final : public IDispatch {
public:
    // Holds a raw pointer, not a reference, so the sink never keeps the site alive; Detach clears
    // it at Close because the document may still call the sink afterwards.
    explicit ClickSink(CBrowserSite* site) : m_site(site) {}
    virtual ~ClickSink() = default;
    void Detach() { m_site = nullptr; }

    // Both IUnknown and IDispatch yield the same IDispatch face, with a reference added for the
    // caller.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG refs = --m_refs;
        if (refs == 0) delete this;
        return refs;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { *count = 0; return S_OK; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

private:
    // Starts at 1 for the creator's reference, which CBrowserSite::m_click takes over through
    // reset(new ...).
    ULONG m_refs = 1;
    CBrowserSite* m_site;
};
}  // namespace

// The container side of the browser control: one object, several faces.
class CBrowserSite final : public IOleClientSite,
                     public IOleInPlaceSite,
                     public IOleInPlaceFrame,
                     public IDocHostUIHandler,
                     public IDispatch {
public:
    // hostFlags is copied, so SetHostFlags after the browser exists no longer reaches GetHostInfo.
    CBrowserSite(CHtmlDialog* dialog, DWORD hostFlags) : m_dialog(dialog), m_hostFlags(hostFlags) {}
    virtual ~CBrowserSite() = default;

    // The site is set before DoVerb so the control can call back for its window and rectangles
    // during activation. Any failure up to IWebBrowser2 returns false, and the caller's
    // DestroyBrowser releases what exists. The event connection is optional: without it Create
    // still succeeds, but no document gets a click handler.
    bool Create(HWND parent) {
        m_parent = parent;
        RECT client{};
        ::GetClientRect(parent, &client);
        if (FAILED(::CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                      m_object.put_void()))) {
            return false;
        }
        if (FAILED(m_object->SetClientSite(static_cast<IOleClientSite*>(this)))) return false;
        if (FAILED(m_object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(this), 0,
                                    parent, &client))) {
            return false;
        }
        if (FAILED(m_object->QueryInterface(IID_IWebBrowser2, m_browser.put_void()))) return false;
        Resize();
        unique_com<IConnectionPointContainer> container;
        if (SUCCEEDED(m_browser->QueryInterface(IID_IConnectionPointContainer, container.put_void()))) {
            if (SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, m_events.put()))) {
                if (FAILED(m_events->Advise(static_cast<IDispatch*>(this), &m_cookie))) m_events.reset();
            }
        }
        return true;
    }

    // Runs roughly in the reverse of Create, and each step checks its member, so a partly created
    // site closes too. Detaching the sink first stops late clicks; SetClientSite(nullptr) drops
    // the control's reference to this site; clearing m_dialog makes ElementClicked return early.
    void Close() {
        if (m_click) {
            m_click->Detach();
            m_click.reset();
        }
        if (m_events) {
            m_events->Unadvise(m_cookie);
            m_events.reset();
        }
        if (m_browser) {
            m_browser->Stop();
            m_browser.reset();
        }
        m_inPlace.reset();
        if (m_object) {
            m_object->Close(OLECLOSE_NOSAVE);
            m_object->SetClientSite(nullptr);
            m_object.reset();
        }
        m_dialog = nullptr;
    }

    // Client left and top are 0, so right and bottom are the size: a 400 by 300 client area gives
    // the control 0, 0, 400, 300.
    void Resize() {
        if (!m_browser) return;
        RECT client{};
        ::GetClientRect(m_parent, &client);
        if (m_inPlace) m_inPlace->SetObjectRects(&client, &client);
        m_browser->put_Left(0);
        m_browser->put_Top(0);
        m_browser->put_Width(client.right);
        m_browser->put_Height(client.bottom);
    }

    BOOL Navigate(const std::wstring& url) {
        if (!m_browser) return FALSE;
        unique_bstr address(::SysAllocString(url.c_str()));
        // One VT_EMPTY variant serves for flags, target frame, post data and headers, so the
        // control uses its defaults for all four.
        VARIANT empty;
        ::VariantInit(&empty);
        return SUCCEEDED(m_browser->Navigate(address.get(), &empty, &empty, &empty, &empty));
    }

    // Runs while the document dispatches the click, when window.event names the clicked element.
    // Any failed or null step leaves id empty, and OnElementClick is still called with the empty
    // string.
    void ElementClicked() {
        if (!m_dialog || !m_browser) return;
        std::wstring id;
        unique_com<IDispatch> documentDispatch;
        unique_com<IHTMLDocument2> document;
        unique_com<IHTMLWindow2> window;
        unique_com<IHTMLEventObj> event;
        unique_com<IHTMLElement> element;
        unique_bstr value;
        if (SUCCEEDED(m_browser->get_Document(documentDispatch.put())) && documentDispatch &&
            SUCCEEDED(documentDispatch->QueryInterface(IID_IHTMLDocument2, document.put_void())) && document &&
            SUCCEEDED(document->get_parentWindow(window.put())) && window &&
            SUCCEEDED(window->get_event(event.put())) && event &&
            SUCCEEDED(event->get_srcElement(element.put())) && element &&
            SUCCEEDED(element->get_id(value.put())) && value) {
            id = value.get();
        }
        m_dialog->OnElementClick(id);
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        // IUnknown maps to the IOleClientSite face, so every IUnknown query gives the same
        // pointer; DIID_DWebBrowserEvents2 maps to IDispatch so Advise accepts this object.
        if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
            *out = static_cast<IOleClientSite*>(this);
        } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
            *out = static_cast<IOleInPlaceSite*>(this);
        } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
            *out = static_cast<IOleInPlaceFrame*>(this);
        } else if (iid == IID_IDocHostUIHandler) {
            *out = static_cast<IDocHostUIHandler*>(this);
        } else if (iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2) {
            *out = static_cast<IDispatch*>(this);
        } else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG refs = --m_refs;
        if (refs == 0) delete this;
        return refs;
    }

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** out) override { *out = nullptr; return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** out) override { *out = nullptr; return E_NOINTERFACE; }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow (shared by the in-place site and the frame)
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* out) override { *out = m_parent; return S_OK; }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    // Caches IOleInPlaceObject once for Resize's SetObjectRects; OnInPlaceDeactivate drops it.
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override {
        if (m_object && !m_inPlace) {
            m_object->QueryInterface(IID_IOleInPlaceObject, m_inPlace.put_void());
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    // The frame handed out is this object, with a reference added for the caller to release; no
    // document window and no accelerators, and position and clip are both the parent's whole
    // client area.
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                               LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
        *frame = static_cast<IOleInPlaceFrame*>(this);
        AddRef();
        *document = nullptr;
        ::GetClientRect(m_parent, position);
        ::GetClientRect(m_parent, clip);
        info->cb = sizeof(OLEINPLACEFRAMEINFO);
        info->fMDIApp = FALSE;
        info->hwndFrame = m_parent;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override {
        m_inPlace.reset();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow / IOleInPlaceFrame: no menus, tool bars or status line.
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    // Refusing border space tells the control there is no room for tool bars around it.
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    // IDocHostUIHandler
    HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO* info) override {
        info->cbSize = sizeof(DOCHOSTUIINFO);
        info->dwFlags = m_hostFlags;
        info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                                     IOleInPlaceUIWindow*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE HideUI() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE UpdateUI() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, const GUID*, DWORD) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE GetOptionKeyPath(LPOLESTR* out, DWORD) override { *out = nullptr; return S_FALSE; }
    HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget*, IDropTarget** out) override { *out = nullptr; return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** out) override { *out = nullptr; return S_FALSE; }
    HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD, LPWSTR, LPWSTR* out) override { *out = nullptr; return S_FALSE; }
    HRESULT STDMETHODCALLTYPE FilterDataObject(IDataObject*, IDataObject** out) override { *out = nullptr; return S_FALSE; }

    // IDispatch: the browser's events. A loaded document gets the click handler.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { *count = 0; return S_OK; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Every other event is acknowledged and ignored; each completed document gets the handler
    // again.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        if (id == DISPID_DOCUMENTCOMPLETE) AttachClickHandler();
        return S_OK;
    }

private:
    // One ClickSink is made on the first loaded document and reused for later ones. The variant
    // borrows m_click's pointer and is never cleared, so this method neither adds nor drops a
    // reference on the sink.
    void AttachClickHandler() {
        if (!m_browser) return;
        unique_com<IDispatch> documentDispatch;
        if (FAILED(m_browser->get_Document(documentDispatch.put())) || !documentDispatch) return;
        unique_com<IHTMLDocument2> document;
        if (SUCCEEDED(documentDispatch->QueryInterface(IID_IHTMLDocument2, document.put_void()))) {
            if (!m_click) m_click.reset(new ClickSink(this));
            VARIANT handler;
            ::VariantInit(&handler);
            handler.vt = VT_DISPATCH;
            handler.pdispVal = m_click.get();
            document->put_onclick(handler);
        }
    }

    // Starts at 1 for the creator's reference, which CHtmlDialog::m_site holds.
    ULONG m_refs = 1;
    CHtmlDialog* m_dialog;
    DWORD m_hostFlags;
    HWND m_parent = nullptr;
    unique_com<IOleObject> m_object;
    unique_com<IOleInPlaceObject> m_inPlace;
    unique_com<IWebBrowser2> m_browser;
    unique_com<IConnectionPoint> m_events;
    DWORD m_cookie = 0;
    unique_com<ClickSink> m_click;
};

// The arguments are ignored: any call counts as a click, and after Detach it does nothing.
HRESULT STDMETHODCALLTYPE ClickSink::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
    if (m_site) m_site->ElementClicked();
    return S_OK;
}

CHtmlDialog::CHtmlDialog(UINT templateId, UINT htmlResourceId, CWnd* parent)
    : CDialog(templateId, parent), m_htmlResourceId(htmlResourceId) {}

// After WM_DESTROY has run DestroyBrowser, m_site is empty and this returns at once, so
// OleUninitialize runs only once.
CHtmlDialog::~CHtmlDialog() { DestroyBrowser(); }

std::wstring CHtmlDialog::ResourceUrl(const std::wstring& file, const std::wstring& name) {
    return FormatText(L"res://%s/%s", file.c_str(), name.c_str());
}

std::wstring CHtmlDialog::ResourceFile() const { return ModulePath(ResourceModule()); }

// The browser is made after CDialog's own setup, once m_hWnd exists; a zero resource id leaves the
// control blank until Navigate is called.
BOOL CHtmlDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    CreateBrowser();
    if (m_htmlResourceId) Navigate(ResourceUrl(ResourceFile(), DecimalText(m_htmlResourceId)));
    return TRUE;
}

// When OleInitialize fails no site is made, so DestroyBrowser returns early and never calls
// OleUninitialize unpaired. After a failed Create, HasBrowser reports FALSE and the dialog runs
// without a document.
void CHtmlDialog::CreateBrowser() {
    // OLE stays initialised for as long as the control lives (balanced in DestroyBrowser).
    if (FAILED(::OleInitialize(nullptr))) return;
    m_site.reset(new CBrowserSite(this, m_hostFlags));
    if (!m_site->Create(m_hWnd)) DestroyBrowser();
}

// Close comes before the reset so the control lets go of the site first; OleUninitialize runs
// after every COM pointer is released.
void CHtmlDialog::DestroyBrowser() {
    if (!m_site) return;
    m_site->Close();
    m_site.reset();
    ::OleUninitialize();
}

BOOL CHtmlDialog::Navigate(const std::wstring& url) { return m_site ? m_site->Navigate(url) : FALSE; }

// WM_DESTROY tears the control down before CDialog handles the message, while the window still
// exists.
LRESULT CHtmlDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        if (m_site) m_site->Resize();
        break;
    case WM_DESTROY:
        DestroyBrowser();
        break;
    default: break;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
