#include "ui/win32/FormWindow.h"

#include "common/WideText.h"
#include "ui/win32/Accessible.h"
#include "ui/win32/DpiScale.h"
#include "ui/win32/ResourceIds.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

// windows.h comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>
// clang-format on

namespace pimalorvesta::win32 {
namespace {

constexpr int kFirstControlId = 1000;
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// A drop-down box's height is that of its closed edit part plus its open list.
constexpr int kDropDownListHeight = 200;
// The forms' font sizes in pixels at 96 dpi: the window's font and the small bold print.
constexpr int kFontPixels = 13;
constexpr int kSmallFontPixels = 9;
// Posted to the window when an entry of a drop-down box's list has been picked; wParam is the box.
constexpr UINT kPickedMessage = WM_APP + 1;

// The widest a hint grows before it wraps, at 96 dpi.
constexpr int kHintWidth = 600;

// Windows' default GUI font at a pixel size of the forms.
HFONT MakeFont(int pixels, bool bold) {
    LOGFONTA font{};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
    font.lfHeight = -pixels;
    font.lfWidth = 0;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    return CreateFontIndirectA(&font);
}

// Group boxes and frames paint only their border and caption; ours show the face colour inside as
// well, whatever lies behind them (the main window's picture).
LRESULT CALLBACK FilledFrame(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                             DWORD_PTR /*data*/) {
    if (message == WM_ERASEBKGND) {
        RECT inside{};
        GetClientRect(box, &inside);
        FillRect(reinterpret_cast<HDC>(wParam), &inside, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

// Enter on a focused button clicks it, as Space does. The dialog keys would otherwise take Enter for
// a default button the windows do not have.
LRESULT CALLBACK EnterClicks(HWND button, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                             DWORD_PTR /*data*/) {
    switch (message) {
    case WM_GETDLGCODE:
        if (const auto* key = reinterpret_cast<const MSG*>(lParam);
            key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_RETURN)
            return DefSubclassProc(button, message, wParam, lParam) | DLGC_WANTMESSAGE;
        break;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN) {
            SendMessageA(button, BM_CLICK, 0, 0);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == '\r')
            return 0;
        break;
    default:
        break;
    }
    return DefSubclassProc(button, message, wParam, lParam);
}

// A multi-line box is entered by Tab with its text and caret as the pilot left them, not all selected
// (the next key would replace a whole remark), and left by the next Tab, not kept.
LRESULT CALLBACK TabPassesMemo(HWND memo, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR /*id*/,
                               DWORD_PTR /*data*/) {
    if (message == WM_GETDLGCODE) {
        LRESULT code = DefSubclassProc(memo, message, wParam, lParam) & ~static_cast<LRESULT>(DLGC_HASSETSEL);
        if (const auto* key = reinterpret_cast<const MSG*>(lParam);
            key != nullptr && (key->message == WM_KEYDOWN || key->message == WM_CHAR) &&
            key->wParam == VK_TAB)
            code &= ~static_cast<LRESULT>(DLGC_WANTALLKEYS | DLGC_WANTTAB);
        return code;
    }
    return DefSubclassProc(memo, message, wParam, lParam);
}

// A canvas to measure captions on: a memory canvas, made once for all the labels of a window. Under Wine
// a label's own canvas, and widening a label once it is made, each go to the server: together about
// half a millisecond a label.
class MeasuringCanvas {
public:
    MeasuringCanvas() : m_canvas(CreateCompatibleDC(nullptr)) {}
    ~MeasuringCanvas() {
        if (m_canvas != nullptr)
            DeleteDC(m_canvas);
    }
    MeasuringCanvas(const MeasuringCanvas&) = delete;
    MeasuringCanvas& operator=(const MeasuringCanvas&) = delete;
    HDC Get() const { return m_canvas; }

private:
    HDC m_canvas;
};

// The width of a caption in a font; 0 where it cannot be measured (the label then keeps the form's width).
int TextWidth(HDC canvas, const char* text, HFONT font) {
    const HGDIOBJ previous = SelectObject(canvas, font);
    SIZE extent{};
    const bool measured =
        GetTextExtentPoint32A(canvas, text, static_cast<int>(std::strlen(text)), &extent) != FALSE;
    SelectObject(canvas, previous);
    return measured ? static_cast<int>(extent.cx) : 0;
}

struct ClassAndStyle {
    const char* ClassName;
    DWORD Style;
    DWORD ExStyle;
};

ClassAndStyle ClassAndStyleOf(const ControlDefinition& definition) {
    switch (definition.Kind) {
    case ControlKind::Label:
        return {"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0};
    case ControlKind::Picture:
        return {"STATIC", SS_BITMAP, 0};
    case ControlKind::Button:
        return {"BUTTON", BS_PUSHBUTTON, 0};
    case ControlKind::RadioButton:
        return {"BUTTON", BS_AUTORADIOBUTTON, 0};
    case ControlKind::Edit:
        return {"EDIT", static_cast<DWORD>(ES_AUTOHSCROLL | (definition.ReadOnly ? ES_READONLY : 0)),
                WS_EX_CLIENTEDGE};
    case ControlKind::Memo:
        // Word wrap (no horizontal scrolling); the box scrolls down so that it takes more lines
        // than it shows.
        return {"EDIT",
                static_cast<DWORD>(ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL |
                                   (definition.VerticalScrollBar ? WS_VSCROLL : 0) |
                                   (definition.ReadOnly ? ES_READONLY : 0)),
                WS_EX_CLIENTEDGE};
    case ControlKind::ComboBox:
        return {"COMBOBOX", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL, 0};
    case ControlKind::ScrollBar:
        return {"SCROLLBAR", SBS_VERT, 0};
    case ControlKind::GroupBox:
        return {"BUTTON", BS_GROUPBOX, 0};
    case ControlKind::Panel:
        return {"STATIC", SS_ETCHEDFRAME, 0};
    }
    throw std::logic_error("unknown control kind");
}

} // namespace

FormWindow::FormWindow(const WindowDefinition& window, const ControlDefinition* controls, std::size_t count,
                       int backgroundColour, const char* className)
    : m_definitions(controls), m_count(count), m_clientWidth(window.ClientWidth),
      m_clientHeight(window.ClientHeight), m_dpi(kFormDpi) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    // A wide class, so that the caption (a report's file name in any script) is kept as written.
    const std::wstring wideClassName = ToWide(className);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    if (GetClassInfoExW(instance, wideClassName.c_str(), &windowClass) == FALSE) {
        windowClass = WNDCLASSEXW{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = &FormWindow::WindowProcedure;
        windowClass.hInstance = instance;
        windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kProgramIconId));
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.hbrBackground = GetSysColorBrush(backgroundColour);
        windowClass.lpszClassName = wideClassName.c_str();
        if (RegisterClassExW(&windowClass) == 0)
            throw std::runtime_error(std::string("Cannot register the window class ") + className);
    }

    // The forms give the client area; the frame comes on top of it. The window learns its DPI from the
    // monitor it is made on and takes that DPI's size before it is first shown.
    const auto centredPlace = [this] {
        const SIZE outer =
            OuterSize(Scaled(m_clientWidth, m_dpi), Scaled(m_clientHeight, m_dpi), kWindowStyle, 0, m_dpi);
        const int left = (GetSystemMetrics(SM_CXSCREEN) - outer.cx) / 2;
        const int top = (GetSystemMetrics(SM_CYSCREEN) - outer.cy) / 2;
        return RECT{left, top, left + outer.cx, top + outer.cy};
    };
    RECT place = centredPlace();
    m_window = CreateWindowExW(0, wideClassName.c_str(), ToWide(window.Caption).c_str(), kWindowStyle,
                               place.left, place.top, place.right - place.left, place.bottom - place.top,
                               nullptr, nullptr, instance, this);
    if (m_window == nullptr)
        throw std::runtime_error(std::string("Cannot create the window ") + className);
    if (const int dpi = DpiOf(m_window); dpi != m_dpi) {
        m_dpi = dpi;
        place = centredPlace();
        SetWindowPos(m_window, nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    MakeFonts();
    CreateControls();
    NameControls();
    AddHints();
}

FormWindow::~FormWindow() {
    // The hints belong to the window and go with it.
    if (m_window != nullptr) {
        SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
    for (HFONT font : {m_normalFont, m_boldFont, m_smallBoldFont})
        DeleteObject(font);
    for (const auto& [id, picture] : m_pictures) {
        if (picture.ShownOwned)
            DeleteObject(picture.Shown);
        if (picture.File != nullptr)
            DeleteObject(picture.File);
    }
}

void FormWindow::MakeFonts() {
    m_normalFont = MakeFont(Scaled(kFontPixels, m_dpi), false);
    m_boldFont = MakeFont(Scaled(kFontPixels, m_dpi), true);
    m_smallBoldFont = MakeFont(Scaled(kSmallFontPixels, m_dpi), true);
}

HFONT FormWindow::FontOf(const ControlDefinition& definition) const {
    return definition.Font == ControlFont::Bold        ? m_boldFont
           : definition.Font == ControlFont::SmallBold ? m_smallBoldFont
                                                       : m_normalFont;
}

RECT FormWindow::ScaledPlace(const ControlDefinition& definition) const {
    const ControlRect& place = definition.Place;
    const int left = Scaled(place.X, m_dpi);
    const int top = Scaled(place.Y, m_dpi);
    int height = Scaled(place.Height, m_dpi);
    if (definition.Kind == ControlKind::ComboBox)
        height += Scaled(kDropDownListHeight, m_dpi);
    return RECT{left, top, left + Scaled(place.Width, m_dpi), top + height};
}

// Labels grow to show their whole caption on one line, as the forms' labels size themselves to it; the
// caption is measured before the label is made, so the label is made at its size.
RECT FormWindow::PlaceWithText(const ControlDefinition& definition, HFONT font, HDC canvas) const {
    RECT place = ScaledPlace(definition);
    if (definition.Kind == ControlKind::Label)
        place.right =
            place.left + std::max<int>(place.right - place.left, TextWidth(canvas, definition.Text, font));
    return place;
}

void FormWindow::CreateControls() {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    m_controls.reserve(m_count);
    m_byId.assign(m_count, m_count);
    const MeasuringCanvas canvas;
    for (std::size_t index = 0; index < m_count; ++index) {
        const ControlDefinition& definition = m_definitions[index];
        if (definition.Id < 0 || static_cast<std::size_t>(definition.Id) >= m_count ||
            m_byId[static_cast<std::size_t>(definition.Id)] != m_count)
            throw std::logic_error(std::string("The control table numbers ") + definition.Name + " wrongly");
        m_byId[static_cast<std::size_t>(definition.Id)] = index;
        const ClassAndStyle kind = ClassAndStyleOf(definition);
        DWORD style = WS_CHILD | WS_CLIPSIBLINGS | kind.Style;
        if (definition.Visible)
            style |= WS_VISIBLE;
        if (definition.TabStop) {
            style |= WS_TABSTOP;
            // Radio buttons that follow each other in one frame form one group that the arrow keys walk.
            const bool continuesRadioGroup =
                definition.Kind == ControlKind::RadioButton && index > 0 &&
                m_definitions[index - 1].Kind == ControlKind::RadioButton &&
                m_definitions[index - 1].Container != nullptr && definition.Container != nullptr &&
                std::string(m_definitions[index - 1].Container) == definition.Container;
            if (!continuesRadioGroup)
                style |= WS_GROUP;
        }
        // A label stands just before the field it names; as a group of its own it keeps the arrow keys
        // from walking from a button onto it.
        if (definition.Kind == ControlKind::Label)
            style |= WS_GROUP;
        const HFONT font = FontOf(definition);
        const RECT place = PlaceWithText(definition, font, canvas.Get());
        // Wide-character controls hold any text, whatever the system's code page.
        const std::wstring caption = ToWide(definition.Text);
        const HWND control = CreateWindowExW(
            kind.ExStyle, ToWide(kind.ClassName).c_str(),
            definition.Kind == ControlKind::Picture ? nullptr : caption.c_str(), style, place.left, place.top,
            place.right - place.left, place.bottom - place.top, m_window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + static_cast<int>(index))),
            instance, nullptr);
        if (control == nullptr)
            throw std::runtime_error(std::string("Cannot create the control ") + definition.Name);
        m_controls.push_back(control);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (definition.Limit > 0)
            SendMessageA(control, definition.Kind == ControlKind::ComboBox ? CB_LIMITTEXT : EM_SETLIMITTEXT,
                         static_cast<WPARAM>(definition.Limit), 0);
        if (definition.Kind == ControlKind::GroupBox || definition.Kind == ControlKind::Panel)
            SetWindowSubclass(control, &FilledFrame, 0, 0);
        if (definition.Kind == ControlKind::RadioButton && definition.Checked)
            SendMessageA(control, BM_SETCHECK, BST_CHECKED, 0);
        if (definition.Kind == ControlKind::Button)
            ClickOnEnter(control);
        if (definition.Kind == ControlKind::Memo)
            SetWindowSubclass(control, &TabPassesMemo, 0, 0);
    }
}

void FormWindow::NameControls() {
    for (std::size_t index = 0; index < m_count; ++index) {
        const ControlDefinition& definition = m_definitions[index];
        const forms::AccessibleFacts& facts = definition.Accessible;
        if (facts.Name[0] == '\0' && facts.Description[0] == '\0')
            continue;
        const HWND control = m_controls[index];
        // A scroll bar shows no text of its own: what reads the window's text hears its name.
        if (definition.Kind == ControlKind::ScrollBar)
            SetWindowTextA(control, facts.Name);
        AccessibleText text{facts.Name, facts.Description, {}, false};
        if (facts.ValueField >= 0) {
            const HWND field = ControlHandle(facts.ValueField);
            text.Value = [field] { return Control(field).Text().Utf8; };
            text.SpinButton = true;
        }
        // An editable box's edit part has the focus while the pilot types: it is announced as the box.
        if (definition.Kind == ControlKind::ComboBox)
            if (const HWND editPart = GetWindow(control, GW_CHILD))
                AnnounceAs(editPart, text);
        AnnounceAs(control, std::move(text));
    }
}

void FormWindow::ValueShown(int fieldId) {
    for (std::size_t index = 0; index < m_count; ++index)
        if (m_definitions[index].Accessible.ValueField == fieldId)
            NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, m_controls[index], OBJID_CLIENT, CHILDID_SELF);
}

void ClickOnEnter(HWND button) {
    SetWindowSubclass(button, &EnterClicks, 0, 0);
}

bool HandleDialogKeys(MSG& message) {
    const HWND window = message.hwnd == nullptr ? nullptr : GetAncestor(message.hwnd, GA_ROOT);
    return window != nullptr && IsDialogMessageA(window, &message) != FALSE;
}

void FormWindow::MakeResizable() {
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(m_window, GWL_STYLE));
    SetWindowLongPtrA(m_window, GWL_STYLE, static_cast<LONG_PTR>(style | WS_THICKFRAME | WS_MAXIMIZEBOX));
    const SIZE outer = OuterSize(Scaled(m_clientWidth, m_dpi), Scaled(m_clientHeight, m_dpi),
                                 style | WS_THICKFRAME | WS_MAXIMIZEBOX, 0, m_dpi);
    SetWindowPos(m_window, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

SIZE FormWindow::OuterSizeFor(int clientWidth, int clientHeight) const {
    return OuterSize(Scaled(clientWidth, m_dpi), Scaled(clientHeight, m_dpi),
                     static_cast<DWORD>(GetWindowLongPtrA(m_window, GWL_STYLE)), 0, m_dpi);
}

void FormWindow::AddHints() {
    m_hints = CreateWindowExA(
        WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_window, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (m_hints == nullptr)
        return; // hints are a help, not a reason to refuse the window
    SendMessageA(m_hints, TTM_SETMAXTIPWIDTH, 0, Scaled(kHintWidth, m_dpi));
    for (std::size_t index = 0; index < m_count; ++index) {
        if (m_definitions[index].Hint[0] == '\0')
            continue;
        std::vector<HWND> areas{m_controls[index]};
        // The edit part of a drop-down box takes the mouse over most of the box.
        if (HWND editPart = GetWindow(m_controls[index], GW_CHILD))
            areas.push_back(editPart);
        for (HWND area : areas) {
            TOOLINFOA tool{};
            // The size that every version of the common controls accepts.
            tool.cbSize = TTTOOLINFOA_V2_SIZE;
            tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            tool.hwnd = m_window;
            tool.uId = reinterpret_cast<UINT_PTR>(area);
            tool.lpszText = const_cast<char*>(m_definitions[index].Hint);
            SendMessageA(m_hints, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
}

void FormWindow::AcceptDroppedFiles() {
    DragAcceptFiles(m_window, TRUE);
}

void FormWindow::SetHint(int id, const std::string& hint) {
    if (m_hints == nullptr)
        return;
    TOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = m_window;
    tool.uId = reinterpret_cast<UINT_PTR>(ControlHandle(id));
    // The tooltip reads the text from here whenever it shows; it is replaced whole.
    SendMessageA(m_hints, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    std::string& kept = m_changedHints[id];
    kept = hint;
    tool.lpszText = kept.data();
    SendMessageA(m_hints, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

HWND FormWindow::ControlHandle(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= m_count)
        throw std::logic_error("The window has no control " + std::to_string(id));
    return m_controls[m_byId[static_cast<std::size_t>(id)]];
}

const ControlDefinition& FormWindow::DefinitionOf(int id) const {
    ControlHandle(id);
    return m_definitions[m_byId[static_cast<std::size_t>(id)]];
}

void FormWindow::LayOut(int dpi) {
    const int previousDpi = m_dpi;
    const HFONT previousFonts[] = {m_normalFont, m_boldFont, m_smallBoldFont};
    m_dpi = dpi;
    MakeFonts();
    const MeasuringCanvas canvas;
    for (std::size_t index = 0; index < m_count; ++index) {
        const ControlDefinition& definition = m_definitions[index];
        const HWND control = m_controls[index];
        const HFONT font = FontOf(definition);
        const RECT place = PlaceWithText(definition, font, canvas.Get());
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // After the font: a drop-down box sizes its edit part by its font.
        SetWindowPos(control, nullptr, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (auto& [id, picture] : m_pictures)
        ShowPictureAtDpi(id, picture);
    if (m_hints != nullptr)
        SendMessageA(m_hints, TTM_SETMAXTIPWIDTH, 0, Scaled(kHintWidth, m_dpi));
    DpiChanged(previousDpi);
    for (HFONT font : previousFonts)
        DeleteObject(font);
    InvalidateRect(m_window, nullptr, TRUE);
}

bool FormWindow::ShowPictureFromFile(int id, const std::string& file) {
    const auto bitmap = static_cast<HBITMAP>(
        LoadImageW(nullptr, ToWide(file).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (bitmap == nullptr)
        return false;
    ShowPicture(id, bitmap);
    return true;
}

void FormWindow::ShowPictureOfRole(int id) {
    const ControlDefinition& definition = DefinitionOf(id);
    if (definition.Picture == nullptr)
        throw std::logic_error(std::string("The control ") + definition.Name + " has no picture role");
    ShowPicture(id, nullptr);
}

void FormWindow::ShowPicture(int id, HBITMAP file) {
    Picture& picture = m_pictures[id];
    const HBITMAP previousFile = picture.File;
    picture.File = file;
    ShowPictureAtDpi(id, picture);
    if (previousFile != nullptr)
        DeleteObject(previousFile);
}

// A pilot's picture keeps its own pixels at 96 dpi and is enlarged by the window's scale above it, so it
// covers the same part of the window. The control's own picture is the drawing made for the nearest
// scale (the role names the bitmap resource at 100 %, "role_150" and "role_200" name the larger ones),
// brought to the control's exact size when the DPI lies between two drawings.
void FormWindow::ShowPictureAtDpi(int id, Picture& picture) {
    HBITMAP shown = nullptr;
    if (picture.File != nullptr) {
        BITMAP file{};
        GetObjectA(picture.File, sizeof(file), &file);
        if (m_dpi != kFormDpi)
            shown = ResizedBitmap(picture.File, Scaled(file.bmWidth, m_dpi), Scaled(file.bmHeight, m_dpi));
        if (shown == nullptr)
            shown = picture.File;
    } else {
        const ControlDefinition& definition = DefinitionOf(id);
        const int scale = PictureScale(m_dpi);
        const std::string resource =
            std::string(definition.Picture) + (scale == 100 ? "" : "_" + std::to_string(scale));
        const auto drawn = static_cast<HBITMAP>(
            LoadImageA(GetModuleHandleA(nullptr), resource.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        const int width = Scaled(definition.Place.Width, m_dpi);
        const int height = Scaled(definition.Place.Height, m_dpi);
        BITMAP size{};
        if (drawn != nullptr && GetObjectA(drawn, sizeof(size), &size) != 0 &&
            (size.bmWidth != width || size.bmHeight != height)) {
            shown = ResizedBitmap(drawn, width, height);
            DeleteObject(drawn);
        } else {
            shown = drawn;
        }
    }
    PictureCtrl(ControlHandle(id)).SetBitmap(shown);
    if (picture.ShownOwned && picture.Shown != shown)
        DeleteObject(picture.Shown);
    picture.Shown = shown;
    picture.ShownOwned = shown != nullptr && shown != picture.File;
}

const ControlDefinition* FormWindow::DefinitionOf(HWND control) const {
    for (std::size_t index = 0; index < m_controls.size(); ++index) {
        if (m_controls[index] == control)
            return &m_definitions[index];
    }
    return nullptr;
}

std::string FormWindow::Caption() const {
    const int length = GetWindowTextLengthW(m_window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(m_window, text.data(), length + 1);
    return FromWide(text.data(), static_cast<std::size_t>(copied > 0 ? copied : 0));
}

void FormWindow::SetCaption(const std::string& caption) {
    SetWindowTextW(m_window, ToWide(caption).c_str());
}

FileText FormWindow::ShownFileText(int id) const {
    const Utf8Text shown = Control(ControlHandle(id)).Text();
    if (const auto entries = m_listEntries.find(id); entries != m_listEntries.end()) {
        for (const std::string& entry : entries->second)
            if (DecodeToUtf8(entry) == shown.Utf8)
                return {entry};
    }
    if (const auto kept = m_fileTexts.find(id); kept != m_fileTexts.end() && ShownText(kept->second) == shown)
        return kept->second;
    return AsWindowsFileText(shown);
}

void FormWindow::SetFileText(int id, const FileText& text) {
    m_fileTexts[id] = text;
    Control(ControlHandle(id)).SetText(ShownText(text));
}

void FormWindow::SetUtf8Text(int id, const Utf8Text& text) {
    m_fileTexts.erase(id);
    Control(ControlHandle(id)).SetText(text);
}

std::vector<std::string> FormWindow::ShownLines(int id) const {
    std::vector<std::string> lines = EditCtrl(ControlHandle(id)).DisplayedLines();
    if (const auto kept = m_fileTexts.find(id); kept != m_fileTexts.end()) {
        if (std::optional<std::vector<std::string>> original = OriginalPieces(kept->second, lines))
            return *original;
    }
    // The pieces are one text wrapped (the route's are joined again into one report line), so they are
    // written in one encoding: Windows-1252 when it has every character of them all.
    std::string whole;
    for (const std::string& line : lines)
        whole += line;
    if (AsWindowsFileText(Utf8Text{whole}).Bytes != whole) {
        for (std::string& line : lines)
            line = AsWindowsFileText(Utf8Text{line}).Bytes;
    }
    return lines;
}

void FormWindow::SetListEntries(int id, const std::vector<std::string>& entries) {
    m_listEntries[id] = entries;
    DropDownCtrl(ControlHandle(id)).SetItems(entries);
}

bool FormWindow::IsVisible() const {
    return IsWindowVisible(m_window) != FALSE;
}

void FormWindow::Show() {
    ShowWindow(m_window, SW_SHOW);
    SetForegroundWindow(m_window);
}

void FormWindow::Hide() {
    ShowWindow(m_window, SW_HIDE);
}

void FormWindow::FocusControl(int id) {
    m_focus = ControlHandle(id);
    if (GetActiveWindow() == m_window)
        SetFocus(m_focus);
}

void FormWindow::ShowControl(int id, bool shown) {
    const std::string name = DefinitionOf(id).Name;
    for (std::size_t index = 0; index < m_count; ++index) {
        const ControlDefinition& definition = m_definitions[index];
        if (name == definition.Name || (definition.Container != nullptr && name == definition.Container))
            ShowWindow(m_controls[index], shown ? SW_SHOW : SW_HIDE);
    }
}

LRESULT CALLBACK FormWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* form = reinterpret_cast<FormWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (form == nullptr || form->m_window != window)
        return DefWindowProcW(window, message, wParam, lParam);
    return form->HandleMessage(message, wParam, lParam);
}

LRESULT FormWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND: {
        const ControlDefinition* definition = DefinitionOf(reinterpret_cast<HWND>(lParam));
        if (definition == nullptr)
            break;
        const int code = HIWORD(wParam);
        if (code == BN_CLICKED && definition->Kind == ControlKind::Button)
            Click(definition->Id);
        else if (code == EN_CHANGE && definition->Kind == ControlKind::Edit) {
            TextChange(definition->Id);
            ValueShown(definition->Id);
        } else if ((code == EN_KILLFOCUS && definition->Kind == ControlKind::Edit) ||
                   (code == CBN_KILLFOCUS && definition->Kind == ControlKind::ComboBox))
            EditingFinished(definition->Id);
        else if (code == CBN_SELCHANGE && definition->Kind == ControlKind::ComboBox)
            // The box's edit part shows the picked entry only after this notification has returned.
            PostMessageA(m_window, kPickedMessage, static_cast<WPARAM>(definition->Id), 0);
        return 0;
    }
    case kPickedMessage:
        EditingFinished(static_cast<int>(wParam));
        return 0;
    case WM_VSCROLL:
        if (lParam != 0) {
            ScrollNotification(reinterpret_cast<HWND>(lParam), LOWORD(wParam));
            return 0;
        }
        break;
    case WM_ACTIVATE:
        // The focus belongs to the thread, not to a window: keep each window's own across switches.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus != nullptr && IsChild(m_window, focus) != FALSE)
                m_focus = focus;
        } else if (m_focus != nullptr && IsWindowVisible(m_focus) != FALSE &&
                   IsWindowEnabled(m_focus) != FALSE) {
            SetFocus(m_focus);
            return 0;
        }
        break;
    case WM_CLOSE:
        CloseRequest();
        return 0;
    case WM_GETDPISCALEDSIZE: {
        // The size the window takes at the new DPI: the forms' client area scaled, in that DPI's frame.
        // A window the pilot may resize keeps the size the pilot gave it, scaled.
        const int dpi = static_cast<int>(wParam);
        const auto style = static_cast<DWORD>(GetWindowLongPtrA(m_window, GWL_STYLE));
        int width = Scaled(m_clientWidth, dpi);
        int height = Scaled(m_clientHeight, dpi);
        if ((style & WS_THICKFRAME) != 0) {
            RECT client{};
            GetClientRect(m_window, &client);
            width = std::max(width, MulDiv(client.right, dpi, m_dpi));
            height = std::max(height, MulDiv(client.bottom, dpi, m_dpi));
        }
        *reinterpret_cast<SIZE*>(lParam) = OuterSize(width, height, style, 0, dpi);
        return TRUE;
    }
    case WM_DPICHANGED: {
        // Moved to a monitor of another DPI, or that monitor's scale changed: the controls and fonts are
        // laid out anew from the form, and the window takes the place the system suggests.
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        const int dpi = LOWORD(wParam);
        if (dpi > 0 && dpi != m_dpi) {
            if (m_controls.size() == m_count)
                LayOut(dpi);
            else
                m_dpi = dpi; // still being made: its controls will be made at this DPI
        }
        SetWindowPos(m_window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DROPFILES: {
        const auto drop = reinterpret_cast<HDROP>(wParam);
        // Wide, so that a file of any name arrives; the program goes on with it in UTF-8.
        std::vector<std::string> files(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0));
        for (UINT index = 0; index < files.size(); ++index) {
            std::wstring name(DragQueryFileW(drop, index, nullptr, 0), L'\0');
            const UINT copied = DragQueryFileW(drop, index, name.data(), static_cast<UINT>(name.size() + 1));
            files[index] = FromWide(name.data(), copied);
        }
        DragFinish(drop);
        FilesDropped(files);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

void FormWindow::ScrollNotification(HWND bar, int code) {
    const ControlDefinition* definition = DefinitionOf(bar);
    if (definition == nullptr)
        return;
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    GetScrollInfo(bar, SB_CTL, &info);
    int position = info.nPos;
    switch (code) {
    case SB_LINEUP:
    case SB_PAGEUP:
        position -= 1;
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        position += 1;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        return;
    }
    if (position < info.nMin)
        position = info.nMin;
    if (position > info.nMax)
        position = info.nMax;
    if (position == info.nPos)
        return;
    ArrowChange(definition->Id, position);
}

} // namespace pimalorvesta::win32
