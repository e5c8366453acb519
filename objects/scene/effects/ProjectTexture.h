// ProjectTexture (class 86): projects a material onto the level like a slide
// projector. Each frame it gathers the global collector's triangles near
// itself and queues them again with its material, whose texture coordinates
// come from a matrix that takes camera-space positions into the projector's
// frustum and on into the texture.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/NotCopied.h"
#include "core/registry/CommandTable.h"
#include "core/object/Object.h"
#include "core/math/Matrix4.h"
#include "objects/scene/NamedMaterial.h"

namespace tge {

struct CollectorTriangleList;

class ProjectTexture : public Object {
 public:
  // The ids of its commands and events by their names, and of each
  // property's setter and getter, as scripts name them.
  enum CommandId {
    kSetProjectTextureFov = 21500,
    kGetProjectTextureFov = 21501,
    kSetProjectTextureAspect = 21502,
    kGetProjectTextureAspect = 21503,
    kSetProjectTextureNear = 21504,
    kGetProjectTextureNear = 21505,
    kSetProjectTextureFar = 21506,
    kGetProjectTextureFar = 21507,
    kSetProjectTextureMaterial = 21508,
    kGetProjectTextureMaterial = 21509,
  };

  static std::span<const CommandEntry<ProjectTexture>> Commands();
  static const CommandEntry<ProjectTexture> kCommands[];

  ProjectTexture();

  int ExecuteCommand(std::uint32_t id, void* args) override;
  bool Serialize(SerializeStream& stream) override;
  void Draw() override;
  void Precalculate() override;

  const CollectorTriangleList* GetTriangleList() const { return run_.list.get(); }
  // The matrix of the last draw.
  const Matrix4& GetTextureMatrix() const { return run_.textureMatrix; }
  // From camera space into the texture, with the divide by projector depth
  // left to the third coordinate; false for a frustum that is no frustum.
  bool BuildTextureMatrix(Matrix4& out, const Matrix4& view);

 protected:
  friend class ObjectFactory;
  ProjectTexture(const ProjectTexture&) = default;

 private:
  int SetMaterialCommand(CommandArgs args);
  int GetMaterialCommand(CommandArgs args);

  float fov_ = 1.0f;
  float aspect_ = 1.333f;
  float near_ = 0.1f;
  float far_ = 5.0f;
  NamedMaterial material_;
  std::uint32_t spare_ = 0;

  // What the projection holds while it runs: the triangles gathered under it
  // and the matrix projecting the texture onto them, clip space to texture
  // space until the first draw. A copy starts with neither.
  struct Runtime {
    Runtime();
    std::shared_ptr<CollectorTriangleList> list;
    Matrix4 textureMatrix;
  };
  NotCopied<Runtime> run_;
};

// Hands the type's reference text (ProjectTextureDocs.cpp) to the registry.
void DescribeProjectTexture();

}  // namespace tge
