// ListBox (class 47): a widget holding a list of items that shows the
// selected item's text between a previous and a next arrow. A click on an
// arrow, or Left and Right, step the selection to the previous or next
// enabled item, wrapping around. The selection is also the item the
// ListBoxItem* properties read and write; an index outside the list (a
// script may set any) selects nothing, so no access leaves the list.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/NamedEntries.h"
#include "core/math/Vector.h"
#include "core/object/ChargedList.h"
#include "objects/ui/widgets/Window.h"

namespace tge {

struct ListBoxItem {
  static constexpr std::uint32_t kDefault = 0x1;
  static constexpr std::uint32_t kEnabled = 0x2;

  ResourceRef material;
  std::string materialName;
  std::string text;
  float value = 0;
  std::int32_t number = 0;
  std::uint32_t itemFlags = kEnabled;
  // Grows along the items, never saved (ListBoxNames finds items by it).
  std::uint64_t order = 0;
};
inline std::size_t StorageBytes(const ListBoxItem& item) { return item.materialName.capacity() + item.text.capacity(); }
using ListBoxNames = NamedEntries<ListBoxItem, &ListBoxItem::text>;

class ListBox : public Window {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetListBoxNextMaterial = 11750,
    kGetListBoxNextMaterial = 11751,
    kSetListBoxPrevMaterial = 11752,
    kGetListBoxPrevMaterial = 11753,
    kSetListBoxNavigationDimension = 11754,
    kGetListBoxNavigationDimension = 11755,
    kSetListBoxVertical = 11756,
    kGetListBoxVertical = 11757,
    kSetUseStandardListBoxFocusHilite = 11758,
    kGetUseStandardListBoxFocusHilite = 11759,
    kSetUseStandardListBoxOverHilite = 11760,
    kGetUseStandardListBoxOverHilite = 11761,
    kSetUseStandardListBoxHiliteSound = 11762,
    kGetUseStandardListBoxHiliteSound = 11763,
    kSetUseStandardListBoxActionSound = 11764,
    kGetUseStandardListBoxActionSound = 11765,
    kAddListBoxItem = 11766,
    kSetListBoxItemList = 11767,
    kGetListBoxItemList = 11768,
    kDeleteListBoxItem = 11769,
    kSetListBoxItemMaterial = 11770,
    kGetListBoxItemMaterial = 11771,
    kSetListBoxItemText = 11772,
    kGetListBoxItemText = 11773,
    kSetListBoxItemDefaultItem = 11774,
    kGetListBoxItemDefaultItem = 11775,
    kSetListBoxItemEnable = 11776,
    kGetListBoxItemEnable = 11777,
    kSetListBoxItemFloat = 11778,
    kGetListBoxItemFloat = 11779,
    kSetListBoxItemUInt = 11780,
    kGetListBoxItemUInt = 11781,
    kSetSelectedListBoxItem = 11782,
    kGetSelectedListBoxItem = 11783,
    kSelectListBoxItemByName = 11784,
    kOnListBoxSelectionChange = 11785,
    kOnListBoxItemInputOver = 11786,
    kOnListBoxItemInputOut = 11787,
    kOnListBoxItemInputDown = 11788,
    kOnListBoxItemInputUp = 11789,
  };

  static std::span<const CommandEntry<ListBox>> Commands();
  static const CommandEntry<ListBox> kCommands[];

  ListBox();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Draw() override;
  void Precalculate() override;
  void OnPointerEnter(const Vector3& pointer) override;
  void OnPointerLeave(const Vector3& pointer) override;
  void OnNavigate(const Vector3& pointer, int code) override;
  void OnInput(const Vector3& pointer, int code) override;

  const std::vector<ListBoxItem>& GetItems() const { return items_.Items(); }
  std::int32_t GetSelectedIndex() const { return selectedItem_; }
  // Steps the selection by delta (-1 or +1) to the next enabled item.
  void ChangeSelection(int delta);

 protected:
  friend class ObjectFactory;
  ListBox(const ListBox&) = default;

 private:
  static constexpr std::uint32_t kHiliteSound = 0x20;
  static constexpr std::uint32_t kActionSound = 0x40;
  static constexpr std::uint32_t kVertical = 0x80;
  static constexpr std::uint32_t kPointerOver = 0x10000;

  template <auto Field>
  int SetItemField(CommandArgs args);
  template <auto Field>
  int GetItemField(CommandArgs args);
  template <std::uint32_t Bit>
  int SetItemFlagCommand(CommandArgs args);
  template <std::uint32_t Bit>
  int GetItemFlagCommand(CommandArgs args);
  template <auto Name, auto Material>
  int SetArrowCommand(CommandArgs args);
  int AddItemCommand(CommandArgs args);
  int SetItemListCommand(CommandArgs args);
  int GetItemListCommand(CommandArgs args);
  int DeleteItemCommand(CommandArgs args);
  int SetSelectedCommand(CommandArgs args);
  int SelectByNameCommand(CommandArgs args);
  // The selected item; null when the selection is outside the list.
  const ListBoxItem* SelectedItem() const;
  void CollectResources(void* set);
  bool SerializeItems(SerializeStream& stream);

  ChargedList<ListBoxItem> items_;
  ListBoxNames names_;
  std::int32_t selectedItem_ = -1;
  ResourceRef nextMaterial_;
  std::string nextMaterialName_;
  ResourceRef prevMaterial_;
  std::string prevMaterialName_;
  Vector3 navigationDimension_{32, 32, 1};
  ScreenRect nextArrowRect_;
  ScreenRect prevArrowRect_;
  std::uint32_t listBoxFlags_ = kHiliteSound | kActionSound;
};

// Hands the type's reference text (ListBoxDocs.cpp) to the registry.
void DescribeListBox();

}  // namespace tge
