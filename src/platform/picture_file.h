// Picture files drawn into bitmaps: the image note shows .bmp, .jpg, .gif, .wmf, .emf, .ico and
// .cur files.
#pragma once

#include <windows.h>

#include <string_view>

#include "platform/handles.h"

namespace vp::win {

// The picture in the file, drawn on `background` into a bitmap no larger than `fit` (scaled
// down with its proportions kept, never up). Null when the file is not a picture of a known
// kind or cannot be read. Pictures that carry a physical size (metafiles, JPEGs with a
// resolution) take their natural size in pixels at `dpi`, the DPI of the window showing them.
UniqueBitmap LoadPictureBitmap(std::wstring_view path, SIZE fit, int dpi, COLORREF background);

}  // namespace vp::win
