// saverwindow.cpp - the saver window: class "WindowsScreenSaverClass", its window procedure, and the
// shell's default handling with the close rules (keys, buttons, power, activation, mouse travel).
#include "platform/win32/saverwindow.h"

#include <windows.h>
#include <imm.h>

#include <atomic>
#include <cstdlib>

#include "platform/win32/win32.h"

namespace {
ShellClient shellClient{};
bool saverMode = false;   // false: preview, which never closes itself
bool windowDestroyed = false;
POINT reference{};         // cursor position the mouse-travel rule measures from
HIMC savedInputContext = nullptr;
UINT autoPlayMessage = 0;

void requestClose(HWND window) { PostMessageA(window, WM_CLOSE, 0, 0); }

// The close rules apply to the full-screen saver only, and wait while the "Cannot open file" prompt
// is up (it takes the activation and the input for itself).
bool closeRulesApply() { return saverMode && !W32promptShowing(); }

LRESULT CALLBACK saverProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_NCCREATE:
        W32setShellWindow(window);
        break;
    case WM_NCDESTROY:
        W32setShellWindow(nullptr);
        break;
    case WM_CREATE:
        // No input method in front of the show.
        if (saverMode) savedInputContext = ImmAssociateContext(window, nullptr);
        break;
    case WM_DESTROY:
        windowDestroyed = true;
        if (saverMode) ImmAssociateContext(window, savedInputContext);
        PostQuitMessage(0);
        break;
    case WM_MOVE:
    case WM_SIZE:
    case WM_DISPLAYCHANGE:
        W32videoMoved();
        break;
    case WM_ERASEBKGND:
    case WM_PAINT: {
        // The paint erases the window to black: the scaled picture, drawn by change, must be drawn
        // whole again, and only after the erase.
        const LRESULT result = shellClient.windowProc(window, message, wparam, lparam);
        W32videoExposed();
        return result;
    }
    case WM_SETTEXT:
        if (saverMode) return FALSE;   // the title "Screen Saver" is how a second start finds this run
        break;
    case WM_SYSCOMMAND:
        if (saverMode) {
            switch (wparam & 0xFFF0) {
            case SC_SCREENSAVE:   // no saver inside the saver
            case SC_NEXTWINDOW:
            case SC_PREVWINDOW:
            case SC_TASKLIST:
                return 0;
            default:
                break;
            }
        }
        break;
    default:
        break;
    }
    return shellClient.windowProc(window, message, wparam, lparam);
}

intptr_t defaultProcedure(void* handle, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    HWND window = static_cast<HWND>(handle);
    if (closeRulesApply()) {
        switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_POWERBROADCAST:
            requestClose(window);
            break;
        case WM_POWER:
            if (wparam == 3) requestClose(window);
            break;
        case WM_ACTIVATE:
            if (LOWORD(wparam) == WA_INACTIVE) requestClose(window);
            break;
        case WM_ACTIVATEAPP:
            if (!wparam) requestClose(window);
            break;
        case WM_MOUSEMOVE: {
            POINT now;
            if (GetCursorPos(&now) && std::abs(now.x - reference.x) + std::abs(now.y - reference.y) > 4) {
                reference = now;
                requestClose(window);
            }
            break;
        }
        default:
            if (autoPlayMessage && message == autoPlayMessage) {
                requestClose(window);
                return 1;   // and no AutoPlay over the saver
            }
            break;
        }
    }
    if (saverMode && message == WM_SETCURSOR) {
        SetCursor(nullptr);
        return TRUE;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

bool registerSaverClass(HINSTANCE instance) {
    WNDCLASSA wc{};
    // A private drawing context: the display setup holds the window's context for the whole run.
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_SAVEBITS | CS_DBLCLKS | CS_OWNDC;
    wc.lpfnWndProc = saverProcedure;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(100));
    wc.hCursor = nullptr;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = W32_SAVER_CLASS;
    return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// A preview's parent belongs to another process (the control panel's sample), which may end without
// destroying its windows; the preview then has no one to show to. Checked after every tick on the
// clock thread, which tells the window thread.
constexpr UINT kParentGone = WM_APP + 3;
std::atomic<HWND> watchedParent{nullptr};
std::atomic<DWORD> previewThread{0};
void watchParent() {
    HWND parent = watchedParent.load();
    if (parent && !IsWindow(parent)) {
        watchedParent.store(nullptr);
        PostThreadMessageW(previewThread, kParentGone, 0, 0);
    }
}

void endPreviewWithoutParent(HWND preview, HWND parent) {
    if (IsWindow(parent)) return;
    if (IsWindow(preview)) {
        DestroyWindow(preview);   // the destroy sequence runs, then the loop's quit
        return;
    }
    // The system took the child away with its parent, without a destruction message.
    if (windowDestroyed) return;
    windowDestroyed = true;
    shellClient.windowProc(preview, SHELL_MSG_DESTROY, 0, 0);
    PostQuitMessage(0);
}

int messageLoop(HWND preview = nullptr, HWND parent = nullptr) {
    MSG msg{};
    BOOL got;
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) != 0) {
        if (got == -1) return -1;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        if (preview && msg.message == kParentGone) endPreviewWithoutParent(preview, parent);
    }
    return static_cast<int>(msg.wParam);
}
}  // namespace

void W32setShellClient(const ShellClient& client) { shellClient = client; }

void* W32saverWindow() { return shellClient.saverWindow ? shellClient.saverWindow() : nullptr; }

int W32runSaver(void* instanceHandle) {
    HINSTANCE instance = static_cast<HINSTANCE>(instanceHandle);
    if (HWND existing = FindWindowA(W32_SAVER_CLASS, W32_SAVER_TITLE)) {
        SetForegroundWindow(existing);
        return 0;
    }
    saverMode = true;
    shellClient.setDefaultProc(defaultProcedure);
    autoPlayMessage = RegisterWindowMessageA("QueryCancelAutoPlay");
    if (!registerSaverClass(instance)) return -1;
    GetCursorPos(&reference);
    ShowCursor(FALSE);
    HWND window = CreateWindowExA(WS_EX_TOPMOST, W32_SAVER_CLASS, W32_SAVER_TITLE, WS_POPUP | WS_VISIBLE,
                                  GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                                  GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN),
                                  nullptr, nullptr, instance, nullptr);
    if (!window) return -1;
    SetForegroundWindow(window);
    return messageLoop();
}

int W32runPreview(void* instanceHandle, void* parentHandle) {
    HINSTANCE instance = static_cast<HINSTANCE>(instanceHandle);
    HWND parent = static_cast<HWND>(parentHandle);
    saverMode = false;
    shellClient.setDefaultProc(defaultProcedure);
    if (!registerSaverClass(instance)) return -1;
    GetCursorPos(&reference);
    RECT area{};
    GetClientRect(parent, &area);
    HWND window = CreateWindowExA(0, W32_SAVER_CLASS, W32_PREVIEW_TITLE, WS_CHILD | WS_VISIBLE, 0, 0,
                                  area.right - area.left, area.bottom - area.top, parent, nullptr, instance, nullptr);
    if (!window) return -1;
    previewThread = GetCurrentThreadId();
    watchedParent = parent;
    W32clockAfterTick(watchParent);
    const int status = messageLoop(window, parent);
    W32clockAfterTick(nullptr);
    return status;
}
