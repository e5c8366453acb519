// FilmGrain's command table, grain, specks, scratches and file record.
#include "objects/scene/FilmGrain.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "core/registry/BaseCommandIds.h"
#include "core/registry/ClassIds.h"
#include "core/registry/ObjectFactory.h"
#include "core/files/SerializeStream.h"
#include "core/math/Random.h"
#include "services/EngineServices.h"
#include "services/resources/MaterialResource.h"
#include "services/resources/Resource.h"
#include "services/resources/ResourceSet.h"
#include "services/resources/ResourceType.h"
#include "services/resources/TextureResource.h"

namespace tge {
namespace {

// Depth values: kQuadDepth is the z of every grain-quad corner, kGrainQueueDepth the depth the
// quad is queued at, and kSpeckDepth the z of each speck and of the scratch sprite.
constexpr float kQuadDepth = 0.99f;
constexpr float kGrainQueueDepth = 2000.0f;
// Grey level of the grain quad's vertex colour, used for all four channels, alpha included.
constexpr float kGrainShade = 0.8f;
// The grain's window is three quarters as tall as it is wide.
constexpr float kGrainAspect = 0.75f;
constexpr float kSpeckDepth = 100.0f;
// The grey of the one speck in four that is lit; the others are black.
constexpr float kLitSpeck = 0.7f;
// Scratch sprite width, then how fast (radians per second of remaining time) and how far (screen
// units either side) the scratch wobbles.
constexpr float kScratchWidth = 16.0f;
constexpr float kScratchWobbleRate = 20.0f;
constexpr float kScratchWobble = 20.0f;
// A light scratch is this grey with this fraction of the strength as alpha; a dark one is black at
// full strength.
constexpr float kScratchLight = 0.9f;
constexpr float kScratchLightAlpha = 0.6f;
// Files from this version on carry each entry's width and height.
constexpr int kFirstVersionWithEntrySize = 30;
// A stored entry: its name's length and a spare word, then its size.
constexpr std::uint64_t kMinEntryBytes = 8;
// The two floats, width and height, added to the minimum entry size from version 30 on.
constexpr std::uint64_t kEntrySizeBytes = 8;

// A value from 0 to 0.999 in steps of 0.001, used to offset the grain texture window.
float RandomFraction() { return float(Rand() % 1000) * 0.001f; }

}  // namespace

// clang-format off
using F = FilmGrain;
// Each row gives the command id, the name scripts use, its kind, flags, argument types, then the
// handler and, for properties, the getter. The line and detail lists share the same templates,
// told apart by the list and selection members each is instantiated with. The width and height
// rows act on the selected detail only.
constexpr CommandEntry<FilmGrain> FilmGrain::kCommands[] = {
    {kSetFilmGrainMaterial, "FilmGrainMaterial", P, 0, {kValueString}, Member<&F::SetMaterialCommand>, Member<&F::GetMaterialCommand>},
    {kAddFilmGrainLineMaterial, "AddFilmGrainLineMaterial", C, 0, {kValueString}, Member<&F::AddEntryCommand<&F::lines_, &F::currentLine_>>},
    {kSetFilmGrainLineMaterialList, "SetFilmGrainLineMaterialList", C, 0, {kValueDword}, Member<&F::SetCurrentCommand<&F::currentLine_>>},
    {kGetFilmGrainLineMaterialList, "GetFilmGrainLineMaterialList", C, kCommandObjectBlock, {kValuePointer}, Member<&F::GetNamesCommand<&F::lines_>>},
    {kDeleteFilmGrainLineMaterial, "DeleteFilmGrainLineMaterial", C, 0, {}, Member<&F::DeleteEntryCommand<&F::lines_, &F::currentLine_>>},
    {kAddFilmGrainDetailMaterial, "AddFilmGrainDetailMaterial", C, 0, {kValueString}, Member<&F::AddEntryCommand<&F::details_, &F::currentDetail_>>},
    {kSetFilmGrainDetailMaterialList, "SetFilmGrainDetailMaterialList", C, 0, {kValueDword}, Member<&F::SetCurrentCommand<&F::currentDetail_>>},
    {kGetFilmGrainDetailMaterialList, "GetFilmGrainDetailMaterialList", C, kCommandObjectBlock, {kValuePointer}, Member<&F::GetNamesCommand<&F::details_>>},
    {kDeleteFilmGrainDetailMaterial, "DeleteFilmGrainDetailMaterial", C, 0, {}, Member<&F::DeleteEntryCommand<&F::details_, &F::currentDetail_>>},
    {kSetFilmGrainDetailWidth, "FilmGrainDetailWidth", P, 0, {kValueFloat}, Member<&F::SetDetailField<&FilmGrainEntry::width>>, Member<&F::GetDetailField<&FilmGrainEntry::width>>},
    {kSetFilmGrainDetailHeight, "FilmGrainDetailHeight", P, 0, {kValueFloat}, Member<&F::SetDetailField<&FilmGrainEntry::height>>, Member<&F::GetDetailField<&FilmGrainEntry::height>>},
};

std::span<const CommandEntry<FilmGrain>> FilmGrain::Commands() { return kCommands; }
// clang-format on

FilmGrain::FilmGrain() : Object(kClassFilmGrain) {}

// A command found in the table returns its handler's answer at once. A resource-collection request
// is served here and then still passed on to Object, as is every other id the table does not hold.
int FilmGrain::ExecuteCommand(std::uint32_t id, void* args) {
  static constexpr CommandHandlers<FilmGrain> handlers(kClassFilmGrain, {kCommands});
  if (const auto answer = handlers.Run(*this, id, args)) return *answer;
  if (id == kCommandCollectResources && args != nullptr) {
    CollectResources(*static_cast<ResourceSet*>(args));
  }
  return Object::ExecuteCommand(id, args);
}

// The material in hand goes, so the next draw takes the one now named.
int FilmGrain::SetMaterialCommand(CommandArgs args) {
  materialName_ = args.AsString();
  material_.Reset();
  return 1;
}

int FilmGrain::GetMaterialCommand(CommandArgs args) {
  // Writes the name into the caller's string argument.
  args.AsString() = materialName_;
  return 1;
}

template <FilmGrain::List Entries, FilmGrain::Index Current>
int FilmGrain::AddEntryCommand(CommandArgs args) {
  // The operation name is chosen from the list member, so each instantiation reports under its own
  // command name.
  const char* operation = Entries == &FilmGrain::lines_ ? "AddFilmGrainLineMaterial" : "AddFilmGrainDetailMaterial";
  // The push is refused past kMaxEntries. Only a successful add makes the new entry the selection,
  // so a refused add keeps the old selection.
  if ((this->*Entries).TryPushBack(*this, operation, FilmGrainEntry{args.AsString(), {}}, {kMaxEntries, "materials"})) {
    this->*Current = std::int32_t((this->*Entries).size()) - 1;
  }
  return 1;
}

template <FilmGrain::Index Current>
int FilmGrain::SetCurrentCommand(CommandArgs args) {
  // Any value is accepted. A negative or out-of-range index makes later delete, width and height
  // commands do nothing.
  this->*Current = args.Get<std::int32_t>();
  return 1;
}

template <FilmGrain::List Entries>
int FilmGrain::GetNamesCommand(CommandArgs args) {
  // The argument must point to a vector of strings. Names are appended in list order, and whatever
  // the vector already holds stays in it.
  auto& names = *static_cast<std::vector<std::string>*>(args.Data());
  for (const FilmGrainEntry& entry : this->*Entries) names.push_back(entry.name);
  return 1;
}

template <FilmGrain::List Entries, FilmGrain::Index Current>
int FilmGrain::DeleteEntryCommand(CommandArgs) {
  auto& entries = this->*Entries;
  // A negative selection turns into a large unsigned value and fails the bound check, so -1 means
  // none selected.
  const auto at = std::uint32_t(this->*Current);
  if (at < entries.size()) {
    entries.Erase(at);
    // After an erase nothing is selected, so a second delete without a new selection does nothing
    // rather than removing the next entry.
    this->*Current = -1;
  }
  return 1;
}

const FilmGrainEntry* FilmGrain::SelectedDetail() const {
  // The same unsigned cast as in delete: a negative or too large selection gives null.
  const auto at = std::uint32_t(currentDetail_);
  return at < details_.size() ? &details_[at] : nullptr;
}

template <auto Field>
int FilmGrain::SetDetailField(CommandArgs args) {
  // Fixed yields a writable entry. The value is dropped without notice when no detail is selected.
  if (SelectedDetail() != nullptr) details_.Fixed(std::uint32_t(currentDetail_)).*Field = args.Get<float>();
  return 1;
}

template <auto Field>
int FilmGrain::GetDetailField(CommandArgs args) {
  // With no detail selected, the argument is left untouched.
  if (const FilmGrainEntry* entry = SelectedDetail()) args.Set(entry->*Field);
  return 1;
}

void FilmGrain::AcquireMaterials() {
  // On each call, every line and detail entry's reference is handed, with its name, to
  // AcquiredServiceResource.
  for (auto* list : {&lines_, &details_}) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      FilmGrainEntry& entry = list->Fixed(i);
      AcquiredServiceResource(entry.material, entry.name, kMaterialResource);
    }
  }
  // The grain material is acquired only while no reference is held and a name is set.
  // SetMaterialCommand and loading clear the reference to force a new acquisition.
  if (material_ || materialName_.empty()) return;
  material_ = AcquireServiceResource(materialName_, kMaterialResource);
  // Texture 0 of the material gives the width JumpGrain uses. A reported width of 0 keeps the
  // earlier value.
  const int width = GetTextureInfo(GetMaterialTexture(material_.Get(), 0)).width;
  if (width != 0) grainTextureWidth_ = float(width);
}

void FilmGrain::CollectResources(ResourceSet& set) {
  // Acquiring first means a load pass collects current references even before the first draw.
  AcquireMaterials();
  set.AddToResourceSet(material_.Get());
  for (auto* list : {&lines_, &details_}) {
    for (const FilmGrainEntry& entry : *list) set.AddToResourceSet(entry.material.Get());
  }
}

void FilmGrain::Precalculate() {
  EngineServices* services = GetEngineServices();
  // Missing services or a negative size give 0, and a 0 width or height stops Draw from drawing
  // grain, specks or scratch.
  screenWidth_ = services != nullptr ? std::uint32_t(std::max(services->GetScreenWidth(), 0)) : 0;
  screenHeight_ = services != nullptr ? std::uint32_t(std::max(services->GetScreenHeight(), 0)) : 0;
  const float w = float(screenWidth_), h = float(screenHeight_);
  const std::uint32_t colour = ColorToDword(Color{kGrainShade, kGrainShade, kGrainShade, kGrainShade});
  // The corners are (0,0), (w,0), (0,h), (w,h) in that order; a 1280 by 720 screen gives (0,0),
  // (1280,0), (0,720), (1280,720).
  const float corners[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
  for (std::size_t i = 0; i < quad_.size(); ++i) {
    // Position and colour are rebuilt, but each corner keeps the texture coordinates JumpGrain
    // last gave it. Both loops use the same corner order.
    quad_[i] = {corners[i][0], corners[i][1], kQuadDepth, 1.0f, colour, quad_[i].u, quad_[i].v};
  }
  Object::Precalculate();
}

// A grain texture of unknown width counts as one as wide as the screen.
void FilmGrain::JumpGrain() {
  const float textureWidth = grainTextureWidth_ != 0 ? grainTextureWidth_ : float(screenWidth_);
  // r is how many texture widths span the screen. A 1280-wide screen with a 256-wide texture gives
  // r = 5, so u runs from gu to gu + 5 and v from gv to gv + 3.75.
  const float r = float(screenWidth_) / textureWidth;
  const float gu = RandomFraction(), gv = RandomFraction();
  const float uv[4][2] = {{gu, gv}, {gu + r, gv}, {gu, gv + kGrainAspect * r}, {gu + r, gv + kGrainAspect * r}};
  for (std::size_t i = 0; i < quad_.size(); ++i) {
    quad_[i].u = uv[i][0];
    quad_[i].v = uv[i][1];
  }
}

void FilmGrain::MakeSpecks(float strength) {
  if (details_.empty()) return;
  // A jump always makes six specks. With no detail entries the function returned above, and the
  // specks made earlier stay as they were.
  specks_.resize(kSpecks);
  for (FilmGrainSpeck& speck : specks_) {
    // Each speck picks a detail entry at random and shares its material reference.
    const FilmGrainEntry& entry = details_[std::size_t(Rand()) % details_.size()];
    speck.material = entry.material;
    // Positions are whole screen units below the width and height; Draw makes sure both are
    // non-zero before this runs.
    const float x = float(std::uint32_t(Rand()) % screenWidth_);
    const float y = float(std::uint32_t(Rand()) % screenHeight_);
    speck.position = {x, y, kSpeckDepth};
    // The size is the entry's size plus 0 to 31, so a default 32 entry gives 32 to 63.
    speck.width = entry.width + float(Rand() % 32);
    speck.height = entry.height + float(Rand() % 32);
    // One speck in four is light grey. The alpha is the strength at the moment of the jump and
    // stays until the next jump.
    const float grey = Rand() % 4 == 0 ? kLitSpeck : 0.0f;
    speck.colour = {grey, grey, grey, strength};
  }
}

void FilmGrain::DrawGrain(float strength, float dt) {
  // Without a grain material, or with no strength, the timer stops, so neither the window nor the
  // specks change.
  if (!material_ || strength <= 0) return;
  grainTimer_ += dt;
  // Past the interval the timer restarts from 0 and the overshoot is dropped; then the window
  // jumps and new specks are made.
  if (grainTimer_ > kGrainInterval) {
    grainTimer_ = 0;
    JumpGrain();
    MakeSpecks(strength);
  }
  GetEngineServices()->GetRenderQueue().QueueScreenQuad(material_.Get(), quad_, kGrainQueueDepth);
}

// The scratch's line entry is checked at every draw: the list may have
// shrunk since the scratch began.
void FilmGrain::DrawScratch(float strength, float dt) {
  if (lines_.empty()) return;
  // scratchGap_ starts at 0, so the first draw with a positive dt starts a scratch at once.
  scratchGap_ -= dt;
  if (scratchGap_ < 0) {
    // A scratch lasts 1, 2 or 3 seconds. The next one starts when the gap runs out, which is the
    // duration plus 0 or 1 second: a 2 s scratch with a 3 s gap leaves 1 s clear between
    // scratches.
    scratchTime_ = float(1 + Rand() % 3);
    scratchGap_ = scratchTime_ + float(Rand() % 2);
    // Half the scratches are black at full strength and half are light grey at 0.6 of it. The
    // strength is fixed when the scratch starts.
    scratchColour_ = Rand() % 2 == 0 ? Color{0, 0, 0, strength}
                                     : Color{kScratchLight, kScratchLight, kScratchLight, kScratchLightAlpha * strength};
    scratchX_ = float(std::uint32_t(Rand()) % screenWidth_);
    scratchIndex_ = std::uint32_t(Rand()) % std::uint32_t(lines_.size());
  }
  // Between scratches the time is at or below 0 and nothing is drawn.
  if (scratchTime_ <= 0) return;
  scratchTime_ -= dt;
  if (scratchIndex_ >= lines_.size()) return;
  // x swings up to 20 units either side of the start column as the remaining time counts down.
  const float x = std::sin(scratchTime_ * kScratchWobbleRate) * kScratchWobble + scratchX_;
  // A full-height strip 16 units wide, starting at y 0.
  GetEngineServices()->GetRenderQueue().QueueSprite(
      lines_[scratchIndex_].material.Get(), {x, 0, kSpeckDepth},
      {.width = kScratchWidth, .height = float(screenHeight_), .colour = scratchColour_});
}

void FilmGrain::Draw() {
  if (!GetActive()) return;
  // Drawing needs a started action, services, and a screen size known from Precalculate.
  if (HasFlag(kFlagActionStarted) && GetEngineServices() != nullptr && screenWidth_ != 0 && screenHeight_ != 0) {
    // Materials are acquired every frame, so a newly named grain or an added entry shows on the
    // next draw.
    AcquireMaterials();
    const float strength = GetActionValue();
    const float dt = GetFrameTime();
    DrawGrain(strength, dt);
    RenderQueue& queue = GetEngineServices()->GetRenderQueue();
    // Specks are queued every frame from the list the last jump built, after the grain and before
    // the scratch.
    for (const FilmGrainSpeck& speck : specks_) {
      queue.QueueSprite(speck.material.Get(), speck.position,
                        {.width = speck.width, .height = speck.height, .colour = speck.colour});
    }
    DrawScratch(strength, dt);
  }
  // This is reached whenever the object is active, whether or not it drew.
  Object::Draw();
}

bool FilmGrain::SerializeEntries(SerializeStream& stream, ChargedList<FilmGrainEntry>& entries) {
  // Entries carry width and height only from version 30 on; older files leave them at their
  // defaults.
  const bool sized = stream.GetVersion() >= kFirstVersionWithEntrySize;
  auto count = std::uint32_t(entries.size());
  // When writing, the count comes from the list; when reading, it is replaced by the stored count.
  stream.Serialize(count);
  if (!stream.IsWriting()) {
    // Before any entry is made, a read count is checked with CountFitsStream against at least 8
    // bytes per entry, or 16 with sizes. A count that fails marks the stream failed.
    if (stream.Failed() || !CountFitsStream(stream, count, kMinEntryBytes + (sized ? kEntrySizeBytes : 0))) {
      stream.MarkFailed();
      return false;
    }
  }
  // Each entry is its name, then a spare word written as 0 and dropped on reading, then from
  // version 30 its width and height.
  entries.SerializeEach(stream.IsWriting(), count, [&stream, sized](FilmGrainEntry& entry) {
    stream.SerializeString(entry.name);
    std::uint32_t spare = 0;
    stream.Serialize(spare);
    if (sized) {
      stream.Serialize(entry.width);
      stream.Serialize(entry.height);
    }
  });
  return !stream.Failed();
}

bool FilmGrain::Serialize(SerializeStream& stream) {
  if (!Object::Serialize(stream)) return false;
  // Files before version 1 hold only the Object part.
  if (stream.GetVersion() < 1) return !stream.Failed();
  stream.Serialize(spare_);
  stream.SerializeString(materialName_);
  // A load clears the held material, so the next acquisition uses the loaded name.
  if (!stream.IsWriting()) material_.Reset();
  // Lines are stored before details, and the details are skipped once the lines fail.
  return SerializeEntries(stream, lines_) && SerializeEntries(stream, details_);
}

}  // namespace tge
