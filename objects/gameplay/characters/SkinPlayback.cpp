/*
 * Forwards each playback call to the referenced SkinMesh when there is one. PlayingLength reads
 * the length of the entry at the current entry index.
 */
#include "objects/gameplay/characters/SkinPlayback.h"

#include "objects/scene/animation/SkinMesh.h"

namespace tge {

void SkinPlayback::PlayNow(const std::string& name) const {
  if (SkinMesh* skin = Get()) skin->SetSkinMeshAnimation(name, 0);
}

void SkinPlayback::PlayNext(const std::string& name) const {
  if (SkinMesh* skin = Get()) skin->QueueOrStartAnimation(name);
}

void SkinPlayback::QueueNext(const std::string& name) const {
  if (SkinMesh* skin = Get()) skin->SetSkinMeshNextAnimation(name);
}

float SkinPlayback::PlayingLength() const {
  const SkinMesh* skin = Get();
  return skin != nullptr ? skin->GetAnimationLength(skin->GetCurrentEntryIndex()) : 0.0f;
}

}  // namespace tge
