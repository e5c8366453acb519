// ListBox's command table, selection, input hooks, drawing and file record.
#include "objects/ui/widgets/ListBox.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/CommandAccessors.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "objects/ui/widgets/Button.h"
#include "objects/ui/widgets/WidgetSupport.h"
#include "services/EngineServices.h"
#include "services/resources/Resource.h"
#include "services/resources/ResourceSet.h"
#include "services/resources/ResourceType.h"

namespace tge {
namespace {

// Files older than this version carry no value or number per item, and SerializeItems skips those
// two fields for them.
constexpr std::uint32_t kFirstVersionWithItemValues = 8;
// Files older than this version end after the items: the arrow names and the navigation size are
// neither read nor written.
constexpr std::uint32_t kFirstVersionWithArrows = 48;
// The least an item takes in a file: two string lengths and the flags.
constexpr std::uint64_t kItemBytes = 3 * 4;

}  // namespace

// clang-format off
using L = ListBox;
using I = ListBoxItem;
// The item properties act on the item that selectedItem_ picks (set by SetListBoxItemList or
// SelectedListBoxItem). Text and material go through SetItemField's string path, which keeps the
// name index up to date; the flags and numbers are written in place.
constexpr CommandEntry<ListBox> ListBox::kCommands[] = {
    {kSetListBoxNextMaterial, "ListBoxNextMaterial", P, 0, {kValueString}, Member<&L::SetArrowCommand<&L::nextMaterialName_, &L::nextMaterial_>>, FieldGetter<&L::nextMaterialName_>},
    {kSetListBoxPrevMaterial, "ListBoxPrevMaterial", P, 0, {kValueString}, Member<&L::SetArrowCommand<&L::prevMaterialName_, &L::prevMaterial_>>, FieldGetter<&L::prevMaterialName_>},
    {kSetListBoxNavigationDimension, "ListBoxNavigationDimension", P, 0, {kValueVector3}, FieldSetter<&L::navigationDimension_>, FieldGetter<&L::navigationDimension_>},
    {kSetListBoxVertical, "ListBoxVertical", P, 0, {kValueBool}, FlagSetter<&L::listBoxFlags_, kVertical>, FlagGetter<&L::listBoxFlags_, kVertical>},
    {kSetUseStandardListBoxFocusHilite, "UseStandardListBoxFocusHilite", P, 0, {kValueBool}, FlagSetter<&L::windowFlags_, kWindowFocusHilite>, FlagGetter<&L::windowFlags_, kWindowFocusHilite>},
    {kSetUseStandardListBoxOverHilite, "UseStandardListBoxOverHilite", P, 0, {kValueBool}, FlagSetter<&L::windowFlags_, kWindowOverHilite>, FlagGetter<&L::windowFlags_, kWindowOverHilite>},
    {kSetUseStandardListBoxHiliteSound, "UseStandardListBoxHiliteSound", P, 0, {kValueBool}, FlagSetter<&L::listBoxFlags_, kHiliteSound>, FlagGetter<&L::listBoxFlags_, kHiliteSound>},
    {kSetUseStandardListBoxActionSound, "UseStandardListBoxActionSound", P, 0, {kValueBool}, FlagSetter<&L::listBoxFlags_, kActionSound>, FlagGetter<&L::listBoxFlags_, kActionSound>},
    {kAddListBoxItem, "AddListBoxItem", C, 0, {}, Member<&L::AddItemCommand>},
    {kSetListBoxItemList, "SetListBoxItemList", C, 0, {kValueDword}, Member<&L::SetItemListCommand>},
    {kGetListBoxItemList, "GetListBoxItemList", C, 0, {kValuePointer}, Member<&L::GetItemListCommand>},
    {kDeleteListBoxItem, "DeleteListBoxItem", C, 0, {}, Member<&L::DeleteItemCommand>},
    {kSetListBoxItemMaterial, "ListBoxItemMaterial", P, 0, {kValueString}, Member<&L::SetItemField<&I::materialName>>, Member<&L::GetItemField<&I::materialName>>},
    {kSetListBoxItemText, "ListBoxItemText", P, 0, {kValueString}, Member<&L::SetItemField<&I::text>>, Member<&L::GetItemField<&I::text>>},
    {kSetListBoxItemDefaultItem, "ListBoxItemDefaultItem", P, 0, {kValueBool}, Member<&L::SetItemFlagCommand<I::kDefault>>, Member<&L::GetItemFlagCommand<I::kDefault>>},
    {kSetListBoxItemEnable, "ListBoxItemEnable", P, 0, {kValueBool}, Member<&L::SetItemFlagCommand<I::kEnabled>>, Member<&L::GetItemFlagCommand<I::kEnabled>>},
    {kSetListBoxItemFloat, "ListBoxItemFloat", P, 0, {kValueFloat}, Member<&L::SetItemField<&I::value>>, Member<&L::GetItemField<&I::value>>},
    {kSetListBoxItemUInt, "ListBoxItemUInt", P, 0, {kValueInt}, Member<&L::SetItemField<&I::number>>, Member<&L::GetItemField<&I::number>>},
    {kSetSelectedListBoxItem, "SelectedListBoxItem", P, 0, {kValueDword}, Member<&L::SetSelectedCommand>, FieldGetter<&L::selectedItem_>},
    {kSelectListBoxItemByName, "SelectListBoxItemByName", C, 0, {kValueString}, Member<&L::SelectByNameCommand>},
    {kOnListBoxSelectionChange, "OnListBoxSelectionChange", E, 0, {}},
    {kOnListBoxItemInputOver, "OnListBoxItemInputOver", E, 0, {}},
    {kOnListBoxItemInputOut, "OnListBoxItemInputOut", E, 0, {}},
    {kOnListBoxItemInputDown, "OnListBoxItemInputDown", E, 0, {}},
    {kOnListBoxItemInputUp, "OnListBoxItemInputUp", E, 0, {}},
};

std::span<const CommandEntry<ListBox>> ListBox::Commands() { return kCommands; }
// clang-format on

ListBox::ListBox() : Window(kClassListBox) { SetWindowFlag(kWindowFocusHilite | kWindowOverHilite, true); }

// The item list's block is a list object only the engine's own code makes.
int ListBox::ExecuteCommand(std::uint32_t id, void* args) {
  // Built without the BlockRule argument that Button and CheckBox pass.
  static constexpr CommandHandlers<ListBox> handlers(kClassListBox, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  if (id == kCommandCollectResources && args != nullptr) {
    // CollectResources also acquires both arrows and every item's material. The id then falls
    // through so that Window collects its own resources too.
    CollectResources(args);
  }
  return Window::ExecuteCommand(id, args);
}

// A text is charged as it grows; the other fields hold no bytes besides.
template <auto Field>
int ListBox::SetItemField(CommandArgs args) {
  // With no valid selection, every item setter does nothing and still answers 1.
  if (SelectedItem() == nullptr) return 1;
  const auto index = static_cast<std::size_t>(selectedItem_);
  // Chosen at compile time: only string fields (text and material name) go through the Edit path.
  // Value and number are stored straight through Fixed.
  if constexpr (std::is_same_v<std::remove_cvref_t<decltype(ListBoxItem{}.*Field)>, std::string>) {
    constexpr bool kText = Field == &ListBoxItem::text;
    // An item given the text it bears keeps its place in the index.
    const bool renamed = kText && items_[index].text != args.AsString();
    // The element counts from Removed and Added are summed and charged once; for example, 3 moved
    // out plus 5 moved in charges 8.
    std::size_t moved = renamed ? names_.Removed(items_[index]) : 0;
    // Edit receives the property name that matches Field, so text edits and material edits are
    // told apart.
    items_.Edit(*this, kText ? "ListBoxItemText" : "ListBoxItemMaterial", index,
                [args](ListBoxItem& item) { StoreArgument(item.*Field, args); });
    if (renamed) moved += names_.Added(items_[index], items_.Items());
    ChargeElementsMoved<std::uint64_t>(moved);
  } else {
    StoreArgument(items_.Fixed(index).*Field, args);
  }
  return 1;
}

template <auto Field>
int ListBox::GetItemField(CommandArgs args) {
  // With no selection, the argument is left untouched.
  if (const ListBoxItem* item = SelectedItem()) LoadArgument(item->*Field, args);
  return 1;
}

template <std::uint32_t Bit>
int ListBox::SetItemFlagCommand(CommandArgs args) {
  // Only the one bit is stored; the item's other flags stay as they were.
  if (SelectedItem() != nullptr) StoreFlagArgument(items_.Fixed(static_cast<std::size_t>(selectedItem_)).itemFlags, Bit, args);
  return 1;
}

template <std::uint32_t Bit>
int ListBox::GetItemFlagCommand(CommandArgs args) {
  if (const ListBoxItem* item = SelectedItem()) LoadFlagArgument(item->itemFlags, Bit, args);
  return 1;
}

template <auto Name, auto Material>
int ListBox::SetArrowCommand(CommandArgs args) {
  // The same template serves both arrows through the pair of member pointers: the name is stored,
  // then the material is reacquired by it.
  this->*Name = args.AsString();
  ReacquireByName(this->*Material, this->*Name, kMaterialResource);
  return 1;
}

int ListBox::AddItemCommand(CommandArgs) {
  ListBoxItem item;
  // A new item's order is one past the last item's, or 0 in an empty list, so orders keep rising
  // after deletes. For example, with orders 0, 1, 2, deleting 1 and then adding gives the new item
  // 3.
  item.text = "New Item";
  item.order = items_.empty() ? 0 : items_[items_.size() - 1].order + 1;
  // Only when the push succeeds does the selection move to the new item and the name index learn
  // of it. A refused push leaves both unchanged.
  if (items_.TryPushBack(*this, "AddListBoxItem", std::move(item))) {
    selectedItem_ = static_cast<std::int32_t>(items_.size()) - 1;
    names_.Added(items_[items_.size() - 1], items_.Items());
  }
  return 1;
}

int ListBox::SetItemListCommand(CommandArgs args) {
  // Stored without a bounds check. SelectedItem treats any out-of-range value, negatives included,
  // as no selection.
  selectedItem_ = args.Get<std::int32_t>();
  return 1;
}

int ListBox::GetItemListCommand(CommandArgs args) {
  // args carries a caller-owned vector of strings. Texts are appended in item order, and whatever
  // the vector already held is kept.
  auto& texts = *static_cast<std::vector<std::string>*>(args.Data());
  for (const ListBoxItem& item : items_) texts.push_back(item.text);
  return 1;
}

int ListBox::DeleteItemCommand(CommandArgs) {
  if (SelectedItem() == nullptr) return 1;
  // The name index drops the item before the erase, while the reference to it is still valid.
  ChargeElementsMoved<std::uint64_t>(names_.Removed(*SelectedItem()));
  items_.Erase(static_cast<std::size_t>(selectedItem_));
  // After a delete, the selection goes to the first item, not to a neighbour, or to -1 when no
  // item is left.
  selectedItem_ = items_.empty() ? -1 : 0;
  return 1;
}

int ListBox::SetSelectedCommand(CommandArgs args) {
  const auto last = static_cast<std::int32_t>(items_.size()) - 1;
  // Clamped from above only: with 4 items, 9 becomes 3; with none, every value becomes at most -1.
  // Negative values are kept and read as no selection.
  selectedItem_ = std::min(args.Get<std::int32_t>(), last);
  return 1;
}

int ListBox::SelectByNameCommand(CommandArgs args) {
  // A name that is not found (a negative result) leaves the selection unchanged.
  const std::int32_t found = names_.Find(args.AsString(), items_.Items());
  if (found >= 0) selectedItem_ = found;
  return 1;
}

const ListBoxItem* ListBox::SelectedItem() const {
  // The cast to unsigned turns -1 and other negatives into huge values, so a single compare
  // rejects them.
  const auto index = static_cast<std::uint32_t>(selectedItem_);
  return index < items_.size() ? &items_[index] : nullptr;
}

// The arrows are acquired here too: a loaded list box knows only their
// names.
void ListBox::CollectResources(void* set) {
  auto& resources = *static_cast<ResourceSet*>(set);
  CollectNamed(prevMaterial_, prevMaterialName_, kMaterialResource, resources);
  CollectNamed(nextMaterial_, nextMaterialName_, kMaterialResource, resources);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    // Fixed gives write access to the item so that its material handle can be filled in.
    ListBoxItem& item = items_.Fixed(i);
    CollectNamed(item.material, item.materialName, kMaterialResource, resources);
  }
}

void ListBox::ChangeSelection(int delta) {
  // With no selection, nothing moves, no sound plays and no event is raised.
  if (SelectedItem() == nullptr) return;
  const auto count = static_cast<std::int32_t>(items_.size());
  std::int32_t index = selectedItem_;
  // Tries at most count steps, wrapping around. With 5 items, selection 0 and delta -1, it tries
  // 4, then 3, and so on, stopping at the first enabled item. If none is enabled, the selection
  // stays.
  for (std::int32_t step = 0; step < count; ++step) {
    // Adding count keeps the left operand non-negative for a delta of -1, because in C++ % of a
    // negative number gives a negative result.
    index = (index + delta + count) % count;
    if (items_[static_cast<std::size_t>(index)].itemFlags & ListBoxItem::kEnabled) {
      selectedItem_ = index;
      break;
    }
  }
  // The sound and the selection event fire even when the loop found no other enabled item and the
  // selection stayed.
  if (listBoxFlags_ & kActionSound) StartSkinActionSound();
  FireEvent(kOnListBoxSelectionChange, nullptr);
}

void ListBox::Precalculate() {
  JoinOwnerWindow();
  Window::Precalculate();
  // After loading, the first item flagged as default becomes the selection. Without one, the
  // selection stays as it was.
  const auto found = std::find_if(items_.begin(), items_.end(),
                                  [](const ListBoxItem& item) { return item.itemFlags & ListBoxItem::kDefault; });
  if (found != items_.end()) selectedItem_ = static_cast<std::int32_t>(found - items_.begin());
}

void ListBox::OnPointerEnter(const Vector3&) {
  // There is no IsLive check here, unlike Button. The sound and the over bit follow only when the
  // event call reports true.
  if (!FireEventStillHere(kEventOnInputOver, nullptr)) return;
  if (listBoxFlags_ & kHiliteSound) StartSkinHiliteSound();
  listBoxFlags_ |= kPointerOver;
}

void ListBox::OnPointerLeave(const Vector3&) {
  FireEvent(kEventOnInputOut, nullptr);
  listBoxFlags_ &= ~kPointerOver;
}

void ListBox::OnNavigate(const Vector3& pointer, int code) {
  const ScreenRect& rect = GetScreenRect();
  // The arrow rects are rebuilt on every navigate from the current screen rect, at full height and
  // navigationDimension_.x scaled wide. For example, left 100, right 300, arrow 20 and scale 1
  // give prev 100 to 120 and next 280 to 300.
  const float arrowWidth = navigationDimension_.x * layoutScale_.x;
  prevArrowRect_ = ScreenRect{rect.left, rect.top, rect.left + arrowWidth, rect.bottom};
  nextArrowRect_ = ScreenRect{rect.right - arrowWidth, rect.top, rect.right, rect.bottom};
  // A pointer strictly inside an arrow moves the selection whatever the code, and it does so
  // before OnInputDown fires. A Left or Right code moves the selection after that event.
  if (StrictlyInside(prevArrowRect_, pointer)) {
    ChangeSelection(-1);
  } else if (StrictlyInside(nextArrowRect_, pointer)) {
    ChangeSelection(+1);
  }
  if (!FireEventStillHere(kEventOnInputDown, nullptr)) return;
  // Left and Right codes move the selection only when the down event's call reports true.
  if (code == kWidgetLeft) ChangeSelection(-1);
  if (code == kWidgetRight) ChangeSelection(+1);
}

// The release always raises OnInputUp, whatever the code.
void ListBox::OnInput(const Vector3&, int) { FireEvent(kEventOnInputUp, nullptr); }

void ListBox::Draw() {
  if (!GetActive()) return;
  EngineServices* services = GetEngineServices();
  // The arrows and the selected text are queued only after the action has started; the base window
  // draws either way.
  if (services != nullptr && HasFlag(kFlagActionStarted)) {
    RenderQueue& queue = services->GetRenderQueue();
    const Color colour = DecorationColour(IsEnabled(), GetActionValue());
    const ScreenRect& rect = GetScreenRect();
    // All of the decorations share one depth: the world z plus navigationDimension_.z.
    const float z = GetWorldMatrix().m[14] + navigationDimension_.z;
    const SpriteDraw arrow{.width = navigationDimension_.x * layoutScale_.x,
                           .height = navigationDimension_.y * layoutScale_.y,
                           .colour = colour};
    if (Resource* prev = AcquiredServiceResource(prevMaterial_, prevMaterialName_, kMaterialResource)) {
      queue.QueueSprite(prev, {rect.left, rect.top, z}, arrow);
    }
    if (Resource* next = AcquiredServiceResource(nextMaterial_, nextMaterialName_, kMaterialResource)) {
      // The next arrow's left edge is the rect's right edge minus its scaled width, matching
      // nextArrowRect_ in OnNavigate.
      queue.QueueSprite(next, {rect.right - arrow.width, rect.top, z}, arrow);
    }
    if (const ListBoxItem* item = SelectedItem()) {
      const Vector3& anchor = GetTextAnchor();
      // Keeps the window's vertical alignment bits, shifted down by 8, and forces horizontal
      // centring. The text x is the middle of the rect; for example, left 100 and right 300 give
      // 200.
      const std::uint32_t flags = (windowFlags_ & kWindowAlignYMask) >> 8 | kWindowAlignCenterX;
      queue.QueueText(FontToDraw(), item->text.c_str(), {(rect.right - rect.left) * 0.5f + rect.left, anchor.y, anchor.z},
                      colour, {.scaleX = layoutScale_.x, .scaleY = layoutScale_.y, .flags = flags});
    }
  }
  Window::Draw();
}

// Layout: the Window record; [version >= 1] flags, the item count and per
// item its material name, text, [version > 7] value and number, and flags;
// [version >= 48] the arrows' names and size.
bool ListBox::Serialize(SerializeStream& stream) {
  if (!Window::Serialize(stream)) return false;
  const auto version = static_cast<std::uint32_t>(stream.GetVersion());
  if (version >= 1) {
    // The pointer-over bit is left out of the file, as in Button and CheckBox.
    stream.SerializeFlags(listBoxFlags_, kPointerOver);
    // A failed item read returns here, before the arrow fields, so the rest of the record is not
    // read.
    if (!SerializeItems(stream)) return false;
  }
  if (version >= kFirstVersionWithArrows) {
    stream.SerializeString(nextMaterialName_);
    stream.SerializeString(prevMaterialName_);
    stream.Serialize(navigationDimension_);
  }
  return !stream.Failed();
}

bool ListBox::SerializeItems(SerializeStream& stream) {
  // On write, count is the list size; on read, it is overwritten with the value from the file.
  auto count = static_cast<std::int32_t>(items_.size());
  stream.Serialize(count);
  if (!stream.IsWriting()) {
    // Negative or oversized counts are refused before any item is made. CountFitsStream weighs
    // count times kItemBytes (12), so 1000 items need room for at least 12000 bytes.
    if (stream.Failed() || count < 0 || !CountFitsStream(stream, static_cast<std::uint64_t>(count), kItemBytes)) {
      stream.MarkFailed();
      return false;
    }
  }
  // Read once, so every item in one record uses the same layout.
  const bool withValues = static_cast<std::uint32_t>(stream.GetVersion()) >= kFirstVersionWithItemValues;
  std::uint64_t order = 0;
  const auto serializeItem = [&stream, withValues, &order](ListBoxItem& item) {
    // Loaded items get orders 0, 1, 2 and so on in file order; the order itself is never stored.
    if (!stream.IsWriting()) item.order = order++;
    stream.SerializeString(item.materialName);
    stream.SerializeString(item.text);
    if (withValues) {
      stream.Serialize(item.value);
      stream.Serialize(item.number);
    }
    stream.Serialize(item.itemFlags);
  };
  // The same lambda runs over count items for both writing and reading.
  items_.SerializeEach(stream.IsWriting(), static_cast<std::size_t>(count), serializeItem);
  // After a read, the name index is rebuilt from the whole new list in one call rather than item
  // by item.
  if (!stream.IsWriting()) names_.Replaced(items_.Items());
  return !stream.Failed();
}

}  // namespace tge
