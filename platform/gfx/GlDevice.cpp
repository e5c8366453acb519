/*
 * Creates and runs the OpenGL device. Create sets the context attributes, makes a 3.3 core context
 * and checks it; Initialise then builds the default fixed-function program, the present program
 * and the shared GL objects. Draws and clears go into a back-buffer framebuffer whose colour is a
 * texture. DoPresent draws that texture through the present program into the window's own
 * framebuffer, with the gamma ramp on unit 1, then swaps. DoReset only remakes the back buffer at
 * the new size, and a render target without a complete framebuffer falls back to the back buffer.
 */
#include "platform/gfx/GlDevice.h"

#include <SDL.h>

#include <algorithm>

#include "platform/gfx/GlResources.h"
#include "platform/gfx/GlShaders.h"
#include "platform/window/XErrorTrap.h"

namespace tge::gfx {
namespace {

// What the driver gives when asked for no version in particular, for the
// message when the version the engine needs was refused; empty when it
// gives nothing either.
std::string OfferedVersion(SDL_Window* window) {
  // Drops the 3.3 core request so the probe gets whatever the driver makes by default; the
  // attributes are set again before returning, so later attempts still ask for 3.3 core.
  SDL_GL_ResetAttributes();
  SDL_GLContext probe = SDL_GL_CreateContext(window);
  std::string version;
  if (probe != nullptr) {
    // SDL makes a new context current, so this reads the probe's version; a null string leaves the
    // result empty.
    if (const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION))) version = text;
    SDL_GL_DeleteContext(probe);
  }
  GlDevice::PrepareWindowAttributes();
  return version;
}

}  // namespace

void GlDevice::PrepareWindowAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

std::unique_ptr<GlDevice> GlDevice::Create(SDL_Window* window, const PresentParameters& parameters,
                                           std::string& error) {
  // A missing window or a zero width or height is refused before any context is made.
  if (window == nullptr || parameters.backBufferWidth == 0 || parameters.backBufferHeight == 0) {
    error = "GL: no window or an empty back buffer";
    return nullptr;
  }
  PrepareWindowAttributes();
  // A driver that cannot start may answer with an X error rather than no
  // context; either is told with what the driver offers instead.
  const platform::XErrorTrap trap;
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr || !trap.Error(window).empty()) {
    error = "GL: cannot create an OpenGL 3.3 core context";
    // SDL's error text is added only when no context came back; a context made but flagged by the
    // X trap is deleted before the probe runs.
    if (context == nullptr) error += std::string(": ") + SDL_GetError();
    if (context != nullptr) SDL_GL_DeleteContext(context);
    const std::string offered = OfferedVersion(window);
    // Read after the probe, so that its own refusals are answered too.
    std::string refused = trap.Error(window);
    // When the trap holds nothing, what LeftOn reports for the window is used instead.
    if (refused.empty()) refused = platform::XErrorTrap::LeftOn(window);
    if (!refused.empty()) error += "; the X server refused " + refused;
    if (!offered.empty()) error += "; the driver offers OpenGL " + offered;
    return nullptr;
  }
  // epoxy_gl_version gives major times ten plus minor, so 3.3 is 33; a GLES context or one below
  // 3.3 is refused even though SDL made it.
  if (epoxy_gl_version() < 33 || epoxy_is_desktop_gl() == 0) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    error = std::string("GL: OpenGL 3.3 core was asked for and the driver gave ") +
            (version != nullptr ? version : "no version");
    SDL_GL_DeleteContext(context);
    return nullptr;
  }
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  DeviceCaps caps;
  // The driver's limit is clamped to 64..16384: a reported 32768 gives 16384, and a failed query
  // that leaves 0 gives 64.
  caps.maxTextureWidth = caps.maxTextureHeight = std::uint32_t(std::clamp(maxSize, 64, 16384));
  // One texture per shaded stage, matching the sampler objects made in Initialise.
  caps.maxSimultaneousTextures = kShadedStages;
  std::unique_ptr<GlDevice> device(new GlDevice(window, context, parameters, caps));
  // On failure the unique_ptr destroys the device here, and its destructor deletes the context.
  if (!device->Initialise(error)) return nullptr;
  return device;
}

GlDevice::GlDevice(SDL_Window* window, SDL_GLContext context, const PresentParameters& parameters,
                   const DeviceCaps& caps)
    : DeviceBase(parameters, caps), window_(window), context_(context) {}

bool GlDevice::Initialise(std::string& error) {
  // The program of the default states now, so that a driver that cannot
  // compile the formulas stops the start-up with its log.
  if (programs_->For(*this, DrawContext{}, error) == nullptr) return false;
  presentProgram_ = LinkProgram(kPresentVertexShader, kPresentFragmentShader, error);
  if (presentProgram_ == 0) return false;
  glUseProgram(presentProgram_);
  // The present program samples the back buffer on unit 0 and the ramp on unit 1, the units
  // DoPresent binds them to.
  glUniform1i(glGetUniformLocation(presentProgram_, "u_image"), 0);
  glUniform1i(glGetUniformLocation(presentProgram_, "u_ramp"), 1);
  glGenVertexArrays(1, &vertexArray_);
  glGenVertexArrays(1, &emptyVertexArray_);
  glGenBuffers(1, &streamBuffer_);
  glGenTextures(1, &rampTexture_);
  // One sampler object per shaded stage; BindTextures binds stage i's sampler to whichever of its
  // two units holds the texture.
  glGenSamplers(GLsizei(kShadedStages), samplers_);
  // Rows are tightly packed for uploads and read-backs, which matters for rows that are not a
  // multiple of four bytes, such as R5G6B5 three texels wide, which is six bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glEnable(GL_PROGRAM_POINT_SIZE);
  glPointParameteri(GL_POINT_SPRITE_COORD_ORIGIN, GL_LOWER_LEFT);
  // Asks for swaps tied to the display refresh; a refusal is not checked.
  SDL_GL_SetSwapInterval(1);
  const PresentParameters& parameters = GetPresentParameters();
  if (!CreateBackBuffer(parameters.backBufferWidth, parameters.backBufferHeight)) {
    error = "GL: cannot create the back buffer";
    return false;
  }
  return true;
}

GlDevice::~GlDevice() {
  // The context is made current first, since every delete below acts on the current context.
  SDL_GL_MakeCurrent(window_, context_);
  // Each live resource drops its backend while the context is still current, so the GL objects it
  // owns are deleted in it.
  for (Resource* resource : Tracker().Live()) resource->SetBackend(nullptr);
  DestroyBackBuffer();
  glDeleteSamplers(GLsizei(kShadedStages), samplers_);
  glDeleteTextures(1, &rampTexture_);
  glDeleteBuffers(1, &streamBuffer_);
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteVertexArrays(1, &emptyVertexArray_);
  glDeleteProgram(presentProgram_);
  // The programs are freed before the context goes, for the same reason.
  programs_.reset();
  SDL_GL_DeleteContext(context_);
}

// The back buffer has no alpha channel, as the engine's X8R8G8B8 one:
// blending with destination alpha reads one.
bool GlDevice::CreateBackBuffer(std::uint32_t width, std::uint32_t height) {
  glGenTextures(1, &backColour_);
  glBindTexture(GL_TEXTURE_2D, backColour_);
  // No data is given, so this only allocates storage for the back buffer's colour.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, GLsizei(width), GLsizei(height), 0, GL_BGRA,
               GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glGenRenderbuffers(1, &backDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, backDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(width), GLsizei(height));
  glGenFramebuffers(1, &backBuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, backBuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, backColour_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, backDepth_);
  // The framebuffer is left bound; an incomplete one returns false with its objects still
  // allocated, and DestroyBackBuffer deletes them.
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GlDevice::DestroyBackBuffer() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &backBuffer_);
  glDeleteRenderbuffers(1, &backDepth_);
  glDeleteTextures(1, &backColour_);
  // GL ignores the name 0 on delete, so zeroed names make a second call harmless.
  backBuffer_ = backDepth_ = backColour_ = 0;
}

Result GlDevice::DoReset(const PresentParameters& parameters) {
  // Only the back buffer depends on the present size; a failed remake is reported as out of
  // memory.
  DestroyBackBuffer();
  return CreateBackBuffer(parameters.backBufferWidth, parameters.backBufferHeight)
             ? Result::kOk
             : Result::kOutOfMemory;
}

GLuint GlDevice::CurrentFramebuffer() {
  Texture* target = GetRenderTarget();
  // A target whose framebuffer could not be completed yields 0, and drawing then goes to the back
  // buffer.
  const GLuint framebuffer = target != nullptr ? FramebufferOf(*target) : 0;
  return framebuffer != 0 ? framebuffer : backBuffer_;
}

void GlDevice::DoRenderTargetChanged() {
  if (Texture* target = GetRenderTarget(); target != nullptr) {
    // Called for its side effect: it syncs the target and makes its framebuffer now. Marking the
    // mips stale lets SyncTexture rebuild automatic mipmaps the next time the texture is synced.
    FramebufferOf(*target);
    static_cast<GlTexture*>(target->Backend())->mipsStale = true;
  }
}

void GlDevice::BindTarget() {
  glBindFramebuffer(GL_FRAMEBUFFER, CurrentFramebuffer());
  const Viewport& vp = States().viewport;
  glViewport(GLint(vp.x), GLint(vp.y), GLsizei(vp.width), GLsizei(vp.height));
  glDepthRange(vp.minZ, vp.maxZ);
}

Result GlDevice::DoClear(std::uint32_t flags, std::uint32_t color, float z) {
  BindTarget();
  const Viewport& vp = States().viewport;
  // glClear ignores the viewport but honours the scissor, so the scissor limits the clear to the
  // viewport rectangle.
  glEnable(GL_SCISSOR_TEST);
  glScissor(GLint(vp.x), GLint(vp.y), GLsizei(vp.width), GLsizei(vp.height));
  // The write masks are opened because glClear honours them; ApplyOutputStates sets them again at
  // the next draw.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  // color is 0xAARRGGBB, so 0x80FF0000 gives red 1, green 0, blue 0 and alpha 128/255.
  glClearColor(float((color >> 16) & 255) / 255.0f, float((color >> 8) & 255) / 255.0f,
               float(color & 255) / 255.0f, float(color >> 24) / 255.0f);
  glClearDepth(z);
  glClearStencil(0);
  const GLbitfield mask = (flags & kClearTarget ? GL_COLOR_BUFFER_BIT : 0) |
                          (flags & kClearZBuffer ? GL_DEPTH_BUFFER_BIT : 0) |
                          (flags & kClearStencil ? GL_STENCIL_BUFFER_BIT : 0);
  glClear(mask);
  glDisable(GL_SCISSOR_TEST);
  return Result::kOk;
}

// Binds the ramp to the active unit, uploading it first when it changed:
// the draws since the last present may have emptied that unit.
void GlDevice::BindGammaRamp() {
  glBindTexture(GL_TEXTURE_2D, rampTexture_);
  const GammaRamp& ramp = States().gamma;
  // The ramp is compared channel by channel with the last upload, so an unchanged ramp costs only
  // the bind.
  if (rampUploaded_ && ramp.red == uploadedRamp_.red && ramp.green == uploadedRamp_.green &&
      ramp.blue == uploadedRamp_.blue) {
    return;
  }
  // The three channels are interleaved into one 256x1 RGB row: entry i of red, green and blue
  // lands at texels 3i, 3i+1 and 3i+2.
  std::uint16_t texels[256 * 3];
  for (int i = 0; i < 256; ++i) {
    texels[i * 3] = ramp.red[i];
    texels[i * 3 + 1] = ramp.green[i];
    texels[i * 3 + 2] = ramp.blue[i];
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB16, 256, 1, 0, GL_RGB, GL_UNSIGNED_SHORT, texels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  uploadedRamp_ = ramp;
  rampUploaded_ = true;
}

Result GlDevice::DoPresent() {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  // The window's own framebuffer, sized from SDL's drawable size, which can differ from the back
  // buffer's; the copy stretches to fit it.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  // The draws' depth, blend, cull, fill and colour-mask states are reset, so the copy writes every
  // window pixel.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glUseProgram(presentProgram_);
  glActiveTexture(GL_TEXTURE1);
  // Sampler 0 is unbound so the texture's own parameters apply; a draw may have left a stage's
  // sampler object on units 0 and 1.
  glBindSampler(1, 0);
  BindGammaRamp();
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, 0);
  glBindTexture(GL_TEXTURE_2D, backColour_);
  // Three vertices with no attributes, so nothing is read from buffers for this draw.
  glBindVertexArray(emptyVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  SDL_GL_SwapWindow(window_);
  return Result::kOk;
}

std::vector<std::uint32_t> GlDevice::ReadPixels(Texture* target) {
  // Defaults to the back buffer's size; a render target replaces it with the size of its level 0.
  TextureDesc desc{GetPresentParameters().backBufferWidth, GetPresentParameters().backBufferHeight, 0};
  GLuint framebuffer = backBuffer_;
  if (target != nullptr) {
    // A texture that is not a render target, or whose framebuffer is incomplete, gives an empty
    // vector.
    if (!target->IsRenderTarget() || (framebuffer = FramebufferOf(*target)) == 0) return {};
    target->GetLevelDesc(0, &desc);
  }
  std::vector<std::uint32_t> pixels(std::size_t(desc.width) * desc.height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  // GL_BGRA with the REV 8_8_8_8 packing stores each pixel as one 0xAARRGGBB word.
  glReadPixels(0, 0, GLsizei(desc.width), GLsizei(desc.height), GL_BGRA,
               GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
  return pixels;
}

}  // namespace tge::gfx
