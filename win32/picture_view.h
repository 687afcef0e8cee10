#pragma once
// Image1: a child window that shows one picture centred, at its own size
// when it fits and otherwise scaled down (never up) with its proportions kept
// (window::FitPicture, in the view's size at 96 dpi). On a denser screen the
// place is scaled by the window's DPI, so a picture that fits is enlarged
// pixel by pixel and a larger one keeps more of its detail; a picture scaled
// down is smoothed (HALFTONE). Outside the picture the button face shows.

#include <windows.h>

#include "base_window.h"
#include "resource_pictures.h"
#include "skin/bitmap.h"
#include "window/picture_fit.h"

namespace win32 {

class PictureView final : public BaseWindow {
public:
    // Creates the view as a child of parent at its 96-dpi size; place() puts
    // it. A failure while painting is shown by failures.
    PictureView(HINSTANCE instance, HWND parent, int id, int width, int height, window::UserInteraction& failures);

    // Shows picture (a copy of it); the empty picture clears the view.
    void setPicture(const skin::Bitmap& picture);
    // Shows pixels as they are (the About logo): their own size counts as
    // drawnAt times the size at 96 dpi, so a picture drawn for twice the
    // density fills the same place.
    void setPixels(Pixels pixels, int drawnAt = 1);
    // The picture shown; the empty picture when pixels or nothing are shown.
    const skin::Bitmap& picture() const { return picture_; }

    // Where the picture is drawn, in the view's client pixels at dpi; all 0
    // when nothing is shown.
    window::PictureRect shownRect(UINT dpi) const;

private:
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void paint();
    void paint(HDC dc, const RECT& client, UINT dpi) const;

    int width_;  // at 96 dpi
    int height_;
    skin::Bitmap picture_;
    Pixels pixels_;
    int drawnAt_ = 1;
};

}  // namespace win32
