// Window's screen layout, focus moves, input routing and drawing.
//
// The routing runs on the World's focus window: the frame step hands it the
// pointer, one code for input pressed and one for input released, and it
// passes them to its focused or hovered widget. A widget's handlers run
// scripts, which may delete widgets: every widget is read through its weak
// reference again after a call that may run one.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/registry/ClassIds.h"
#include "core/script/ScriptInterpreter.h"
#include "core/world/World.h"
#include "objects/ui/UiHooks.h"
#include "objects/ui/widgets/WidgetSupport.h"
#include "objects/ui/widgets/Window.h"
#include "services/EngineServices.h"

namespace tge {
namespace {

// The score a candidate must not exceed to be picked. With dot 1, scores come out near a millionth
// of the height gap, so every candidate in the asked direction qualifies.
constexpr float kStartScore = 500000.0f;
// The highlight's rim on each side, in screen units. It is widened only by a window scale above 1:
// at scale 2 it is 4 units, at 0.5 it stays 2.
constexpr float kHighlightBorder = 2.0f;
constexpr float kHoverHighlightAlpha = 0.5f;
constexpr float kDisabledAlpha = 0.5f;
// Gap between a widget's label and the widget's left edge, multiplied by the layout's x scale in
// DrawText.
constexpr float kLabelGap = 10.0f;
// Handed to OnPointerEnter and OnPointerLeave when the focus moves by key or by SetFocus, where no
// pointer position exists.
constexpr Vector3 kNoPointer{0, 0, 0};

// The navigation events by code, Ok to Right; then the pad buttons' events
// by code, Start to Square.
constexpr int kNavigationEvents[] = {Window::kOnWindowInputOk,   Window::kOnWindowInputCancel,
                                     Window::kOnWindowInputUp,   Window::kOnWindowInputDown,
                                     Window::kOnWindowInputLeft, Window::kOnWindowInputRight};
// InputEvent indexes kNavigationEvents by code - kWidgetOk and shifts pad codes onto the events by
// offset. Both runs of codes must therefore stay contiguous and as long as their events; these
// checks stop the build if they drift apart.
static_assert(std::size(kNavigationEvents) == kWidgetRight - kWidgetOk + 1);
static_assert(Window::kOnWindowInputButtonSquare - Window::kOnWindowInputButtonStart ==
              kWidgetLastPadButton - kWidgetFirstPadButton);

// Maps an input code to the event raised on the focus window at its release. A click raises
// OnWindowInputOk like the Ok key. Any other code, such as Next, gives 0, which OnInput skips.
// Example: kWidgetFirstPadButton + 2 gives kOnWindowInputButtonStart + 2.
int InputEvent(int code) {
  if (code == kWidgetClick) code = kWidgetOk;
  if (code >= kWidgetOk && code <= kWidgetRight) return kNavigationEvents[code - kWidgetOk];
  if (code >= kWidgetFirstPadButton && code <= kWidgetLastPadButton) {
    return Window::kOnWindowInputButtonStart + code - kWidgetFirstPadButton;
  }
  return 0;
}

}  // namespace

// The position is set straight into the transform: a body stays where it is.
void Window::PlaceOnScreen() {
  // Works the position out from the screen size in pixels: the margin from the left, the centre
  // plus the margin, or the right edge minus the margin. Example: a 1024-wide screen, width_ 200,
  // scale 1 and marginX_ 10 give 422 when centred and 814 when right-aligned. Without services the
  // screen counts as 0 by 0.
  TransformRecord* transform = GetTransform();
  const EngineServices* services = GetEngineServices();
  if (transform == nullptr) return;
  const float screenWidth = services ? static_cast<float>(static_cast<unsigned>(services->GetScreenWidth())) : 0;
  const float screenHeight = services ? static_cast<float>(static_cast<unsigned>(services->GetScreenHeight())) : 0;
  const Vector3 scale = transform->scale;
  const float w = scale.x * width_;
  const float h = scale.y * height_;
  float x = scale.x * marginX_;
  float y = scale.y * marginY_;
  if (windowFlags_ & kWindowAlignCenterX) {
    x = screenWidth * 0.5f - w * 0.5f + scale.x * marginX_;
  } else if (windowFlags_ & kWindowAlignRight) {
    x = screenWidth - w - scale.x * marginX_;
  }
  if (windowFlags_ & kWindowAlignCenterY) {
    y = screenHeight * 0.5f - h * 0.5f + scale.y * marginY_;
  } else if (windowFlags_ & kWindowAlignBottom) {
    y = screenHeight - h - scale.y * marginY_;
  }
  transform->position = {x, y, transform->position.z};
  // Marked stale directly, not through InvalidateWorldTransform, which would run UpdateLayout and
  // so this method again. UpdateLayout calls GetPositionWS right afterwards and needs the new
  // position.
  InvalidateLocalMatrix();
  SetFlag(kFlagWorldMatrixValid, false);
}

// Rebuilds screenRect_ and textAnchor_ from the world position and scale on every
// InvalidateWorldTransform. With WindowAlignToScreen the position is already the top left corner,
// so only a freely placed window shifts its rectangle by the alignment.
void Window::UpdateLayout() {
  const bool toScreen = HasWindowFlag(kWindowAlignToScreen);
  if (toScreen) PlaceOnScreen();
  const Vector3 origin = GetPositionWS();
  const Vector3 scale = GetScaleWS();
  layoutScale_ = {scale.x, scale.y, 0};
  layoutOrigin_ = {origin.x, origin.y, 0};
  const float w = scale.x * width_;
  const float h = scale.y * height_;
  float left = origin.x;
  float top = origin.y;
  if (!toScreen) {
    if (windowFlags_ & kWindowAlignCenterX) {
      left -= w * 0.5f;
    } else if (windowFlags_ & kWindowAlignRight) {
      left -= w;
    }
    if (windowFlags_ & kWindowAlignCenterY) {
      top -= h * 0.5f;
    } else if (windowFlags_ & kWindowAlignBottom) {
      top -= h;
    }
  }
  screenRect_ = {left, top, left + w, top + h};
  // The text starts in from the margins. Centring ignores the margin on that axis, while right or
  // bottom alignment measures it from the far edge. The text's z is the window's plus one.
  textAnchor_ = {left + textMarginX_, top + textMarginY_, origin.z + 1.0f};
  if (windowFlags_ & kWindowAlignCenterX) {
    textAnchor_.x = left + w * 0.5f;
  } else if (windowFlags_ & kWindowAlignRight) {
    textAnchor_.x = screenRect_.right - textMarginX_;
  }
  if (windowFlags_ & kWindowAlignCenterY) {
    textAnchor_.y = top + h * 0.5f;
  } else if (windowFlags_ & kWindowAlignBottom) {
    textAnchor_.y = screenRect_.bottom - textMarginY_;
  }
  if (!toScreen) return;
  // After an on-screen placement each child's world transform is refreshed, except children
  // flagged kFlagWSOrientation. ChargeScriptWork is charged one per child first.
  ChargeScriptWork(GetChildCount());
  for (int i = 0; i < GetChildCount(); ++i) {
    if (!GetChild(i)->HasFlag(kFlagWSOrientation)) GetChild(i)->InvalidateWorldTransform();
  }
}

// The base step runs first so that UpdateLayout reads the fresh world position and scale.
void Window::InvalidateWorldTransform() {
  Object::InvalidateWorldTransform();
  UpdateLayout();
}

// Strict on every side: a point on an edge is outside. Two widgets sharing an edge both miss a
// pointer lying exactly on it.
bool Window::ContainsPoint(const Vector3& pointer) const {
  return screenRect_.left < pointer.x && pointer.x < screenRect_.right && screenRect_.top < pointer.y &&
         pointer.y < screenRect_.bottom;
}

// Packs both alignments into one flags word for QueueText: the x bits as they are, the y bits
// moved down 8 places.
std::uint32_t Window::GetDrawAlignment() const {
  return (windowFlags_ & kWindowAlignXMask) | ((windowFlags_ & kWindowAlignYMask) >> 8);
}

// With WindowAlignToScreen the transform holds the rectangle's top left (see PlaceOnScreen). The
// alignment's offset is added back to the translation's x and y, giving the point the alignment
// names, as for a freely placed window.
Matrix4 Window::GetAlignedWorldMatrix() {
  Matrix4 matrix = GetWorldMatrix();
  if (!HasWindowFlag(kWindowAlignToScreen)) return matrix;
  const float w = screenRect_.right - screenRect_.left;
  const float h = screenRect_.bottom - screenRect_.top;
  if (windowFlags_ & kWindowAlignCenterX) {
    matrix.m[12] += w * 0.5f;
  } else if (windowFlags_ & kWindowAlignRight) {
    matrix.m[12] += w;
  }
  if (windowFlags_ & kWindowAlignCenterY) {
    matrix.m[13] += h * 0.5f;
  } else if (windowFlags_ & kWindowAlignBottom) {
    matrix.m[13] += h;
  }
  return matrix;
}

// Presses are dropped only when the World's focus arrives from another window, so a key pressed
// there does not release here. A widget already focused is entered again; with none, MoveFocus(+1)
// picks the default or first widget.
void Window::SetFocus() {
  if (World::GetGlobalFocus() != this) ForgetPresses();
  if (World* world = GetWorld()) world->SetFocusWindow(this);
  run_.hasFocus = 1;
  if (Window* focused = run_.focusedWidget.Get()) {
    focused->OnPointerEnter(kNoPointer);
  } else {
    MoveFocus(+1);
  }
}

// Old presses are cleared so a key held before the widget took the focus does nothing on release.
// focusedWidget is set before the event, so its script already sees the new focus. Callers tell
// the old widget first, through TakeWidgetFocus.
void Window::GiveWidgetFocus(Window& widget) {
  widget.run_.presses.reset();
  run_.focusedWidget.Set(&widget);
  widget.run_.hasFocus = 1;
  widget.FireEvent(kOnWindowFocus, nullptr);
}

// Leaves focusedWidget as it is; each caller resets or replaces it afterwards.
void Window::TakeWidgetFocus(Window& widget) {
  widget.run_.hasFocus = 0;
  widget.FireEvent(kOnWindowKillFocus, nullptr);
}

void Window::SetFocusChild(Window* widget) {
  // A widget not in this window's list becomes null, so asking for a foreign one only clears the
  // focus. Asking for the focused one again fires nothing.
  if (std::find(run_.widgets.begin(), run_.widgets.end(), widget) == run_.widgets.end()) widget = nullptr;
  if (run_.focusedWidget == widget) return;
  if (Window* old = run_.focusedWidget.Get()) TakeWidgetFocus(*old);
  run_.focusedWidget.Set(widget);
  if (widget != nullptr) GiveWidgetFocus(*widget);
}

// Only heights count: the nearest widget above (-1) or below (+1) wins, the
// later of equals.
void Window::MoveFocus(int direction) {
  if (run_.widgets.empty()) return;
  Window* current = run_.focusedWidget.Get();
  // With no focused widget the direction is ignored. The first widget marked WindowDefaultFocus
  // wins, else the first that still exists. The focus is read back afterwards because the
  // OnWindowFocus script may have moved it.
  if (current == nullptr) {
    auto first = std::find_if(run_.widgets.begin(), run_.widgets.end(),
                              [](const ObjectRef<Window>& w) { return w && w->HasWindowFlag(kWindowDefaultFocus); });
    if (first == run_.widgets.end()) {
      first =
          std::find_if(run_.widgets.begin(), run_.widgets.end(), [](const ObjectRef<Window>& w) { return bool(w); });
    }
    if (first == run_.widgets.end()) return;
    GiveWidgetFocus(*first->Get());
    if (Window* focused = run_.focusedWidget.Get()) focused->OnPointerEnter(kNoPointer);
    return;
  }
  const float currentY = current->GetPositionWS().y;
  float best = kStartScore;
  Window* choice = current;
  for (const ObjectRef<Window>& ref : run_.widgets) {
    Window* candidate = ref.Get();
    if (candidate == nullptr || candidate == current || !candidate->IsLive()) continue;
    const float dy = candidate->GetPositionWS().y - currentY;
    const float length = std::fabs(dy);
    // On one axis the unit is just the sign of dy, so dot is 1 toward the asked direction and -1
    // against it. A widget at exactly the same height gives 0, so Up and Down never reach it.
    const float unit = length < 1e-12f ? dy : dy / length;
    const float dot = unit * static_cast<float>(direction);
    if (dot <= 0) continue;
    // With dot 1 this is about dy times a millionth. A widget 40 units away scores 0.00004 and
    // beats one 100 away at 0.0001.
    const float score = (1.1f - (dot + 1.0f) * 0.5f) * 0.01f * (length * 0.001f);
    if (score <= best) {
      best = score;
      choice = candidate;
    }
  }
  if (choice == current) return;
  // Held by weak reference because the Leave and KillFocus scripts may delete the chosen widget;
  // the checks below catch that.
  const ObjectRef<Window> next(choice);
  current->OnPointerLeave(kNoPointer);
  if (Window* old = run_.focusedWidget.Get()) TakeWidgetFocus(*old);
  run_.focusedWidget.Reset();
  if (!next) return;
  next->OnPointerEnter(kNoPointer);
  if (next) GiveWidgetFocus(*next.Get());
}

Vector3 Window::LocalPointer(const Vector3& pointer) const {
  if (!HasWindowFlag(kWindowLocalCursorSpace)) return pointer;
  return {localCursorX_, localCursorY_, pointer.z};
}

Window* Window::WidgetAt(const Vector3& pointer) const {
  for (const ObjectRef<Window>& ref : run_.widgets) {
    Window* widget = ref.Get();
    if (widget != nullptr && widget->IsLive() && widget->ContainsPoint(pointer)) return widget;
  }
  return nullptr;
}

void Window::PointerMoved(const Vector3& screenPoint, const Vector3& movement) {
  OnPointerMove(screenPoint, movement);
}

// Codes out of range are ignored, and so are clicks while no cursor is shown. A key also marks the
// focused widget's own code, so OnInput can check the widget saw the press. A click's mark is set
// on whichever widget ClickWidget hits.
void Window::InputPressed(int code) {
  if (code < 0 || code >= kWidgetCodeCount) return;
  if (code == kWidgetClick && !CursorActive()) return;  // no pointer: a click is nothing to a menu
  run_.presses.set(static_cast<std::size_t>(code));
  if (code == kWidgetClick) return;  // the widget it lands on sees it (ClickWidget)
  if (Window* focused = run_.focusedWidget.Get()) focused->run_.presses.set(static_cast<std::size_t>(WidgetInputCode(code)));
}

void Window::InputDown(const Vector3& screenPoint, int code) { OnNavigate(screenPoint, code); }

// A release acts only on a press this window recorded, and only once, because TakePress clears it.
void Window::InputUp(const Vector3& screenPoint, int code) {
  if (TakePress(code)) OnInput(screenPoint, code);
}

void Window::ForgetPresses() {
  run_.presses.reset();
  if (Window* focused = run_.focusedWidget.Get()) focused->run_.presses.reset();
}

bool Window::TakePress(int code) {
  if (code < 0 || code >= kWidgetCodeCount || !run_.presses.test(static_cast<std::size_t>(code))) return false;
  run_.presses.reset(static_cast<std::size_t>(code));
  return true;
}

// Ok is marked held before OnNavigate, so the later release through OnInput finds the press on the
// widget.
void Window::PressWidget(Window& widget, const Vector3& pointer) {
  widget.run_.presses.set(kWidgetOk);
  widget.OnNavigate(pointer, kWidgetOk);
}

// A pointer that crosses straight into another widget leaves the old one
// first, so every Over has its Out.
void Window::OnPointerMove(const Vector3& pointer, const Vector3& delta) {
  if (HasWindowFlag(kWindowLocalCursorSpace)) {
    // The window's own pointer is held inside its rectangle. std::max keeps clamp's upper bound
    // from falling below the lower one. Example: left 100, right 300, x 290 moved by 30 stops at
    // 300.
    localCursorX_ = std::clamp(localCursorX_ + delta.x, screenRect_.left, std::max(screenRect_.left, screenRect_.right));
    localCursorY_ = std::clamp(localCursorY_ + delta.y, screenRect_.top, std::max(screenRect_.top, screenRect_.bottom));
  }
  const Vector3 local = LocalPointer(pointer);
  if (Window* focused = run_.focusedWidget.Get()) focused->OnPointerMove(local, delta);
  Window* hit = WidgetAt(pointer);
  Window* hovered = run_.hoveredWidget.Get();
  if (hit == hovered) return;
  // Kept weakly because the old widget's Leave script may delete the new one. hoveredWidget is
  // cleared first, so that script never sees the widget being left as hovered.
  const ObjectRef<Window> next(hit);
  run_.hoveredWidget.Reset();
  if (hovered != nullptr) hovered->OnPointerLeave(local);
  if (!next) return;
  run_.hoveredWidget = next;
  next->OnPointerEnter(local);
}

void Window::OnPointerEnter(const Vector3&) {}

void Window::OnPointerLeave(const Vector3&) {}

int Window::CanNavigate() { return 1; }

// A focused widget that keeps the focus (CanNavigate 0) gets Up and Down
// itself instead; Next always moves the focus on, so Tab never stays
// caught in the on-screen keyboard.
void Window::OnNavigate(const Vector3& pointer, int code) {
  const Vector3 local = LocalPointer(pointer);
  Window* focused = run_.focusedWidget.Get();
  const bool keptMove = code == kWidgetUp || code == kWidgetDown;
  // Order matters. A widget that keeps the focus takes Up and Down first, a click then goes by
  // hit, and only then do Up, Down and Next move the focus.
  if (focused != nullptr && focused->CanNavigate() == 0 && keptMove) {
    focused->OnNavigate(local, code);
    return;
  }
  if (code == kWidgetClick) {
    ClickWidget(pointer);
    return;
  }
  if (code == kWidgetUp) MoveFocus(-1);
  if (code == kWidgetDown || code == kWidgetNext) MoveFocus(+1);
  // Read again because moving the focus ran scripts. Ok then presses the new focus, and Left and
  // Right go only to the widget.
  focused = run_.focusedWidget.Get();
  if (focused == nullptr) return;
  if (code == kWidgetOk) PressWidget(*focused, local);
  if (code == kWidgetLeft || code == kWidgetRight) focused->OnNavigate(local, code);
}

void Window::ClickWidget(const Vector3& pointer) {
  Window* hit = CursorActive() ? WidgetAt(pointer) : nullptr;
  if (hit == nullptr) return;
  // A click on another widget moves the focus there first (KillFocus, then Focus) and then presses
  // it. The weak reference catches the widget if those scripts delete it.
  const ObjectRef<Window> target(hit);
  if (hit != run_.focusedWidget.Get()) {
    if (Window* old = run_.focusedWidget.Get()) TakeWidgetFocus(*old);
    run_.focusedWidget.Reset();
    if (target) GiveWidgetFocus(*target.Get());
  }
  if (target) PressWidget(*target.Get(), LocalPointer(pointer));
}

void Window::OnInput(const Vector3& pointer, int code) {
  const Vector3 local = LocalPointer(pointer);
  // The window's event fires first; if its script deleted this window, nothing more is touched.
  // The focused widget acts only if it recorded the press too, and it gets its own code from
  // WidgetInputCode.
  if (const int event = InputEvent(code); event != 0 && !FireEventStillHere(event, nullptr)) return;
  Window* focused = run_.focusedWidget.Get();
  if (focused == nullptr || !focused->TakePress(WidgetInputCode(code))) return;
  // A click's release acts where it was pressed only while the pointer is
  // still there (a dragged knob wherever it is); a key's acts on the focus.
  if (code != kWidgetClick || focused->GetClassId() == kClassSlider || focused->ContainsPoint(pointer)) {
    focused->OnInput(local, WidgetInputCode(code));
  }
}

void Window::Draw() {
  // An inactive window draws neither itself nor its children. StartIfShownLate starts a window
  // written inactive once it is shown; if that leaves it retired, nothing is drawn.
  if (!GetActive()) return;
  StartIfShownLate();
  if (IsRetired()) return;
  if (HasFlag(kFlagActionStarted)) {
    // Own parts wait until the action has started. Highlights come only from an object of class
    // Window itself that has the focus, and are queued before the backdrop.
    if (GetClassId() == kClassWindow && HasFocus()) DrawHighlights();
    DrawBackground();
    DrawText();
  }
  Object::Draw();
}

void Window::DrawHighlights() {
  if (Window* focused = run_.focusedWidget.Get()) DrawHighlight(*focused, kWindowFocusHilite, 1.0f);
  if (Window* hovered = run_.hoveredWidget.Get()) DrawHighlight(*hovered, kWindowOverHilite, kHoverHighlightAlpha);
}

void Window::DrawHighlight(Window& widget, std::uint32_t flag, float alpha) {
  EngineServices* services = GetEngineServices();
  UiHooks* hooks = GetUiHooks();
  if (services == nullptr || hooks == nullptr) return;
  if (!widget.HasWindowFlag(flag) || !widget.GetActive() || !widget.IsLive()) return;
  Resource* sprite = hooks->GetHiliteSprite(widget.GetClassId());
  if (sprite == nullptr) return;
  // The rim is scaled with the window, so a menu scaled to a large screen
  // marks its focus as plainly as at 800 x 600.
  const Vector3 scale = GetScale();
  // Uses the window's scale, not the widget's. At scale 2 a widget 100 wide gets a highlight 108
  // wide, starting 4 units to its left, at the widget's depth.
  const float rimX = kHighlightBorder * std::max(1.0f, scale.x);
  const float rimY = kHighlightBorder * std::max(1.0f, scale.y);
  const ScreenRect& rect = widget.screenRect_;
  const Vector3 corner{rect.left - rimX, rect.top - rimY, widget.GetWorldMatrix().m[14]};
  services->GetRenderQueue().QueueSprite(sprite, corner,
                                         {.width = rect.right - rect.left + 2 * rimX,
                                          .height = rect.bottom - rect.top + 2 * rimY,
                                          .colour = Color{1, 1, 1, alpha}});
}

void Window::DrawBackground() {
  EngineServices* services = GetEngineServices();
  const UiHooks* hooks = GetUiHooks();
  if (services == nullptr) return;
  const bool system = HasWindowFlag(kWindowUseSystemSprite);
  Resource* sprite = system ? (hooks ? hooks->GetBgSprite(GetClassId()) : nullptr) : SpriteToDraw();
  if (sprite == nullptr) return;
  Color colour = HasWindowFlag(kWindowUseSystemBackColor) && hooks ? hooks->GetWindowBgColor() : backColor_;
  colour.a *= GetActionValue();
  // The alpha is multiplied by GetActionValue(), and a disabled widget halves it. The backdrop of
  // a plain Window never dims.
  if (GetClassId() != kClassWindow && !IsEnabled()) colour.a *= kDisabledAlpha;
  const Vector3 corner{screenRect_.left, screenRect_.top, GetWorldMatrix().m[14]};
  services->GetRenderQueue().QueueSprite(sprite, corner,
                                         {.width = screenRect_.right - screenRect_.left,
                                          .height = screenRect_.bottom - screenRect_.top,
                                          .colour = colour});
}

// Widgets other than buttons show their text as a label left of them.
void Window::DrawText() {
  EngineServices* services = GetEngineServices();
  const UiHooks* hooks = GetUiHooks();
  if (services == nullptr) return;
  Resource* font = HasWindowFlag(kWindowUseSystemFont) ? (hooks ? hooks->GetWindowFont() : nullptr) : FontToDraw();
  if (font == nullptr) return;
  Color colour = HasWindowFlag(kWindowUseSystemForeColor) && hooks ? hooks->GetWindowBgColor() : foreColor_;
  colour.a *= GetActionValue();
  // Unlike the backdrop, the text of a disabled plain Window dims too.
  if (!IsEnabled()) colour.a *= kDisabledAlpha;
  Vector3 position = textAnchor_;
  std::uint32_t flags = GetDrawAlignment();
  if (GetClassId() != kClassWindow && GetClassId() != kClassButton) {
    // The label is right-aligned to end kLabelGap scaled units left of the widget. With left edge
    // 200 and scale 1, the text ends at 190.
    position.x = screenRect_.left - layoutScale_.x * kLabelGap;
    flags = (flags & ~0x06u) | kWindowAlignRight;
  }
  services->GetRenderQueue().QueueText(font, text_.c_str(), position, colour,
                                       {.lineSpacing = lineSpace_,
                                        .charSpacing = letterSpace_,
                                        .scaleX = layoutScale_.x,
                                        .scaleY = layoutScale_.y,
                                        .flags = flags});
}

}  // namespace tge
