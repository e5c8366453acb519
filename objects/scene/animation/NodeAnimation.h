// NodeAnimation (class 76): travels a tree of ordinary objects used as
// nodes, one segment per 1/speed seconds. At each node it chooses the next:
// towards the children (a random one) or towards the parent, and turns back
// at its start node and its end node, raising events there. It never picks
// itself as a node, and with no node to go on to it stays where it is.
// Its position, the lerp between two nodes' world positions pulled 0.3
// units towards the camera, is written as its local one, so it keeps a
// world-space transform.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/NotCopied.h"
#include "core/registry/CommandTable.h"
#include "core/object/Object.h"
#include "core/object/ObjectRef.h"

namespace tge {

// Bits of the node flags.
inline constexpr std::uint32_t kNodeStartDirectionUp = 0x1;
// Set while the walk heads for children: running state, never saved.
inline constexpr std::uint32_t kNodeTowardsChildren = 0x2;
inline constexpr std::uint32_t kNodeEnableNodeEvent = 0x4;
inline constexpr std::uint32_t kNodeEnableStartEndEvent = 0x8;

class NodeAnimation : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetNodeAnimationStartDirectionUp = 19000,
    kGetNodeAnimationStartDirectionUp = 19001,
    kSetNodeAnimationStartNode = 19002,
    kGetNodeAnimationStartNode = 19003,
    kSetNodeAnimationEndNode = 19004,
    kGetNodeAnimationEndNode = 19005,
    kSetNodeAnimationSpeed = 19006,
    kGetNodeAnimationSpeed = 19007,
    kSetNodeAnimationEnableNodeEvent = 19008,
    kGetNodeAnimationEnableNodeEvent = 19009,
    kSetNodeAnimationEnableStartEndEvent = 19010,
    kGetNodeAnimationEnableStartEndEvent = 19011,
    kOnNodeAnimationNode = 19012,
    kOnNodeAnimationEndNode = 19013,
    kOnNodeAnimationStartNode = 19014,
  };

  // How far the position is pulled towards the camera.
  static constexpr float kCameraPull = 0.3f;

  static std::span<const CommandEntry<NodeAnimation>> Commands();
  static const CommandEntry<NodeAnimation> kCommands[];

  NodeAnimation();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Update() override;
  void Precalculate() override;

  // Resolves the start and end nodes and sets off from the start node.
  void Restart();

  Object* GetCurrentNode() const { return run_.current.Get(); }
  Object* GetNextNode() const { return run_.next.Get(); }
  float GetProgress() const { return progress_; }

 protected:
  friend class ObjectFactory;
  NodeAnimation(const NodeAnimation&) = default;

 private:

  bool StartsUp() const { return (nodeFlags_ & kNodeStartDirectionUp) != 0; }
  // A random child of node other than this object; null when there is none.
  Object* RandomChild(const Object& node) const;
  void SetTowardsChildren(bool on);
  // Moves on from the node just reached, raising the node's events; false
  // when their scripts deleted this object.
  bool ReachNode();
  void Place();

  std::string startName_;
  std::string endName_;
  float speed_ = 1.0f;
  float progress_ = 0;
  std::uint32_t nodeFlags_ = kNodeStartDirectionUp;

  // The nodes of the walk: where it starts and ends, the one it left and the
  // one it heads for. A copy finds its own.
  struct Runtime {
    ObjectRef<Object> start;
    ObjectRef<Object> end;
    ObjectRef<Object> current;
    ObjectRef<Object> next;
  };
  NotCopied<Runtime> run_;
};

// Hands the type's reference text (NodeAnimationDocs.cpp) to the registry.
void DescribeNodeAnimation();

}  // namespace tge
