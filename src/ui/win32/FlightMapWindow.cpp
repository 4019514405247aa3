#include "ui/win32/FlightMapWindow.h"

#include "common/WideText.h"
#include "forms/Logbook.h"
#include "ui/win32/DpiScale.h"
#include "ui/win32/FlightMapLayout.h"
#include "ui/win32/GdiDrawing.h"

#include <algorithm>
#include <cmath>
#include <objidl.h>
#include <stdexcept>
#include <wincodec.h>

namespace pimalorvesta {

using namespace forms::flightmap;

namespace {

constexpr const char* kFrameClass = "PimalorvestaFlightMap";
constexpr const char* kMapClass = "PimalorvestaFlightMapView";
using Control = forms::FlightMapControl;
using Form = forms::FlightMapForm;

// Wide classes, as their procedures hand what they do not handle to DefWindowProcW: a window of an
// ANSI class would keep its wide caption as ANSI text and give back only part of it.
void RegisterOnce(const char* name, WNDPROC procedure, int background) {
    const std::wstring className = ToWide(name);
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExW(GetModuleHandleW(nullptr), className.c_str(), &existing))
        return;
    WNDCLASSEXW kind{};
    kind.cbSize = sizeof kind;
    kind.lpfnWndProc = procedure;
    kind.hInstance = GetModuleHandleW(nullptr);
    kind.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    kind.hbrBackground = GetSysColorBrush(background);
    kind.lpszClassName = className.c_str();
    RegisterClassExW(&kind);
}

template <typename T> void Release(T*& pointer) {
    if (pointer != nullptr)
        pointer->Release();
    pointer = nullptr;
}

void Check(HRESULT result, const char* what) {
    if (FAILED(result))
        throw std::runtime_error(std::string("The map could not be made into a PNG picture: ") + what);
}

} // namespace

FlightMapWindow::FlightMapWindow(HWND owner, int dpi, std::function<void()> save)
    : m_dpi(dpi), m_onSave(std::move(save)) {
    RegisterOnce(kFrameClass, &FrameMessages, COLOR_BTNFACE);
    RegisterOnce(kMapClass, &MapMessages, COLOR_WINDOW);
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    // The form's size is the window's outer size here, frame and caption included, as it has always
    // opened at; the controls keep to the client area's edges as the form places them.
    const win32::WindowDefinition& form = win32::layout::kFlightMapWindow;
    m_window =
        CreateWindowExW(0, ToWide(kFrameClass).c_str(), ToWide(form.Caption).c_str(), WS_OVERLAPPEDWINDOW,
                        CW_USEDEFAULT, CW_USEDEFAULT, win32::Scaled(form.ClientWidth, dpi),
                        win32::Scaled(form.ClientHeight, dpi), owner, nullptr, instance, nullptr);
    if (m_window == nullptr)
        throw std::runtime_error("Cannot open a window for the map");
    SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_font = CreateFontA(-win32::Scaled(13, dpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Tahoma");
    for (const win32::ControlDefinition& definition : win32::layout::kFlightMapControls) {
        const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(definition.Id));
        HWND made = nullptr;
        if (definition.Kind == win32::ControlKind::Panel) {
            // The map is drawn by a window of its own in its frame's place; its text is what a screen
            // reader announces of it.
            made = CreateWindowExW(0, ToWide(kMapClass).c_str(), ToWide(definition.Accessible.Name).c_str(),
                                   WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_window, id, instance, nullptr);
            if (made != nullptr)
                SetWindowLongPtrA(made, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        } else {
            made = CreateWindowExW(0, L"BUTTON", ToWide(definition.Text).c_str(),
                                   WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, m_window,
                                   id, instance, nullptr);
            if (made != nullptr)
                SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), FALSE);
        }
        if (made == nullptr)
            throw std::runtime_error("Cannot make the map window's controls");
        m_controls[static_cast<std::size_t>(definition.Id)] = made;
    }
    m_map = m_controls[static_cast<std::size_t>(Control::Map)];
    m_save = m_controls[static_cast<std::size_t>(Control::SaveMapButton)];
    m_close = m_controls[static_cast<std::size_t>(Control::CloseButton)];
    Place();
}

FlightMapWindow::~FlightMapWindow() {
    SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
    SetWindowLongPtrA(m_map, GWLP_USERDATA, 0);
    DestroyWindow(m_window);
    DeleteObject(m_font);
}

void FlightMapWindow::SetFlights(std::vector<MapFlight> flights) {
    m_flights = std::move(flights);
    InvalidateRect(m_map, nullptr, FALSE);
}

MapPicture FlightMapWindow::Layout() const {
    RECT area{};
    GetClientRect(m_map, &area);
    const HDC canvas = GetDC(m_map);
    const HGDIOBJ previous = SelectObject(canvas, m_font);
    MapPicture picture = LayOutFlightMap(m_flights, area.right, area.bottom, win32::GdiTextMeasure(canvas));
    SelectObject(canvas, previous);
    ReleaseDC(m_map, canvas);
    return picture;
}

void FlightMapWindow::Paint(HDC canvas) const {
    const HGDIOBJ previous = SelectObject(canvas, m_font);
    const MapPicture picture = Layout();
    const RECT area{0, 0, picture.Width, picture.Height};
    win32::Draw(canvas, area, picture.Drawing);
    SelectObject(canvas, previous);
}

std::string FlightMapWindow::Png() const {
    RECT area{};
    GetClientRect(m_map, &area);
    const int width = std::max<LONG>(area.right, 1);
    const int height = std::max<LONG>(area.bottom, 1);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height; // top row first, as the encoder takes it
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC screen = GetDC(nullptr);
    const HDC canvas = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    const HBITMAP bitmap = CreateDIBSection(canvas, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap == nullptr || bits == nullptr) {
        DeleteDC(canvas);
        throw std::runtime_error("The map could not be drawn into a picture");
    }
    const HGDIOBJ previous = SelectObject(canvas, bitmap);
    Paint(canvas);
    GdiFlush();

    const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IWICImagingFactory* factory = nullptr;
    IStream* stream = nullptr;
    IWICBitmapEncoder* encoder = nullptr;
    IWICBitmapFrameEncode* frame = nullptr;
    std::string png;
    try {
        Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                               reinterpret_cast<void**>(&factory)),
              "no imaging component");
        Check(CreateStreamOnHGlobal(nullptr, TRUE, &stream), "no memory");
        Check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder), "no PNG encoder");
        Check(encoder->Initialize(stream, WICBitmapEncoderNoCache), "the encoder");
        Check(encoder->CreateNewFrame(&frame, nullptr), "the frame");
        Check(frame->Initialize(nullptr), "the frame");
        Check(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height)), "the size");
        WICPixelFormatGUID pixels = GUID_WICPixelFormat32bppBGR;
        Check(frame->SetPixelFormat(&pixels), "the pixel format");
        if (!IsEqualGUID(pixels, GUID_WICPixelFormat32bppBGR))
            throw std::runtime_error("The map could not be made into a PNG picture: the pixel format");
        Check(frame->WritePixels(static_cast<UINT>(height), static_cast<UINT>(width) * 4,
                                 static_cast<UINT>(width) * 4 * static_cast<UINT>(height),
                                 static_cast<BYTE*>(bits)),
              "the pixels");
        Check(frame->Commit(), "the frame");
        Check(encoder->Commit(), "the picture");
        HGLOBAL memory = nullptr;
        Check(GetHGlobalFromStream(stream, &memory), "the memory");
        STATSTG facts{};
        Check(stream->Stat(&facts, STATFLAG_NONAME), "the size");
        const void* data = GlobalLock(memory);
        png.assign(static_cast<const char*>(data), static_cast<std::size_t>(facts.cbSize.QuadPart));
        GlobalUnlock(memory);
    } catch (...) {
        Release(frame);
        Release(encoder);
        Release(stream);
        Release(factory);
        if (SUCCEEDED(started))
            CoUninitialize();
        SelectObject(canvas, previous);
        DeleteObject(bitmap);
        DeleteDC(canvas);
        throw;
    }
    Release(frame);
    Release(encoder);
    Release(stream);
    Release(factory);
    if (SUCCEEDED(started))
        CoUninitialize();
    SelectObject(canvas, previous);
    DeleteObject(bitmap);
    DeleteDC(canvas);
    return png;
}

void FlightMapWindow::Place() {
    // Each control keeps its distance in the form, at the window's DPI, from the client area's edges
    // it follows; the map shrinks no further than to nothing.
    RECT area{};
    GetClientRect(m_window, &area);
    const int right = static_cast<int>(area.right);
    const int bottom = static_cast<int>(area.bottom);
    for (const win32::ControlDefinition& definition : win32::layout::kFlightMapControls) {
        const forms::ControlPlace& place = definition.Place;
        const forms::ControlStretch stretch = forms::MapWindowStretch(static_cast<Control>(definition.Id));
        const int fromRight = Form::kWindow.ClientWidth - place.X;
        const int fromBottom = Form::kWindow.ClientHeight - place.Y;
        const int rightGap = fromRight - place.Width;
        const int bottomGap = fromBottom - place.Height;
        const int left =
            stretch.MoveRight ? right - win32::Scaled(fromRight, m_dpi) : win32::Scaled(place.X, m_dpi);
        const int top =
            stretch.MoveDown ? bottom - win32::Scaled(fromBottom, m_dpi) : win32::Scaled(place.Y, m_dpi);
        const int width = stretch.Widen ? std::max(0, right - win32::Scaled(rightGap, m_dpi) - left)
                                        : win32::Scaled(place.Width, m_dpi);
        const int height = stretch.Heighten ? std::max(0, bottom - win32::Scaled(bottomGap, m_dpi) - top)
                                            : win32::Scaled(place.Height, m_dpi);
        MoveWindow(m_controls[static_cast<std::size_t>(definition.Id)], left, top, width, height, TRUE);
    }
}

LRESULT CALLBACK FlightMapWindow::FrameMessages(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<FlightMapWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_SIZE:
        if (self != nullptr)
            self->Place();
        return 0;
    case WM_COMMAND:
        if (self != nullptr && LOWORD(wParam) == static_cast<int>(Control::SaveMapButton)) {
            self->m_onSave();
            return 0;
        }
        // Escape asks for IDCANCEL, as in a dialog.
        if (LOWORD(wParam) == static_cast<int>(Control::CloseButton) || LOWORD(wParam) == IDCANCEL) {
            ShowWindow(window, SW_HIDE);
            return 0;
        }
        break;
    case WM_CLOSE:
        ShowWindow(window, SW_HIDE);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK FlightMapWindow::MapMessages(HWND map, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* self = reinterpret_cast<const FlightMapWindow*>(GetWindowLongPtrA(map, GWLP_USERDATA));
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        const HDC canvas = BeginPaint(map, &paint);
        if (self != nullptr)
            self->Paint(canvas);
        EndPaint(map, &paint);
        return 0;
    }
    case WM_PRINTCLIENT:
        // How a test, or a screen reader's magnifier, takes a picture of it.
        if (self != nullptr)
            self->Paint(reinterpret_cast<HDC>(wParam));
        return 0;
    case WM_ERASEBKGND:
        return 1; // the painting covers the whole area
    default:
        break;
    }
    return DefWindowProcW(map, message, wParam, lParam);
}

} // namespace pimalorvesta
