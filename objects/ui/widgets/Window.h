// Window (class 26): the base of every widget and the top-level window that
// holds the World's input focus. It keeps a screen rectangle laid out from
// size, alignment and margins, a background sprite, one line of text, and
// for a top-level window the widgets registered with it and which of them
// has the focus.
//
// A top-level window (Window or TextDialogWindow) joins its World's window
// list at start; other widgets register with the nearest top-level ancestor.
// The focused, hovered and owner windows and the widget list are weak
// references, so a widget that goes leaves nothing dangling.
//
// Window.cpp holds the commands, life cycle and file record;
// WindowLayout.cpp the layout, focus, input routing and drawing.
#pragma once
#include <bitset>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/NotCopied.h"
#include "core/registry/CommandTable.h"
#include "core/object/Object.h"
#include "core/object/ObjectRef.h"
#include "core/math/Color.h"
#include "services/resources/ResourceRef.h"

namespace tge {

class Resource;

// windowFlags bits.
inline constexpr std::uint32_t kWindowAlignXMask = 0xFF;
inline constexpr std::uint32_t kWindowAlignCenterX = 0x04;
inline constexpr std::uint32_t kWindowAlignRight = 0x08;
inline constexpr std::uint32_t kWindowAlignYMask = 0xFF00;
inline constexpr std::uint32_t kWindowAlignCenterY = 0x2000;
inline constexpr std::uint32_t kWindowAlignBottom = 0x4000;
inline constexpr std::uint32_t kWindowUseSystemSprite = 0x20000;
inline constexpr std::uint32_t kWindowUseSystemBackColor = 0x40000;
inline constexpr std::uint32_t kWindowUseSystemForeColor = 0x80000;
inline constexpr std::uint32_t kWindowUseSystemFont = 0x100000;
inline constexpr std::uint32_t kWindowAdjustSize = 0x200000;
inline constexpr std::uint32_t kWindowEnable = 0x400000;
inline constexpr std::uint32_t kWindowDefaultFocus = 0x800000;
inline constexpr std::uint32_t kWindowTextTranslation = 0x1000000;
inline constexpr std::uint32_t kWindowAlignToScreen = 0x4000000;
inline constexpr std::uint32_t kWindowLocalCursorSpace = 0x8000000;
inline constexpr std::uint32_t kWindowTextWordWrap = 0x10000000;
inline constexpr std::uint32_t kWindowFocusHilite = 0x20000000;
inline constexpr std::uint32_t kWindowOverHilite = 0x40000000;
inline constexpr std::uint32_t kDefaultWindowFlags = kWindowEnable | kWindowTextTranslation;

// Widget input codes: pad buttons 8 to 17, then these.
inline constexpr int kWidgetFirstPadButton = 8;
inline constexpr int kWidgetLastPadButton = 17;
inline constexpr int kWidgetOk = 46;
inline constexpr int kWidgetCancel = 47;
inline constexpr int kWidgetUp = 48;
inline constexpr int kWidgetDown = 49;
inline constexpr int kWidgetLeft = 50;
inline constexpr int kWidgetRight = 51;
inline constexpr int kWidgetNext = 52;
// The pointer's button: it presses the widget under the pointer and no
// other (nothing without the cursor, which is the pointer), where Ok, from
// Return or the pad, presses the focused one wherever the pointer is.
inline constexpr int kWidgetClick = 53;
inline constexpr int kWidgetPadCircle = 15;
inline constexpr int kWidgetPadCross = 16;
// Every widget input code is below this.
inline constexpr int kWidgetCodeCount = 64;

// What a released input means to a widget: the pad's Cross is Ok and its
// Circle Cancel, so a pad presses buttons, ticks boxes and plays
// conversations; the window still raises its pad-button event first. A
// click is Ok to the widget it pressed.
constexpr int WidgetInputCode(int code) {
  if (code == kWidgetPadCross || code == kWidgetClick) return kWidgetOk;
  return code == kWidgetPadCircle ? kWidgetCancel : code;
}

struct ScreenRect {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
};

class Window : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetWindowText = 6500,
    kGetWindowText = 6501,
    kSetWindowEnableTextTranslation = 6502,
    kGetWindowEnableTextTranslation = 6503,
    kSetWindowStyle = 6504,
    kGetWindowStyle = 6505,
    kSetWindowWidth = 6506,
    kGetWindowWidth = 6507,
    kSetWindowHeight = 6508,
    kGetWindowHeight = 6509,
    kSetWindowAlignX = 6510,
    kGetWindowAlignX = 6511,
    kSetWindowAlignY = 6512,
    kGetWindowAlignY = 6513,
    kSetWindowMarginX = 6514,
    kGetWindowMarginX = 6515,
    kSetWindowMarginY = 6516,
    kGetWindowMarginY = 6517,
    kSetWindowFullscreen = 6518,
    kGetWindowFullscreen = 6519,
    kSetWindowUseSystemSprite = 6520,
    kGetWindowUseSystemSprite = 6521,
    kSetWindowUseSystemBackColor = 6522,
    kGetWindowUseSystemBackColor = 6523,
    kSetWindowUseSystemForeColor = 6524,
    kGetWindowUseSystemForeColor = 6525,
    kSetWindowUseSystemFont = 6526,
    kGetWindowUseSystemFont = 6527,
    kSetWindowAdjustSize = 6528,
    kGetWindowAdjustSize = 6529,
    kSetWindowEnable = 6530,
    kGetWindowEnable = 6531,
    kSetWindowDefaultFocus = 6532,
    kGetWindowDefaultFocus = 6533,
    kSetWindowAlignToScreen = 6534,
    kGetWindowAlignToScreen = 6535,
    kSetWindowMainWindow = 6536,
    kGetWindowMainWindow = 6537,
    kSetWindowCustomCursor = 6538,
    kGetWindowCustomCursor = 6539,
    kSetWindowLocalCursorSpace = 6540,
    kGetWindowLocalCursorSpace = 6541,
    kSetWindowSprite = 6542,
    kGetWindowSprite = 6543,
    kSetWindowFont = 6544,
    kGetWindowFont = 6545,
    kSetWindowLineSpace = 6546,
    kGetWindowLineSpace = 6547,
    kSetWindowLetterSpace = 6548,
    kGetWindowLetterSpace = 6549,
    kSetWindowTextMarginX = 6550,
    kGetWindowTextMarginX = 6551,
    kSetWindowTextMarginY = 6552,
    kGetWindowTextMarginY = 6553,
    kSetWindowBackColor = 6554,
    kGetWindowBackColor = 6555,
    kSetWindowForeColor = 6556,
    kGetWindowForeColor = 6557,
    kSetWindowFocus = 6558,
    kOnWindowFocus = 6559,
    kOnWindowKillFocus = 6560,
    kOnWindowInputOk = 6561,
    kOnWindowInputCancel = 6562,
    kOnWindowInputLeft = 6563,
    kOnWindowInputRight = 6564,
    kOnWindowInputUp = 6565,
    kOnWindowInputDown = 6566,
    kOnWindowInputButtonStart = 6567,
    kOnWindowInputButtonSelect = 6568,
    kOnWindowInputButtonL1 = 6569,
    kOnWindowInputButtonL2 = 6570,
    kOnWindowInputButtonR1 = 6571,
    kOnWindowInputButtonR2 = 6572,
    kOnWindowInputButtonTriangle = 6573,
    kOnWindowInputButtonCircle = 6574,
    kOnWindowInputButtonCross = 6575,
    kOnWindowInputButtonSquare = 6576,
  };

  static std::span<const CommandEntry<Window>> Commands();
  static const CommandEntry<Window> kCommands[];

  Window();
  ~Window() override;
  // A retired window leaves its owner's widgets and its World's windows.
  void Retire() override;

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Draw() override;
  void Precalculate() override;
  // Drawn or given the focus, it starts the unstarted tree above it
  // (Window::StartIfShownLate).
  bool StartsWhenShown() const override { return true; }
  void InvalidateWorldTransform() override;
  std::uint32_t GetWindowFlags() const override { return windowFlags_; }
  std::size_t GetChargedBytes() const override { return Object::GetChargedBytes() + textBytes_.Bytes(); }
  void DropWindowFocus() override { run_.hasFocus = 0; }
  // The frame step's focus input, handed to the routing operations below.
  // A window, and each of its widgets, acts only on a release whose press
  // it saw: as its World's focus window (a widget: as its window's focused
  // widget, or pressed by a click) when the press came. So a key held while
  // the focus moves, or through a load, does not act where it is let go.
  void PointerMoved(const Vector3& screenPoint, const Vector3& movement) final;
  void InputPressed(int code) final;
  void InputDown(const Vector3& screenPoint, int code) final;
  void InputUp(const Vector3& screenPoint, int code) final;

  // Routing on a top-level window; each widget type overrides the hooks it
  // needs.
  virtual void OnPointerMove(const Vector3& pointer, const Vector3& delta);
  virtual void OnPointerEnter(const Vector3& pointer);
  virtual void OnPointerLeave(const Vector3& pointer);
  virtual void OnNavigate(const Vector3& pointer, int code);
  virtual void OnInput(const Vector3& pointer, int code);
  virtual int CanNavigate();

  const std::string& GetText() const { return text_; }
  void SetText(const std::string& text) {
    text_ = text;
    ChargeText();
    TextReplaced();
  }
  float GetWidth() const { return width_; }
  void SetWidth(float width);
  float GetHeight() const { return height_; }
  void SetSpriteFromResource(Resource* resource);
  Resource* GetSpriteMaterial() const { return run_.spriteMaterial.Get(); }
  Resource* GetFont() const { return run_.font.Get(); }
  const Color& GetBackColor() const { return backColor_; }
  const Color& GetForeColor() const { return foreColor_; }
  bool HasWindowFlag(std::uint32_t bits) const { return (windowFlags_ & bits) == bits; }
  bool IsEnabled() const { return HasWindowFlag(kWindowEnable); }
  bool HasFocus() const { return run_.hasFocus != 0; }
  // The focus is this widget's and its window holds its World's (a window
  // outside any other: its own): what a focus mark or a caret shows.
  bool ShowsFocus() const;
  // Window and TextDialogWindow: the windows that hold widgets and focus.
  bool IsTopLevel() const;

  void AddWidget(Window& widget);
  void RemoveWidget(Window& widget);
  Window* GetFocusedWidget() const { return run_.focusedWidget.Get(); }
  Window* GetHoveredWidget() const { return run_.hoveredWidget.Get(); }
  Window* GetOwnerWindow() const { return run_.ownerWindow.Get(); }
  std::size_t GetWidgetCount() const { return run_.widgets.size(); }

  void UpdateLayout();
  // Strictly inside the screen rectangle; z is ignored.
  bool ContainsPoint(const Vector3& pointer) const;
  const ScreenRect& GetScreenRect() const { return screenRect_; }
  const Vector3& GetTextAnchor() const { return textAnchor_; }
  void SetFocus();
  void SetFocusChild(Window* widget);
  void MoveFocus(int direction);

 protected:
  // Called whenever the window's own code replaces its text, so that a type
  // keeping something of the text knows it is gone.
  virtual void TextReplaced() {}
  friend class ObjectFactory;
  Window(const Window&) = default;
  // Widget types construct the Window part with their own class id.
  explicit Window(int classId);
  // Registers with the nearest ancestor that is a top-level window.
  void JoinOwnerWindow();
  // Alignment bits as the render queue's text and sprite flags take them.
  std::uint32_t GetDrawAlignment() const;
  // The world matrix, for a window aligned to the screen moved from its
  // rectangle's top left (where the alignment placed it) to the point its
  // alignment names, so that what is drawn aligned there covers the
  // rectangle.
  Matrix4 GetAlignedWorldMatrix();
  void SetWindowFlag(std::uint32_t bits, bool on) { windowFlags_ = on ? windowFlags_ | bits : windowFlags_ & ~bits; }
  // A property that runs a Window command of this object.
  template <std::uint32_t WindowId>
  int ForwardCommand(CommandArgs args) {
    return ExecuteCommand(WindowId, args.Data());
  }
  // The window's own font and sprite, acquired by name when none is held:
  // a window drawn before any load pass finds them, and the render queue
  // loads what it is given.
  Resource* FontToDraw();
  Resource* SpriteToDraw();
  // A widget that may take input: shown (active, its action started) and
  // enabled.
  bool IsLive() const { return GetActive() && IsEnabled() && HasFlag(kFlagActionStarted); }
  // The memory budget is told what the text holds after each change.
  void ChargeText() { textBytes_.Set(text_.size()); }

  std::string text_;
  MemoryCharge textBytes_;
  float width_ = 256.0f;
  float height_ = 256.0f;
  std::string spriteName_;
  std::string fontName_;
  float lineSpace_ = 0;
  float letterSpace_ = 0;
  Color backColor_{1, 1, 1, 1};
  Color foreColor_{1, 1, 1, 1};
  std::uint32_t windowFlags_ = kDefaultWindowFlags;
  Vector3 layoutScale_;

 private:
  void LeaveOwners();
  template <auto Field>
  int SetLayoutField(CommandArgs args);
  int SetTextCommand(CommandArgs args);
  int SetStyleCommand(CommandArgs args);
  int SetAlignXCommand(CommandArgs args);
  int GetAlignXCommand(CommandArgs args);
  int SetAlignYCommand(CommandArgs args);
  int GetAlignYCommand(CommandArgs args);
  int SetFullscreenCommand(CommandArgs args);
  int SetAdjustSizeCommand(CommandArgs args);
  int SetSpriteCommand(CommandArgs args);
  int SetFontCommand(CommandArgs args);
  int SetWindowFocusCommand(CommandArgs args);
  void CollectResources(void* set);
  // A window written inactive misses the start its parent gave the rest of
  // the tree; shown later (drawn or focused), it starts then.
  void StartIfShownLate();
  void StopAction();
  void InitializeNewWindow();
  void ApplyScreenScale();

  // WindowLayout.cpp.
  void PlaceOnScreen();
  Vector3 LocalPointer(const Vector3& pointer) const;
  // The first live widget whose rectangle holds the pointer.
  Window* WidgetAt(const Vector3& pointer) const;
  void GiveWidgetFocus(Window& widget);
  void TakeWidgetFocus(Window& widget);
  // Forgets the presses this window and its focused widget saw.
  void ForgetPresses();
  // Whether this window saw the press of code; the press is used up.
  bool TakePress(int code);
  // Ok pressed on the widget: it sees the press, then handles it.
  static void PressWidget(Window& widget, const Vector3& pointer);
  // A click: the widget under the pointer takes the focus and the press.
  void ClickWidget(const Vector3& pointer);
  void DrawHighlights();
  void DrawHighlight(Window& widget, std::uint32_t flag, float alpha);
  void DrawBackground();
  void DrawText();

  std::int32_t style_ = 0;
  std::int32_t reserved_ = 0;
  float marginX_ = 0;
  float marginY_ = 0;
  std::string customCursorName_;
  float localCursorX_ = 0;
  float localCursorY_ = 0;
  float textMarginX_ = 0;
  float textMarginY_ = 0;
  ScreenRect screenRect_;
  Vector3 layoutOrigin_;
  Vector3 textAnchor_;

  // What the window holds while it runs: its resources, loaded by name, and
  // its place in the focus (its widgets, the focused and hovered one, its
  // owner). A copy loads its own and starts outside any focus.
  struct Runtime {
    ResourceRef spriteMaterial;
    ResourceRef font;
    std::vector<ObjectRef<Window>> widgets;
    ObjectRef<Window> focusedWidget;
    ObjectRef<Window> hoveredWidget;
    ObjectRef<Window> ownerWindow;
    ResourceRef customCursorMaterial;
    std::int32_t hasFocus = 0;
    // The codes whose press this window saw and whose release has not come.
    std::bitset<kWidgetCodeCount> presses;
  };
  NotCopied<Runtime> run_;
};

// Hands the type's reference text (WindowDocs.cpp) to the registry.
void DescribeWindow();

}  // namespace tge
