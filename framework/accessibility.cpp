/*
 * Hands screen readers the system's standard accessible proxy for a window, wrapped so that the
 * window's CAccessibleSource answers role, state and texts first. AnswerAccessibleObject gets the
 * proxy through oleacc.dll functions loaded once, wraps it in a reference-counted
 * CAccessibleWrapper and returns it through LresultFromObject. Each fact query asks the window's
 * object anew through Describe and falls back to the proxy; every other IAccessible and IDispatch
 * call goes to the proxy unchanged.
 */
#include "framework/accessibility.h"

#include <oleacc.h>

#include <atomic>

#include "framework/module.h"
#include "framework/wnd.h"

namespace {

// {618736E0-3C3D-11CF-810C-00AA00389B71}. Spelled out here: the import
// library's IID_IAccessible is data of oleacc.dll, which is not imported.
constexpr GUID kIidAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

using CreateStdAccessibleObjectFunction = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
using LresultFromObjectFunction = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);

// A null entry makes AnswerAccessibleObject answer 0.
struct OleAcc {
    CreateStdAccessibleObjectFunction CreateStandard = nullptr;
    LresultFromObjectFunction Lresult = nullptr;
};

// Loaded once and kept: objects handed out may live as long as a screen
// reader holds them.
const OleAcc& OleAccFunctions() {
    // The lambda runs on the first call only, and the library handle is never freed here.
    static const OleAcc functions = [] {
        OleAcc loaded;
        HMODULE library = LoadSystemLibrary(L"oleacc.dll");
        loaded.CreateStandard = GetProc<CreateStdAccessibleObjectFunction>(library, "CreateStdAccessibleObject");
        loaded.Lresult = GetProc<LresultFromObjectFunction>(library, "LresultFromObject");
        return loaded;
    }();
    return functions;
}

// Only questions about the object itself (CHILDID_SELF as VT_I4) get the control's facts; children
// go to the proxy.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The caller owns the new BSTR. A failed allocation leaves *out null and returns E_OUTOFMEMORY.
HRESULT GiveText(const std::wstring& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// The standard proxy of a window with the window's own facts in front.
class CAccessibleWrapper final : public IAccessible, public IOleWindow {
public:
    // Takes its own reference on the proxy, given back in the destructor, so the creator may
    // release its reference at once.
    CAccessibleWrapper(HWND window, IAccessible* inner) : m_window(window), m_inner(inner) { m_inner->AddRef(); }
    CAccessibleWrapper(const CAccessibleWrapper&) = delete;
    CAccessibleWrapper& operator=(const CAccessibleWrapper&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // IUnknown is answered with the same IAccessible base as IDispatch, so every request for
        // IUnknown yields one pointer, as COM identity requires.
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == kIidAccessible) {
            *out = static_cast<IAccessible*>(this);
        } else if (iid == IID_IOleWindow) {
            *out = static_cast<IOleWindow*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    // The count is atomic, so references taken and dropped on different threads stay exact. The
    // last Release deletes the object.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --m_references;
        if (left == 0) delete this;
        return left;
    }

    // IDispatch: screen readers call through the table; late binding gets the proxy's.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return m_inner->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return m_inner->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override {
        return m_inner->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argument) override {
        return m_inner->Invoke(id, iid, locale, flags, params, result, exception, argument);
    }

    // IOleWindow: WindowFromAccessibleObject asks it.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (!window) return E_POINTER;
        *window = m_window;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // A text the control knows about itself, else the proxy's answer.
    HRESULT TextFact(VARIANT child, BSTR* out, std::optional<std::wstring> AccessibleFacts::*fact,
                     HRESULT (STDMETHODCALLTYPE IAccessible::*proxy)(VARIANT, BSTR*)) {
        // The facts start empty at each call. A fact is used only for the object itself, while a
        // CAccessibleSource is bound to the window, and when it has been set. Name set to "Next"
        // answers "Next" without asking the proxy.
        AccessibleFacts facts;
        if (IsSelf(child) && Describe(facts) && facts.*fact) return GiveText(*(facts.*fact), out);
        // Calls the same getter on the proxy through the member pointer, so unset facts keep the
        // proxy's answer.
        return (m_inner->*proxy)(child, out);
    }

    // IAccessible: the facts first.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return TextFact(child, name, &AccessibleFacts::Name, &IAccessible::get_accName);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return TextFact(child, value, &AccessibleFacts::Value, &IAccessible::get_accValue);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return TextFact(child, description, &AccessibleFacts::Description, &IAccessible::get_accDescription);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return TextFact(child, action, &AccessibleFacts::DefaultAction, &IAccessible::get_accDefaultAction);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        AccessibleFacts facts;
        // Role 0 counts as unset and keeps the proxy's role. A null `role` gives E_POINTER only
        // when the fact would be used.
        if (IsSelf(child) && Describe(facts) && facts.Role) {
            if (!role) return E_POINTER;
            ::VariantInit(role);
            role->vt = VT_I4;
            role->lVal = facts.Role;
            return S_OK;
        }
        return m_inner->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        // The proxy's state is adjusted, not replaced. With FOCUSABLE|FOCUSED from the proxy,
        // RemoveState FOCUSED and AddState CHECKED give FOCUSABLE|CHECKED.
        HRESULT result = m_inner->get_accState(child, state);
        AccessibleFacts facts;
        if (!IsSelf(child) || !state || !Describe(facts)) return result;
        // A failed proxy call or a non-integer state starts from 0, so the facts alone decide, and
        // the call then reports S_OK.
        if (FAILED(result) || state->vt != VT_I4) {
            ::VariantClear(state);
            state->vt = VT_I4;
            state->lVal = 0;
        }
        state->lVal = (state->lVal & ~facts.RemoveState) | facts.AddState;
        return S_OK;
    }

    // The rest is the proxy's.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return m_inner->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return m_inner->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return m_inner->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return m_inner->get_accHelp(child, help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return m_inner->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return m_inner->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override { return m_inner->get_accFocus(focus); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        return m_inner->get_accSelection(selection);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override { return m_inner->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        return m_inner->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return m_inner->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        return m_inner->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return m_inner->accDoDefaultAction(child); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return m_inner->put_accName(child, name); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return m_inner->put_accValue(child, value);
    }

private:
    // The destructor is private so that only Release ends the object.
    ~CAccessibleWrapper() { m_inner->Release(); }

    // The window's facts, when it is still there and still describes itself.
    bool Describe(AccessibleFacts& facts) const {
        // The bound object is looked up at each call instead of being held. A handle no longer
        // bound to a CAccessibleSource makes every query fall back to the proxy.
        auto* source = dynamic_cast<CAccessibleSource*>(CWnd::FromHandle(m_window));
        if (!source) return false;
        source->DescribeAccessible(facts);
        return true;
    }

    HWND m_window;
    IAccessible* m_inner;
    std::atomic<ULONG> m_references{1};
};

}  // namespace

LRESULT AnswerAccessibleObject(HWND window, WPARAM wParam, LPARAM lParam) {
    // The object id is the low 32 bits of lParam read as signed, since OBJID_CLIENT is negative
    // and lParam is 64 bits wide on 64-bit Windows.
    if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT) return 0;
    if (!dynamic_cast<CAccessibleSource*>(CWnd::FromHandle(window))) return 0;
    const OleAcc& oleacc = OleAccFunctions();
    if (!oleacc.CreateStandard || !oleacc.Lresult) return 0;
    IAccessible* standard = nullptr;
    if (FAILED(oleacc.CreateStandard(window, OBJID_CLIENT, kIidAccessible, reinterpret_cast<void**>(&standard))) ||
        !standard) {
        return 0;
    }
    auto* wrapper = new CAccessibleWrapper(window, standard);
    // The wrapper holds its own reference, so the creation reference is given back here.
    standard->Release();
    // LresultFromObject holds its own reference (or a marshalled one).
    const LRESULT result = oleacc.Lresult(kIidAccessible, wParam, static_cast<IAccessible*>(wrapper));
    // Drops the wrapper's initial reference of 1, which deletes it when LresultFromObject kept
    // none.
    wrapper->Release();
    // A negative LresultFromObject result is an error code; it becomes 0 so the caller does the
    // default processing.
    return result > 0 ? result : 0;
}
