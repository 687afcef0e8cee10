// What the value labels show on the screen, pixel for pixel: a label that
// fits its text is captured as painted and compared with the same label
// drawn afresh (WM_PRINT). Reading the text back cannot see a label painted
// at its old width, whose text lost its tail.

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "win32_fixture.h"

namespace win32test {
namespace {

// The pixels of label's client area as the screen shows them (painted), or
// as the label draws itself now into a bitmap (fresh).
std::vector<uint32_t> pixelsOf(HWND label, bool fresh) {
    RECT client{};
    GetClientRect(label, &client);
    const int width = client.right;
    const int height = client.bottom;
    if (width <= 0 || height <= 0) return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    if (fresh) {
        PrintWindow(label, memory, PW_CLIENTONLY);
    } else {
        HDC screen = GetDC(label);
        BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
        ReleaseDC(label, screen);
    }
    GdiFlush();
    const auto* first = static_cast<const uint32_t*>(bits);
    std::vector<uint32_t> pixels(first, first + static_cast<size_t>(width) * height);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return pixels;
}

// How many pixels of two captures of one label differ.
size_t differing(const std::vector<uint32_t>& painted, const std::vector<uint32_t>& fresh) {
    if (painted.size() != fresh.size()) return std::max(painted.size(), fresh.size());
    size_t count = 0;
    for (size_t i = 0; i < painted.size(); ++i) count += painted[i] != fresh[i] ? 1 : 0;
    return count;
}

class LabelPaint : public MainWindowTest {
protected:
    // Each picture value label shows on the screen what it would draw afresh.
    void expectPaintedWhole(const std::string& step) {
        for (const char* name : {"Label4", "Label5", "Label6"}) {
            const HWND label = control(name);
            const std::vector<uint32_t> painted = pixelsOf(label, false);
            ASSERT_FALSE(painted.empty()) << name << " after " << step;
            EXPECT_EQ(differing(painted, pixelsOf(label, true)), 0u)
                << "pixels of " << name << " \"" << TextOf(label) << "\" differ from the label drawn afresh after "
                << step;
        }
    }
};

TEST_F(LabelPaint, aLongerValueIsPaintedWholeAfterAShorterOne) {
    openSample();
    expectPaintedWhole("opening");
    // Img-2's values are shorter than Img-1's.
    select(1);
    expectPaintedWhole("selecting Img-2");
    select(0);
    expectPaintedWhole("going back to Img-1");
}

TEST_F(LabelPaint, valuesAreRepaintedWholeAfterUploadUndoAndRedo) {
    openSample();
    // A larger picture over Img-2: longer values than its own.
    upload(1, 640, 400);
    expectPaintedWhole("an upload over Img-2");
    menu("Undo1");
    expectPaintedWhole("Undo");
    menu("Redo1");
    expectPaintedWhole("Redo");
}

}  // namespace
}  // namespace win32test
