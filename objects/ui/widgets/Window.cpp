// Window's command table, life cycle and file record.
#include "objects/ui/widgets/Window.h"

#include <algorithm>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/world/World.h"
#include "core/files/SerializeStream.h"
#include "objects/ui/UiHooks.h"
#include "objects/ui/widgets/WidgetSupport.h"
#include "services/EngineServices.h"
#include "services/resources/ResourceSet.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {

// Serialize reads or writes each group of fields only when the stream's version is at least that
// group's number; in older files those fields keep their defaults.
constexpr std::uint32_t kFirstVersionWithNames = 31;
constexpr std::uint32_t kFirstVersionWithForeColor = 47;
constexpr std::uint32_t kFirstVersionWithTextLayout = 50;
constexpr std::uint32_t kFirstVersionWithMargins = 52;

// In screen units of the 800 x 600 reference screen.
struct WindowSize {
  float width;
  float height;
};
constexpr WindowSize kFullScreenSize{800.0f, 600.0f};
constexpr WindowSize kQuarterScreenSize{400.0f, 300.0f};
// What WindowFullscreen off sets.
constexpr WindowSize kWindowedSize{300.0f, 200.0f};

// WindowStyle's size presets, each for a range of codes.
struct StylePreset {
  std::int32_t firstCode;
  std::int32_t lastCode;
  WindowSize size;
};
// A code that falls in a range sets the size, so WindowStyle 11 gives 400 x 300; codes 4 to 9 and
// codes above 12 match no preset.
constexpr StylePreset kStylePresets[] = {{1, 3, kFullScreenSize}, {10, 12, kQuarterScreenSize}};

// Alignment bits back to 0, 1, 2: the centre bit first.
std::uint32_t AlignmentValue(std::uint32_t bits, std::uint32_t centre, std::uint32_t far) {
  // With bits 0x08, centre 0x04 and far 0x08, the result is 2; with both bits set it is 1, because
  // the centre bit is tested first; with neither it is 0.
  if (bits & centre) return 1;
  return (bits & far) ? 2 : 0;
}

}  // namespace

// clang-format off
using W = Window;
// Each entry binds an id and a script name to its argument types, a setter and, where one exists,
// a getter; properties that move the rectangle go through SetLayoutField or a handler that calls
// UpdateLayout.
constexpr CommandEntry<Window> Window::kCommands[] = {
    {kSetWindowText, "WindowText", P, 0, {kValueString}, Member<&W::SetTextCommand>, FieldGetter<&W::text_>},
    {kSetWindowEnableTextTranslation, "WindowEnableTextTranslation", P, 0, {kValueBool}, FlagSetter<&W::windowFlags_, kWindowTextTranslation>, FlagGetter<&W::windowFlags_, kWindowTextTranslation>},
    {kSetWindowStyle, "WindowStyle", P, 0, {kValueInt}, Member<&W::SetStyleCommand>, FieldGetter<&W::style_>},
    {kSetWindowWidth, "WindowWidth", P, 0, {kValueFloat}, Member<&W::SetLayoutField<&W::width_>>, FieldGetter<&W::width_>},
    {kSetWindowHeight, "WindowHeight", P, 0, {kValueFloat}, Member<&W::SetLayoutField<&W::height_>>, FieldGetter<&W::height_>},
    {kSetWindowAlignX, "WindowAlignX", P, 0, {kValueDword}, Member<&W::SetAlignXCommand>, Member<&W::GetAlignXCommand>},
    {kSetWindowAlignY, "WindowAlignY", P, 0, {kValueDword}, Member<&W::SetAlignYCommand>, Member<&W::GetAlignYCommand>},
    {kSetWindowMarginX, "WindowMarginX", P, 0, {kValueFloat}, Member<&W::SetLayoutField<&W::marginX_>>, FieldGetter<&W::marginX_>},
    {kSetWindowMarginY, "WindowMarginY", P, 0, {kValueFloat}, Member<&W::SetLayoutField<&W::marginY_>>, FieldGetter<&W::marginY_>},
    {kSetWindowFullscreen, "WindowFullscreen", P, 0, {kValueBool}, Member<&W::SetFullscreenCommand>, FlagGetter<&W::windowFlags_, kWindowFullscreen>},
    {kSetWindowUseSystemSprite, "WindowUseSystemSprite", P, 0, {kValueBool}, FlagSetter<&W::windowFlags_, kWindowUseSystemSprite>, FlagGetter<&W::windowFlags_, kWindowUseSystemSprite>},
    {kSetWindowUseSystemBackColor, "WindowUseSystemBackColor", P, 0, {kValueBool}, FlagSetter<&W::windowFlags_, kWindowUseSystemBackColor>, FlagGetter<&W::windowFlags_, kWindowUseSystemBackColor>},
    {kSetWindowUseSystemForeColor, "WindowUseSystemForeColor", P, 0, {kValueBool}, FlagSetter<&W::windowFlags_, kWindowUseSystemForeColor>, FlagGetter<&W::windowFlags_, kWindowUseSystemForeColor>},
    {kSetWindowUseSystemFont, "WindowUseSystemFont", P, 0, {kValueBool}, FlagSetter<&W::windowFlags_, kWindowUseSystemFont>, FlagGetter<&W::windowFlags_, kWindowUseSystemFont>},
    {kSetWindowAdjustSize, "WindowAdjustSize", P, 0, {kValueBool}, Member<&W::SetAdjustSizeCommand>, FlagGetter<&W::windowFlags_, kWindowAdjustSize>},
    {kSetWindowEnable, "WindowEnable", P, 0, {kValueBool}, FlagSetter<&W::windowFlags_, kWindowEnable>, FlagGetter<&W::windowFlags_, kWindowEnable>},
    {kSetWindowDefaultFocus, "WindowDefaultFocus", P, 0, {kValueBool}, FlagSetter<&W::windowFlags_, kWindowDefaultFocus>, FlagGetter<&W::windowFlags_, kWindowDefaultFocus>},
    {kSetWindowAlignToScreen, "WindowAlignToScreen", P, 0, {kValueBool}, FlagSetter<&W::windowFlags_, kWindowAlignToScreen>, FlagGetter<&W::windowFlags_, kWindowAlignToScreen>},
    {kSetWindowMainWindow, "WindowMainWindow", P, 0, {kValueBool}, FlagSetter<&W::windowFlags_, kWindowMainWindow>, FlagGetter<&W::windowFlags_, kWindowMainWindow>},
    {kSetWindowCustomCursor, "WindowCustomCursor", P, 0, {kValueString}, FieldSetter<&W::customCursorName_>, FieldGetter<&W::customCursorName_>},
    {kSetWindowLocalCursorSpace, "WindowLocalCursorSpace", P, 0, {kValueBool}, FlagSetter<&W::windowFlags_, kWindowLocalCursorSpace>, FlagGetter<&W::windowFlags_, kWindowLocalCursorSpace>},
    {kSetWindowSprite, "WindowSprite", P, 0, {kValueString}, Member<&W::SetSpriteCommand>, FieldGetter<&W::spriteName_>},
    {kSetWindowFont, "WindowFont", P, 0, {kValueString}, Member<&W::SetFontCommand>, FieldGetter<&W::fontName_>},
    {kSetWindowLineSpace, "WindowLineSpace", P, 0, {kValueFloat}, FieldSetter<&W::lineSpace_>, FieldGetter<&W::lineSpace_>},
    {kSetWindowLetterSpace, "WindowLetterSpace", P, 0, {kValueFloat}, FieldSetter<&W::letterSpace_>, FieldGetter<&W::letterSpace_>},
    {kSetWindowTextMarginX, "WindowTextMarginX", P, 0, {kValueFloat}, Member<&W::SetLayoutField<&W::textMarginX_>>, FieldGetter<&W::textMarginX_>},
    {kSetWindowTextMarginY, "WindowTextMarginY", P, 0, {kValueFloat}, Member<&W::SetLayoutField<&W::textMarginY_>>, FieldGetter<&W::textMarginY_>},
    {kSetWindowBackColor, "WindowBackColor", P, 0, {kValueColor}, FieldSetter<&W::backColor_>, FieldGetter<&W::backColor_>},
    {kSetWindowForeColor, "WindowForeColor", P, 0, {kValueColor}, FieldSetter<&W::foreColor_>, FieldGetter<&W::foreColor_>},
    {kSetWindowFocus, "SetWindowFocus", C, 0, {}, Member<&W::SetWindowFocusCommand>},
    {kOnWindowFocus, "OnWindowFocus", E, 0, {}},
    {kOnWindowKillFocus, "OnWindowKillFocus", E, 0, {}},
    {kOnWindowInputOk, "OnWindowInputOk", E, 0, {}},
    {kOnWindowInputCancel, "OnWindowInputCancel", E, 0, {}},
    {kOnWindowInputLeft, "OnWindowInputLeft", E, 0, {}},
    {kOnWindowInputRight, "OnWindowInputRight", E, 0, {}},
    {kOnWindowInputUp, "OnWindowInputUp", E, 0, {}},
    {kOnWindowInputDown, "OnWindowInputDown", E, 0, {}},
    {kOnWindowInputButtonStart, "OnWindowInputButtonStart", E, 0, {}},
    {kOnWindowInputButtonSelect, "OnWindowInputButtonSelect", E, 0, {}},
    {kOnWindowInputButtonL1, "OnWindowInputButtonL1", E, 0, {}},
    {kOnWindowInputButtonL2, "OnWindowInputButtonL2", E, 0, {}},
    {kOnWindowInputButtonR1, "OnWindowInputButtonR1", E, 0, {}},
    {kOnWindowInputButtonR2, "OnWindowInputButtonR2", E, 0, {}},
    {kOnWindowInputButtonTriangle, "OnWindowInputButtonTriangle", E, 0, {}},
    {kOnWindowInputButtonCircle, "OnWindowInputButtonCircle", E, 0, {}},
    {kOnWindowInputButtonCross, "OnWindowInputButtonCross", E, 0, {}},
    {kOnWindowInputButtonSquare, "OnWindowInputButtonSquare", E, 0, {}},
};

std::span<const CommandEntry<Window>> Window::Commands() { return kCommands; }
// clang-format on

Window::Window() : Object(kClassWindow) {}

Window::Window(int classId) : Object(classId) {}

// Leaving here as well as in Retire means a window destroyed without being retired still drops out
// of its owner's widgets and its World's windows.
Window::~Window() { LeaveOwners(); }

void Window::Retire() {
  // This runs before Object::Retire, because a retired window has no World left to remove itself
  // from.
  LeaveOwners();
  Object::Retire();
}

// A retired window has left both lists already and has no World.
void Window::LeaveOwners() {
  // The owner is asked to drop this widget before the reference is cleared, because after Reset
  // the owner can no longer be found.
  if (Window* owner = run_.ownerWindow.Get()) owner->RemoveWidget(*this);
  run_.ownerWindow.Reset();
  if (IsTopLevel()) {
    // Only top-level windows are looked up in the World, because only they are added to its list
    // in Precalculate.
    if (World* world = GetWorld()) world->RemoveWindow(*this);
  }
}

bool Window::IsTopLevel() const {
  return GetClassId() == kClassWindow || GetClassId() == kClassTextDialogWindow;
}

int Window::ExecuteCommand(std::uint32_t id, void* args) {
  // An id the table answers returns at once; the lifecycle ids below do their Window step and then
  // fall through to Object, so Object's own handling still runs.
  static constexpr CommandHandlers<Window> handlers(kClassWindow, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  // A null argument skips collection, because CollectResources dereferences it as a ResourceSet.
  if (id == kCommandCollectResources && args != nullptr) {
    CollectResources(args);
  } else if (id == kCommandActionStopPost) {
    StopAction();
  } else if (id == kCommandInitializeNewObject) {
    InitializeNewWindow();
  }
  return Object::ExecuteCommand(id, args);
}

template <auto Field>
int Window::SetLayoutField(CommandArgs args) {
  // Stores the value as a plain field setter would, then lays the window out again, so a new
  // width, height or margin shows on screen immediately.
  FieldSetter<Field>(*this, args);
  UpdateLayout();
  return 1;
}

int Window::SetTextCommand(CommandArgs args) {
  SetText(args.AsString());
  return 1;
}

// Codes outside the presets are only stored.
int Window::SetStyleCommand(CommandArgs args) {
  // The code is stored before the preset match, so WindowStyle reads back any code, even one that
  // names no preset.
  style_ = args.Get<std::int32_t>();
  for (const StylePreset& preset : kStylePresets) {
    if (style_ >= preset.firstCode && style_ <= preset.lastCode) {
      width_ = preset.size.width;
      height_ = preset.size.height;
    }
  }
  return 1;
}

// A value past 6 shifts its bit out of the byte: no alignment at all.
int Window::SetAlignXCommand(CommandArgs args) {
  const std::uint32_t value = args.Get<std::uint32_t>();
  // Value n becomes bit 1 << (n + 1): 0 gives 0x02, 1 the centre bit 0x04, 2 the right bit 0x08;
  // values from 7 up give 0.
  const std::uint32_t bit = value < 7 ? (1u << (value + 1)) : 0;
  // Only the low byte is replaced, so the vertical bits and every other flag keep their values.
  windowFlags_ = (windowFlags_ & ~kWindowAlignXMask) | (bit & kWindowAlignXMask);
  UpdateLayout();
  return 1;
}

int Window::GetAlignXCommand(CommandArgs args) {
  // AlignmentValue sees only the centre and right bits, so a setter value of 0 or of 3 to 6 reads
  // back as 0.
  args.Set(AlignmentValue(windowFlags_, kWindowAlignCenterX, kWindowAlignRight));
  return 1;
}

int Window::SetAlignYCommand(CommandArgs args) {
  const std::uint32_t value = args.Get<std::uint32_t>();
  // Value n becomes 1 << (n + 12): 0 gives 0x1000, 1 the centre bit 0x2000, 2 the bottom bit
  // 0x4000, 3 gives 0x8000; values from 4 up clear the byte.
  const std::uint32_t bit = value < 4 ? (1u << (value + 4)) << 8 : 0;
  windowFlags_ = (windowFlags_ & ~kWindowAlignYMask) | (bit & kWindowAlignYMask);
  UpdateLayout();
  return 1;
}

int Window::GetAlignYCommand(CommandArgs args) {
  args.Set(AlignmentValue(windowFlags_, kWindowAlignCenterY, kWindowAlignBottom));
  return 1;
}

// Goes through the window's own handler so a widget's override sees the
// size switch.
int Window::SetFullscreenCommand(CommandArgs args) {
  const bool on = args.Get<std::int32_t>() != 0;
  SetWindowFlag(kWindowFullscreen, on);
  const WindowSize size = on ? kFullScreenSize : kWindowedSize;
  width_ = size.width;
  height_ = size.height;
  // Both flags follow the switch, so turning fullscreen off also clears a MainWindow or AdjustSize
  // flag that was set on its own.
  SetWindowFlag(kWindowMainWindow | kWindowAdjustSize, on);
  std::int32_t adjust = on ? 1 : 0;
  // Passes the int32 that the AdjustSize handler reads; that handler applies the scale and calls
  // UpdateLayout, which this handler never calls itself.
  ExecuteCommand(Window::kSetWindowAdjustSize, &adjust);
  return 1;
}

int Window::SetAdjustSizeCommand(CommandArgs args) {
  SetWindowFlag(kWindowAdjustSize, args.Get<std::int32_t>() != 0);
  // The stored flag decides the scale, so the flag and the scale always agree; turning it off
  // resets the scale to 1 rather than leaving the screen scale in place.
  if (HasWindowFlag(kWindowAdjustSize)) {
    ApplyScreenScale();
  } else {
    SetScale({1, 1, 1}, true);
  }
  UpdateLayout();
  return 1;
}

void Window::ApplyScreenScale() {
  const UiHooks* hooks = GetUiHooks();
  // Without UI hooks the scale is 1 on both axes, the same as AdjustSize off; z stays 1 in every
  // case.
  const float sx = hooks ? hooks->GetScreenScaleX() : 1.0f;
  const float sy = hooks ? hooks->GetScreenScaleY() : 1.0f;
  SetScale({sx, sy, 1.0f}, true);
}

int Window::SetSpriteCommand(CommandArgs args) {
  spriteName_ = args.AsString();
  // The held material is dropped before the new name is acquired, so a new name replaces the old
  // resource and an empty name leaves the reference empty.
  ReacquireByName(run_.spriteMaterial, spriteName_, kMaterialResource);
  return 1;
}

int Window::SetFontCommand(CommandArgs args) {
  fontName_ = args.AsString();
  ReacquireByName(run_.font, fontName_, kFontResource);
  return 1;
}

Resource* Window::FontToDraw() { return AcquiredServiceResource(run_.font, fontName_, kFontResource); }

Resource* Window::SpriteToDraw() {
  return AcquiredServiceResource(run_.spriteMaterial, spriteName_, kMaterialResource);
}

void Window::SetWidth(float width) {
  width_ = width;
  UpdateLayout();
}

void Window::SetSpriteFromResource(Resource* resource) {
  // A null resource becomes an empty name; it takes the same command path a script uses, so a
  // widget's override of the sprite command still sees it.
  std::string name = resource ? resource->GetName() : std::string();
  ExecuteCommand(Window::kSetWindowSprite, &name);
}

int Window::SetWindowFocusCommand(CommandArgs) {
  // A disabled window ignores the request and starts nothing.
  if (!IsEnabled()) return 1;
  StartIfShownLate();
  // The retirement check comes after the late start rather than before, so the focus never goes to
  // a window that is retired by then.
  if (IsRetired()) return 1;
  if (IsTopLevel()) {
    SetFocus();
  } else if (Window* owner = run_.ownerWindow.Get()) {
    owner->SetFocusChild(this);
  }
  return 1;
}

void Window::CollectResources(void* set) {
  auto& resources = *static_cast<ResourceSet*>(set);
  // Acquiring before adding means the set receives the resources just loaded; a reference that is
  // already held is kept as it is.
  AcquireByName(run_.customCursorMaterial, customCursorName_, kMaterialResource);
  AcquireByName(run_.spriteMaterial, spriteName_, kMaterialResource);
  AcquireByName(run_.font, fontName_, kFontResource);
  resources.AddToResourceSet(run_.customCursorMaterial.Get());
  resources.AddToResourceSet(run_.spriteMaterial.Get());
  resources.AddToResourceSet(run_.font.Get());
}

void Window::StopAction() {
  if (IsTopLevel()) {
    // The World's focus is cleared only when this window holds it, so stopping one window does not
    // take another's focus.
    if (World* world = GetWorld(); world != nullptr && world->GetFocusWindow() == this) {
      world->SetFocusWindow(nullptr);
    }
  }
  // Only the focused widget hears OnPointerLeave here, at the origin; a hovered widget that is not
  // focused hears nothing.
  if (Window* focused = run_.focusedWidget.Get()) focused->OnPointerLeave({0, 0, 0});
}

void Window::InitializeNewWindow() {
  // A new window does not inherit its parent's orientation and starts at x 0, y 0, z 1.
  SetInheritOrientation(false);
  SetPosition({0, 0, 1.0f}, true);
}

// An inactive window only joins its World's windows, so that it is drawn
// once shown; the rest waits for the start it then gets, so that its text
// is translated once.
void Window::Precalculate() {
  if (IsTopLevel()) {
    // Joining the World comes before the active check, so even an inactive top-level window is in
    // the list.
    if (World* world = GetWorld()) world->AddWindow(*this);
  }
  if (!GetActive()) return;
  // Translation overwrites text_ with the service's result; the memory charge is refreshed even
  // when there are no engine services.
  if (HasWindowFlag(kWindowTextTranslation) && !text_.empty()) {
    if (const EngineServices* services = GetEngineServices()) {
      text_ = services->GetText(text_);
      TextReplaced();
    }
    ChargeText();
  }
  // The scale is applied before UpdateLayout so that the rectangle is computed with the screen
  // scale; Object's Precalculate runs last.
  if (HasWindowFlag(kWindowAdjustSize)) ApplyScreenScale();
  UpdateLayout();
  Object::Precalculate();
}

// The unstarted part of the tree above the window starts from its top,
// once every object of it is active and the object above it has started:
// its widgets register, and it lays itself out and joins its World's
// windows. A tree that never started (one being built) is left alone.
void Window::StartIfShownLate() {
  Object* top = nullptr;
  // Walks up while objects are unstarted and remembers the highest; any inactive object on the way
  // stops everything. Example: a widget and its panel are unstarted and the panel's parent is
  // started, so top is the panel and the panel's Precalculate runs. If every object up to the root
  // is unstarted, top has no parent and nothing runs.
  for (Object* at = this; at != nullptr && !at->IsStarted(); at = at->GetParent()) {
    if (!at->GetActive()) return;
    top = at;
  }
  if (top != nullptr && top->GetParent() != nullptr) top->Precalculate();
}

bool Window::ShowsFocus() const {
  const Window* owner = run_.ownerWindow.Get();
  return HasFocus() && (owner == nullptr || owner->HasFocus());
}

void Window::JoinOwnerWindow() {
  // The walk starts at the parent, not at this window, so a top-level window never registers with
  // itself; without a top-level ancestor the widget stays unowned.
  for (Object* up = GetParent(); up != nullptr; up = up->GetParent()) {
    if (up->GetClassId() == kClassWindow || up->GetClassId() == kClassTextDialogWindow) {
      static_cast<Window*>(up)->AddWidget(*this);
      return;
    }
  }
}

void Window::AddWidget(Window& widget) {
  // A duplicate is refused, so joining again leaves one entry and the owner link as it was.
  if (std::find(run_.widgets.begin(), run_.widgets.end(), &widget) != run_.widgets.end()) return;
  widget.run_.ownerWindow.Set(this);
  run_.widgets.emplace_back(&widget);
}

void Window::RemoveWidget(Window& widget) {
  const auto it = std::find(run_.widgets.begin(), run_.widgets.end(), &widget);
  // Only the list entry goes; the widget's ownerWindow is left for the caller to clear, as
  // LeaveOwners does.
  if (it != run_.widgets.end()) run_.widgets.erase(it);
}

// The margins sit before the names although a later version added them.
bool Window::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  // Groups are read or written in a fixed order; for example, a version 40 file has the base
  // block, the names and the back colour, but no margins, fore colour or text layout.
  const auto version = static_cast<std::uint32_t>(stream.GetVersion());
  if (version >= 1) {
    stream.Serialize(windowFlags_);
    stream.SerializeString(text_);
    // The charge follows the text in both directions, but TextReplaced runs only when reading,
    // since writing leaves the text unchanged.
    ChargeText();
    if (!stream.IsWriting()) TextReplaced();
    stream.Serialize(reserved_);
    stream.Serialize(style_);
    stream.Serialize(width_);
    stream.Serialize(height_);
  }
  if (version >= kFirstVersionWithMargins) {
    stream.Serialize(marginX_);
    stream.Serialize(marginY_);
  }
  if (version >= kFirstVersionWithNames) {
    stream.SerializeString(customCursorName_);
    stream.SerializeString(spriteName_);
    stream.SerializeString(fontName_);
    stream.Serialize(backColor_);
  }
  if (version >= kFirstVersionWithForeColor) stream.Serialize(foreColor_);
  if (version >= kFirstVersionWithTextLayout) {
    stream.Serialize(lineSpace_);
    stream.Serialize(letterSpace_);
    stream.Serialize(textMarginX_);
    stream.Serialize(textMarginY_);
  }
  // A single check at the end covers every step, because the stream's failure state is read only
  // here.
  return !stream.Failed();
}

}  // namespace tge
