// What the wizard window is made of: every control with its page, kind, place (pixels at
// 96 DPI, relative to its page; pages and bottom buttons relative to the main window's client
// area), in creation order, which is also the Tab order. The controls are created without text:
// the wizard sets every caption in the user's language (a list's caption is its column title).
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "platform/platform.h"

namespace velu::win32 {

enum class ControlKind {
  Page,           // borderless container
  Label,          // static text, no tab stop
  Field,          // single-line edit
  Button,         // push button
  DefaultButton,  // push button drawn as the default one
  CheckBox,       // automatic two-state check box
  Combo,          // drop-down list, no typing
  List,           // report list with a check box on each row
  TextArea,       // Rich Edit, multi-line, read-only but focusable
  StatusBar,
};

namespace layout {
inline constexpr unsigned kRight = 1;       // labels: right-aligned
inline constexpr unsigned kCentre = 2;      // labels: centred
inline constexpr unsigned kReadOnly = 4;    // fields
inline constexpr unsigned kBorderless = 8;  // fields
}  // namespace layout

struct ControlSpec {
  platform::Control control;
  platform::Control parent;  // None: the main window
  ControlKind kind;
  int x, y, width, height;
  unsigned flags;
};

// The main window's client area at 96 DPI, above the status bar.
inline constexpr int kClientWidth = 600;
inline constexpr int kClientHeight = 480;

inline constexpr std::size_t kControlCount = 51;
extern const std::array<ControlSpec, kControlCount> kControlSpecs;

// The entry of `control`, if it is one of the window's.
const ControlSpec* FindSpec(platform::Control control);

}  // namespace velu::win32
