/*
 * Answers the UI's queries for skin sprites, fonts, sounds, the window colour, the cursor and the
 * screen scale by forwarding each one to the engine it holds. Nothing is cached, so every call
 * reads the engine's current value. Background and highlight sprites are looked up by class id;
 * the other skin items are looked up by a fixed skin key.
 */
#include "engine/EngineUiHooks.h"

#include "engine/Engine.h"

namespace tge {

Resource* EngineUiHooks::GetBgSprite(int classId) const { return engine_.GetSkinBgSprite(classId); }

Resource* EngineUiHooks::GetHiliteSprite(int classId) const { return engine_.GetSkinHiliteSprite(classId); }

Resource* EngineUiHooks::GetWindowFont() const { return engine_.GetSkinResource(kSkinWindowFont); }

Resource* EngineUiHooks::GetWindowBigFont() const { return engine_.GetSkinResource(kSkinWindowBigFont); }

Color EngineUiHooks::GetWindowBgColor() const { return engine_.GetSkinColor(kSkinWindowBgColor); }

Resource* EngineUiHooks::GetButtonHiliteSound() const { return engine_.GetSkinResource(kSkinButtonHiliteSound); }

Resource* EngineUiHooks::GetButtonActionSound() const { return engine_.GetSkinResource(kSkinButtonActionSound); }

Resource* EngineUiHooks::GetSliderPositionSprite() { return engine_.GetSkinResource(kSkinSliderPositionSprite); }

Resource* EngineUiHooks::GetCheckBoxCheckedSprite() { return engine_.GetSkinResource(kSkinCheckBoxCheckedSprite); }

bool EngineUiHooks::GetCursorActive() const { return engine_.GetCursorActive(); }

Vector3 EngineUiHooks::GetCursorPosition() const { return engine_.GetCursorPosition(); }

float EngineUiHooks::GetScreenScaleX() const { return engine_.GetScreenScaleX(); }

float EngineUiHooks::GetScreenScaleY() const { return engine_.GetScreenScaleY(); }

}  // namespace tge
